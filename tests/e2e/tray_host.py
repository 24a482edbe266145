#!/usr/bin/env python3
"""A notification area for a test desktop that has none.

Holds the StatusNotifierWatcher name on the session bus named by
DBUS_SESSION_BUS_ADDRESS, so that a program started afterwards finds a tray
there and registers its icon, until it is stopped. The icons registered are
listed in its RegisteredStatusNotifierItems property; a test reaches an icon,
and its menu, through the bus, as a desktop's panel would.

Usage: tray_host.py (prints "ready" once it holds the name)
"""

import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg name="service" type="s" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg name="service" type="s" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def main():
    items = []
    loop = GLib.MainLoop()

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            service = parameters.unpack()[0]
            # An item may give its object path alone; its bus name is the sender.
            if service.startswith("/"):
                service = sender + service
            if service not in items:
                items.append(service)
                connection.emit_signal(None, path, WATCHER, "StatusNotifierItemRegistered",
                                       GLib.Variant("(s)", (service,)))
        invocation.return_value(None)

    def on_get(connection, sender, path, interface, name):
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}.get(name)

    def on_bus(connection, name):
        node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
        connection.register_object("/StatusNotifierWatcher", node.interfaces[0], on_call, on_get,
                                   None)

    def on_name(connection, name):
        print("ready", flush=True)

    def on_lost(connection, name):
        print("could not hold " + WATCHER, file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, WATCHER, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     on_lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
