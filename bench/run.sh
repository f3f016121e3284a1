#!/bin/sh
# Builds the benchmarks (Release, in build-bench/) and runs them under Xvfb.
#   bench/run.sh [editor|typing|all] [options for that benchmark]
#     editor  editor_bench: loads, reports, memory and start-up against bare CKEditor
#             (--rounds N, --verbose)
#     typing  typing_bench: real keys through the X server timed to their paint, in the web
#             engine's floor, bare CKEditor and the program (--rounds N, --sizes 100KB,1MB,5MB,
#             --pause-keys N, --pause-ms MS, --into-report-ms MS, --verbose)
#     all     both, one after the other, with default options (the default)
# html-editor is built too when it builds, for the start-up figure; the report says when not.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
which=${1:-all}
case $which in
    editor | typing | all) [ $# -gt 0 ] && shift ;;
    *) which=editor ;;
esac
# The typing benchmark sends keys with XTest and watches paints with XDamage.
missing=""
for p in libxtst-dev libxdamage-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get install -y -qq --no-install-recommends $missing
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHTMLED_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target editor_bench typing_bench skin_shot -j2
cmake --build "$build" --target html-editor -j2 >/dev/null 2>&1 ||
    echo "html-editor did not build; the start-up figure is left out" >&2
cd "$build"
run() { xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- "$@"; }
case $which in
    editor) run ./editor_bench "$@" ;;
    typing) run ./typing_bench "$@" ;;
    all) run ./editor_bench && run ./typing_bench ;;
esac
