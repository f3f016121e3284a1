#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests, then GUI tests on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# A private session bus: GTK and WebKit want one, and the appearance tests start their own.
exec xvfb-run -a -s "-screen 0 1600x1200x24" \
    dbus-run-session -- ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
