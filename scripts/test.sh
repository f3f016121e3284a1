#!/usr/bin/env bash
# Sets up, checks formatting, builds and runs every test: unit tests, then GUI tests on a
# virtual X display; then the unit and GUI tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, in their own build folder (build-asan/).
#   scripts/test.sh [ctest arguments for the first run]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Formatting first: it takes a second and needs no build.
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror

# A private session bus: GTK and WebKit want one, and the appearance tests start their own.
# Synthetic keys and clicks on a virtual display are now and then lost on their way to the
# web engine; a GUI test that fails is run again, up to twice, before it counts as failed.
run_tests() {
    xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- ctest --repeat until-pass:3 "$@"
}

cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
run_tests --preset dev -j"$(nproc)" "$@"

# GTK and fontconfig keep caches for the life of the process, which LeakSanitizer reports as
# leaks; leaks are not checked. Any other report stops the test. The web processes are
# WebKit's own programs and run without the sanitizers.
cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
run_tests --preset asan -j"$(nproc)"
