#!/bin/sh
# Runs a test program on a session bus of its own, with the accessibility bus of that session
# and a fresh user data folder, so the accessible tree it shows and the desktop's recent list
# it writes are its own.
# Usage: with_own_desktop_session.sh DATA_PARENT PROGRAM [ARGS...]
set -eu
if [ "${1:-}" = "--inside" ]; then
    shift
    # Asked of this session, so the address another program left on the display (the X root
    # window's AT_SPI_BUS) cannot lead the program and its reader to different buses.
    AT_SPI_BUS_ADDRESS=$(/usr/bin/python3 -c '
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                      None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 30000, None)
print(reply.unpack()[0])')
    export AT_SPI_BUS_ADDRESS
    exec "$@"
fi
parent=$1
shift
mkdir -p "$parent"
data=$(mktemp -d "$parent/data.XXXXXX")
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME=$data
export XDG_DATA_HOME
unset NO_AT_BRIDGE GTK_A11Y AT_SPI_BUS_ADDRESS
dbus-run-session -- sh "$0" --inside "$@"
