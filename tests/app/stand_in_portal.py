#!/usr/bin/python3
# A stand-in for the desktop's settings portal on a private session bus. It answers reads of
# org.freedesktop.appearance color-scheme as the real portal does, and when a test calls its
# own SetColorScheme it changes the value and announces it with SettingChanged.
# Usage: stand_in_portal.py <initial scheme: 0 none, 1 dark, 2 light>
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAMESPACE = "org.freedesktop.appearance"
KEY = "color-scheme"
SETTINGS = "org.freedesktop.portal.Settings"


class Portal(dbus.service.Object):
    def __init__(self, bus, scheme):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.scheme = scheme

    def _check(self, namespace, key):
        if (namespace, key) != (NAMESPACE, KEY):
            raise dbus.exceptions.DBusException(
                "Requested setting not found", name="org.freedesktop.portal.Error.NotFound")

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        self._check(namespace, key)
        return dbus.UInt32(self.scheme, variant_level=1)

    # The older call wraps the value in a second variant.
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        self._check(namespace, key)
        return dbus.UInt32(self.scheme, variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    @dbus.service.method("org.htmled.StandInPortal", in_signature="u", out_signature="")
    def SetColorScheme(self, scheme):
        self.scheme = int(scheme)
        self.SettingChanged(NAMESPACE, KEY, dbus.UInt32(self.scheme, variant_level=1))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, int(sys.argv[1]) if len(sys.argv) > 1 else 0)
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
    GLib.MainLoop().run()
    del portal, name


if __name__ == "__main__":
    main()
