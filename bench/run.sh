#!/bin/sh
# Builds the benchmarks (Release, in build-bench/) and runs the editor benchmark under Xvfb.
#   bench/run.sh [--rounds N]
# html-editor is built too when it builds, for the start-up figure; the report says when not.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHTMLED_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target editor_bench skin_shot -j2
cmake --build "$build" --target html-editor -j2 >/dev/null 2>&1 ||
    echo "html-editor did not build; the start-up figure is left out" >&2
cd "$build"
exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- ./editor_bench "$@"
