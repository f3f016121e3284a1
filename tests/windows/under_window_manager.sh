#!/bin/sh
# Runs a test program on the current display under the openbox window manager, which stacks,
# frames and uncovers windows as a desktop without a compositor does, and ends the manager
# afterwards. The program starts once the manager has announced itself on the root window.
# Exits with the program's status.
#   under_window_manager.sh <program> [arguments...]
set -u
openbox --sm-disable --config-file /dev/null 2>/dev/null &
manager=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$manager" 2>/dev/null; then
        echo "under_window_manager: openbox did not start" >&2
        kill "$manager" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
"$@"
status=$?
kill "$manager"
wait "$manager" 2>/dev/null
exit "$status"
