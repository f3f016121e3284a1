#!/usr/bin/env bash
# launch_installed.sh <build folder> <writable|read-only>
# Installs the build into a fresh temporary prefix, starts <prefix>/bin/html-editor on the
# current display and waits for the editor to report "ckReady: 4.22.1" on its debug log
# (stderr), then ends it. With "read-only" the installed resources folder is made read-only
# for the program first (as a packaged copy under /usr is for a normal user), and must stay
# byte for byte as installed.
set -euo pipefail
build=$(realpath "$1")
mode=$2
ready_line="ckReady: 4.22.1"
wait_seconds=${HTMLED_READY_TIMEOUT:-60}

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $mode == writable || $mode == read-only ]] || fail "mode must be writable or read-only, not '$mode'"
[[ -n ${DISPLAY:-} ]] || fail "no X display; run under xvfb-run (scripts/test.sh does)"

work=$(mktemp -d)
pid=
# The program runs as the leader of its own process group, so ending the group ends its web
# processes (and, as "nobody", its private bus) with it.
stop_program() {
    if [[ -n $pid ]]; then
        kill -TERM -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
    fi
}
cleanup() {
    stop_program
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

[[ -x $build/html-editor ]] || fail "no $build/html-editor: the program is not built, so there is nothing to install and start"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install into $prefix failed"
}
program=$prefix/bin/html-editor
[[ -x $program ]] || fail "the install laid out no $program: the html-editor program is not built or has no install rule"
[[ -f $prefix/share/html-editor/ckeditor/ckeditor.js ]] || fail "no ckeditor folder in $prefix/share/html-editor"
# The editor must come from the resources folder: nothing to fall back on beside the program.
[[ ! -e $prefix/bin/ckeditor ]] || fail "the install put a ckeditor folder beside the program"

# Everything the program and its web views write goes under the temporary folder.
home=$work/home
mkdir -p "$home/tmp" "$home/runtime"
chmod 700 "$home/runtime"
run_env=(env HOME="$home" TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/runtime"
    XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data")
run=("${run_env[@]}" "$program")

if [[ $mode == read-only ]]; then
    find "$prefix/share/html-editor" -exec chmod a-w {} +
    checksum_before=$(cd "$prefix/share/html-editor" && find . -type f -print0 | sort -z | xargs -0 md5sum | md5sum)
    if ((EUID == 0)); then
        # Root may write anywhere, so the program runs as "nobody", with its own copy of the
        # display's cookie and its own session bus.
        chmod 755 "$work"
        chown -R nobody:nogroup "$home"
        if [[ -n ${XAUTHORITY:-} ]]; then
            touch "$home/xauthority"
            xauth -f "$XAUTHORITY" extract - "$DISPLAY" | xauth -f "$home/xauthority" merge -
            chown nobody:nogroup "$home/xauthority"
            run_env+=(XAUTHORITY="$home/xauthority")
        fi
        run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env
            "${run_env[@]}" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin
            dbus-run-session -- "$program")
    fi
fi

log=$work/stderr.log
fifo=$work/stderr.fifo
mkfifo "$fifo"
started=$SECONDS
setsid "${run[@]}" >/dev/null 2>"$fifo" &
pid=$!
exec 3<"$fifo"

# Read the program's debug log line by line as it comes, until the ready line, the end of
# the log (the program ended), or the deadline.
found=0
while true; do
    left=$((wait_seconds - (SECONDS - started)))
    ((left > 0)) || break
    IFS= read -r -t "$left" line <&3 || break
    printf '%s\n' "$line" >>"$log"
    if [[ $line == *"$ready_line"* ]]; then
        found=1
        break
    fi
done

if ((!found)); then
    echo "--- the program's debug log ---" >&2
    cat "$log" >&2 2>/dev/null || true
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        stop_program
        fail "the installed program ended (status $status) before it logged '$ready_line'"
    fi
    fail "no '$ready_line' from the installed program within ${wait_seconds}s"
fi

# Still running and ready: the editor came up from the installed resources.
kill -0 "$pid" 2>/dev/null || fail "the installed program ended right after it was ready"
if [[ $mode == read-only ]] && ((EUID == 0)); then
    [[ $(ps -o user= -p "$pid") == nobody ]] || fail "the program did not run as nobody"
fi
stop_program
exec 3<&-

if [[ $mode == read-only ]]; then
    checksum_after=$(cd "$prefix/share/html-editor" && find . -type f -print0 | sort -z | xargs -0 md5sum | md5sum)
    [[ $checksum_before == "$checksum_after" ]] || fail "the program changed its read-only resources folder"
fi
echo "PASS: the installed program ($mode resources) logged '$ready_line'"
