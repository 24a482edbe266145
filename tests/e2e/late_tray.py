#!/usr/bin/env python3
"""The tray icon follows a tray that starts after the program, of either kind.

On a display and a session bus of their own, the program starts while the
desktop runs no tray, and logs in. Then:

- a StatusNotifierItem host starts (tray_host.py): the icon registers with
  it; 最小化 hides the window, 打开岚舟随记 in the icon's menu brings it
  back; the host goes away and an XEmbed tray starts instead, which the
  toolkit's notifier icon cannot enter: 最小化 leaves the window on the
  screen and says why; the host comes back, the icon registers again,
  最小化 at once hides the window, and 退出岚舟随记 ends the program from the
  hidden window;
- started anew, the program meets an XEmbed tray (trayer) that starts
  later: the icon is embedded; 最小化 hides the window, a real click on the
  icon and 打开岚舟随记 bring it back; with the tray gone, 最小化 leaves the
  window on the screen and says why; the tray comes back, the icon with
  it, 最小化 at once hides the window, and 退出岚舟随记 ends the program.

Usage: late_tray.py PATH_TO_TESMORA
"""

import subprocess
import sys

from drive_by_name import (STEP_SECONDS, Failure, cannot_run, end_with_this_script, log_in,
                           run_walk, stop_process, wait_for)
from quit_from_tray import Tray, hidden, start_tray_host
from real_pointer import Pointer, Scenario, own_desktop

NO_TRAY = "桌面没有系统托盘，岚舟随记不能隐藏到托盘。"
NOT_IN_TRAY = "系统托盘中没有岚舟随记的图标，岚舟随记不能隐藏到托盘。"


class Program:
    """One run of the program, logged in, with the real pointer."""

    def __init__(self, start, session, pyatspi):
        self.process, self.driver = start()
        self.at = pyatspi
        self.app = self.driver.application()
        self.window = log_in(self.driver, pyatspi, self.app)
        self.pointer = Pointer(session.env, pyatspi)
        self.scenario = Scenario(self.driver, self.pointer, pyatspi, self.app, self.process.pid)

    def minimise(self):
        self.pointer.click(self.driver.find(self.window, self.at.ROLE_IMAGE, "最小化"))

    def wait_hidden(self, why):
        wait_for(f"the window hidden ({why})", lambda: hidden(self.driver, self.window))

    def wait_shown(self, why):
        wait_for(f"the window shown again ({why})", lambda: self.driver.showing(self.window))

    def minimise_and_stay(self, told):
        """最小化 with no tray showing the icon: the window stays, and why is told."""
        self.minimise()
        self.scenario.wait_deep(self.at.ROLE_LABEL, told)
        self.scenario.answer("确定")
        if hidden(self.driver, self.window):
            raise Failure("the window was hidden with no tray to bring it back")

    def quit_with_yes(self):
        self.driver.window(self.app, "系统提示")
        self.scenario.answer("是")
        try:
            code = self.process.wait(STEP_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("the program still runs after 退出岚舟随记 and 是") from None
        if code != 0:
            raise Failure(f"the program ended with code {code}")


def notifier_walk(start, session, pyatspi):
    program = Program(start, session, pyatspi)
    tray = Tray(session.env["DBUS_SESSION_BUS_ADDRESS"])
    host = start_tray_host(session.env)
    try:
        tray.icon()
        print("the icon registered with a notifier host that started later")
        program.minimise()
        program.wait_hidden("notifier host")
        tray.choose("打开岚舟随记")
        program.wait_shown("notifier host")
        print("hidden to the notifier host and brought back from its menu")
    finally:
        stop_process(host)

    other = start_xembed_tray(session.env)
    try:
        program.minimise_and_stay(NOT_IN_TRAY)
        print("with only a tray of the other kind, 最小化 left the window on the screen")
    finally:
        stop_process(other)

    host = start_tray_host(session.env)
    try:
        tray.icon()
        print("the icon registered again with the restarted host")
        # The window was left on the screen, marked minimised: 最小化 at
        # once hides it now that a tray shows the icon.
        program.minimise()
        program.wait_hidden("restarted notifier host")
        tray.choose("退出岚舟随记")
        program.quit_with_yes()
        print("退出岚舟随记 ended the program")
    finally:
        stop_process(host)


def start_xembed_tray(env):
    # Below, away from the caption's buttons: no window manager keeps the
    # maximised window clear of it.
    return subprocess.Popen(["trayer", "--edge", "bottom", "--align", "left", "--height", "32"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=end_with_this_script)


def shown_windows(env, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                           capture_output=True, text=True, timeout=STEP_SECONDS)
    return found.stdout.split()


def geometry(env, window):
    told = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                          capture_output=True, text=True, timeout=STEP_SECONDS)
    values = dict(line.split("=", 1) for line in told.stdout.split() if "=" in line)
    return {key: int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT") if key in values}


def embedded_icon(env, pid):
    """The program's shown window of an icon's size: the tray took it in."""
    for window in shown_windows(env, pid):
        box = geometry(env, window)
        if box and box["WIDTH"] <= 48 and box["HEIGHT"] <= 48:
            return box
    return None


def click_icon_and_choose(program, env, caption):
    box = wait_for("the program's icon in the XEmbed tray",
                   lambda: embedded_icon(env, program.process.pid))
    program.pointer.xdotool("mousemove", "--sync", str(box["X"] + box["WIDTH"] // 2),
                            str(box["Y"] + box["HEIGHT"] // 2))
    program.pointer.xdotool("click", "1")
    program.pointer.click(program.scenario.popup_item(caption))


def xembed_walk(start, session, pyatspi):
    env = session.env
    program = Program(start, session, pyatspi)
    tray = start_xembed_tray(env)
    try:
        wait_for("the program's icon in the XEmbed tray",
                 lambda: embedded_icon(env, program.process.pid))
        print("the icon embedded in an XEmbed tray that started later")
        program.minimise()
        program.wait_hidden("XEmbed tray")
        click_icon_and_choose(program, env, "打开岚舟随记")
        program.wait_shown("XEmbed tray")
        print("hidden to the XEmbed tray and brought back by a click on the icon")
    finally:
        stop_process(tray)

    # No tray holds the icon now: minimising must not hide the window.
    program.minimise_and_stay(NO_TRAY)
    print("with the tray gone, 最小化 left the window on the screen")

    tray = start_xembed_tray(env)
    try:
        wait_for("the program's icon in the restarted XEmbed tray",
                 lambda: embedded_icon(env, program.process.pid))
        program.minimise()
        program.wait_hidden("restarted XEmbed tray")
        click_icon_and_choose(program, env, "退出岚舟随记")
        program.quit_with_yes()
        print("the icon came back with the tray; 退出岚舟随记 ended the program")
    finally:
        stop_process(tray)


def main(argv):
    refused = cannot_run(argv, __doc__, ("xdotool", "Xvfb", "trayer"))
    if refused is not None:
        return refused

    def walk(start, home, session, pyatspi):
        notifier_walk(start, session, pyatspi)
        xembed_walk(start, session, pyatspi)

    return run_walk(argv[1], walk, own_desktop)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
