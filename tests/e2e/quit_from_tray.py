#!/usr/bin/env python3
"""Quits the real program from its tray icon while its window is hidden.

On a display and a session bus of its own, with a notification area of its
own (tray_host.py): log in, minimise the window to the tray with a real
click on the caption's 最小化, choose 退出岚舟随记 in the icon's menu as the
desktop's panel does, through the bus, and answer 是. The program must end,
and a new start must log in to the same data file.

Usage: quit_from_tray.py PATH_TO_TESMORA
"""

import os
import subprocess
import sys

from drive_by_name import (STEP_SECONDS, Failure, cannot_run, end_with_this_script, log_in,
                           run_walk, stop_process, wait_for)
from real_pointer import Pointer, Scenario, own_desktop

WATCHER = "org.kde.StatusNotifierWatcher"
PROPERTIES = "org.freedesktop.DBus.Properties"
MENU = "com.canonical.dbusmenu"


class Tray:
    """The program's icon in the notification area, reached over the session bus."""

    def __init__(self, address):
        from gi.repository import Gio, GLib
        self.Gio, self.GLib = Gio, GLib
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def call(self, name, path, interface, method, signature, arguments):
        reply = self.bus.call_sync(name, path, interface, method,
                                   self.GLib.Variant(signature, arguments), None,
                                   self.Gio.DBusCallFlags.NONE, STEP_SECONDS * 1000, None)
        return reply.unpack() if reply is not None else ()

    def property(self, name, path, interface, key):
        return self.call(name, path, PROPERTIES, "Get", "(ss)", (interface, key))[0]

    def icon(self):
        """The bus name and object path of the one icon registered."""
        items = wait_for("the program's icon in the tray", lambda: self.property(
            WATCHER, "/StatusNotifierWatcher", WATCHER, "RegisteredStatusNotifierItems"))
        if len(items) != 1:
            raise Failure(f"icons in the tray: {items}")
        name, slash, path = items[0].partition("/")
        return name, slash + path if slash else "/StatusNotifierItem"

    def choose(self, caption):
        """Clicks the item `caption` of the icon's menu."""
        name, path = self.icon()
        menu = self.property(name, path, "org.kde.StatusNotifierItem", "Menu")
        _, root = self.call(name, menu, MENU, "GetLayout", "(iias)", (0, -1, []))
        items = {}

        def gather(node):
            number, properties, children = node
            items[properties.get("label", "")] = number
            for child in children:
                gather(child)
        gather(root)
        if caption not in items:
            raise Failure(f'no "{caption}" in the tray menu, only {sorted(items)}')
        self.call(name, menu, MENU, "Event", "(isvu)",
                  (items[caption], "clicked", self.GLib.Variant("i", 0), 0))


def start_tray_host(env):
    host = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__),
                                                          "tray_host.py")],
                            env=env, stdout=subprocess.PIPE, text=True,
                            preexec_fn=end_with_this_script)
    if host.stdout.readline().strip() != "ready":
        stop_process(host)
        raise Failure("the notification area did not start")
    return host


def hidden(driver, window):
    try:
        return not driver.showing(window)
    except Exception:
        return True  # gone from the bus with its window


def main(argv):
    refused = cannot_run(argv, __doc__, ("xdotool", "Xvfb"))
    if refused is not None:
        return refused

    def walk(start, home, session, pyatspi):
        host = start_tray_host(session.env)
        try:
            tesmora, driver = start()
            app = driver.application()
            main_window = log_in(driver, pyatspi, app)
            pointer = Pointer(session.env, pyatspi)
            pointer.click(driver.find(main_window, pyatspi.ROLE_IMAGE, "最小化"))
            wait_for("the window hidden in the tray", lambda: hidden(driver, main_window))
            print("minimised to the tray")

            Tray(session.env["DBUS_SESSION_BUS_ADDRESS"]).choose("退出岚舟随记")
            driver.window(app, "系统提示")
            Scenario(driver, pointer, pyatspi, app, tesmora.pid).answer("是")
            try:
                code = tesmora.wait(STEP_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure("the program still runs after 退出岚舟随记 and 是") from None
            if code != 0:
                raise Failure(f"the program ended with code {code}")
            print("退出岚舟随记 ended the program")

            again, driver = start()
            log_in(driver, pyatspi, driver.application())
            stop_process(again)
            print("the data file opens again")
        finally:
            stop_process(host)

    return run_walk(argv[1], walk, own_desktop)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
