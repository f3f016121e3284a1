#!/usr/bin/env bash
# Sets up, checks formatting, builds with warnings as errors (build-ci/) and runs every test:
# unit tests, then GUI tests on a virtual X display; then the unit and GUI tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, in their own build folder
# (build-asan/).
#   scripts/test.sh [ctest arguments for both runs]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Formatting first: it takes a second and needs no build.
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror

# Runs the tests of test preset $1 (with the rest as ctest arguments), in a private session
# bus: GTK and WebKit want one, and the appearance tests start their own. Every test counts on
# its first run, except those labelled synthetic_input: synthetic keys and clicks on a virtual
# display are now and then lost on their way to the web engine, so such a test that fails is
# run again, up to twice. Each test that needed that is named, so an intermittent fault shows.
run_tests() {
    local preset=$1 status=0 log
    shift
    log=$(mktemp)
    xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
        ctest --preset "$preset-once" "$@" || status=1
    xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
        ctest --preset "$preset" -L synthetic_input --repeat until-pass:3 "$@" |
        tee "$log" || status=1
    # ctest writes "Start <n>: <name>" for every run of a test.
    local retried
    retried=$(awk '$1 == "Start" { runs[$3]++ }
                   END { for (t in runs) if (runs[t] > 1) print "  " t " (" runs[t] " runs)" }' "$log")
    rm -f "$log"
    if [[ -n $retried ]]; then
        echo "Tests run again after a failure ($preset):"
        echo "$retried"
    else
        echo "No test needed a second run ($preset)."
    fi
    return $status
}

# Warnings are errors here: a new warning fails the run rather than scrolling past.
cmake --preset ci
cmake --build --preset ci -j"$(nproc)"
run_tests ci -j"$(nproc)" "$@"

# GTK and fontconfig keep caches for the life of the process, which LeakSanitizer reports as
# leaks; leaks are not checked. Any other report stops the test. The web processes are
# WebKit's own programs and run without the sanitizers.
cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
run_tests asan -j"$(nproc)" "$@"
