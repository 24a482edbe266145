#!/usr/bin/env python3
"""Drives the real program from outside, the way a screen reader sees it.

On a virtual display of its own, with a session bus of its own, the program
starts on a fresh, empty data file. Everything is found by accessible name:
the login window's fields and OK button, the main window, the section tabs
and the tool bar buttons. Exits non-zero, with the accessible tree that was
seen, when a step fails.

Usage: drive_by_name.py PATH_TO_TESMORA
"""

import ctypes
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STEP_SECONDS = 30  # the longest any one step may take
TITLE = "岚舟随记"
USER, PASSWORD = "tesmora", "581427"
PRESS = "Press"  # the toolkit's name of a click action


class Failure(Exception):
    pass


def end_with_this_script():
    """Run in a child before it starts: it gets SIGTERM should this script die,
    even by SIGKILL, so no server or program outlives a killed test."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def wait_for(what, probe, seconds=STEP_SECONDS):
    """Polls `probe` until it gives a value; fails naming `what` after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {seconds} s waiting for {what}")
        time.sleep(0.2)


class Session:
    """Xvfb on a free display, and a session bus tied to it."""

    def __init__(self):
        self.xvfb = None
        self.bus_pid = None
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}

    def start(self):
        self.env["DISPLAY"] = self.start_display()

        # The bus goes away with the display if this script is killed.
        launched = subprocess.run(
            ["dbus-launch", "--sh-syntax", "--exit-with-x11"], env=self.env,
            capture_output=True, text=True, timeout=STEP_SECONDS)
        if launched.returncode != 0:
            raise Failure("dbus-launch failed: " + launched.stderr)
        for line in launched.stdout.splitlines():
            key, _, value = line.partition("=")
            value = value.split(";")[0].strip("'")
            if key == "DBUS_SESSION_BUS_ADDRESS":
                self.env[key] = value
            elif key == "DBUS_SESSION_BUS_PID":
                self.bus_pid = int(value)
        if "DBUS_SESSION_BUS_ADDRESS" not in self.env or not self.bus_pid:
            raise Failure("dbus-launch gave no bus: " + launched.stdout)

    def start_display(self):
        read_end, write_end = os.pipe()
        # -displayfd: the server takes a free display and writes its number,
        # then a newline, once it accepts clients.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
             "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=end_with_this_script)
        os.close(write_end)
        reported = b""
        deadline = time.monotonic() + STEP_SECONDS
        # Closing the pipe before the newline is written makes the server quit.
        while not reported.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                break
            reported += chunk
        os.close(read_end)
        if not reported.endswith(b"\n"):
            raise Failure("Xvfb did not report a display")
        return ":" + reported.decode().strip()

    def stop(self):
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if self.xvfb:
            stop_process(self.xvfb)


def stop_process(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


class Driver:
    """Finds accessible objects of one application by role and name."""

    def __init__(self, pyatspi, pid):
        self.at = pyatspi
        self.pid = pid
        # Pages a search need not enter: long lists, grids and menus.
        self.opaque = {pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE,
                       pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_MENU_BAR,
                       pyatspi.ROLE_MENU}

    def application(self):
        def probe():
            for app in self.at.Registry.getDesktop(0):
                try:
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                except Exception:
                    continue
            return None
        return wait_for("the program on the accessibility bus", probe)

    def window(self, app, title):
        def probe():
            for window in app:
                try:
                    if window is not None and window.name == title and self.showing(window):
                        return window
                except Exception:
                    continue
            return None
        return wait_for(f'the window "{title}"', probe)

    def showing(self, acc):
        return self.has_state(acc, self.at.STATE_SHOWING)

    def search(self, root, role, name):
        queue = [root]
        while queue:
            acc = queue.pop(0)
            try:
                if acc.getRole() == role and acc.name == name:
                    return acc
                if acc.getRole() not in self.opaque:
                    queue.extend(child for child in acc if child is not None)
            except Exception:
                continue  # gone while we looked
        return None

    def find(self, root, role, name):
        try:
            return wait_for(f'{role} "{name}"', lambda: self.search(root, role, name))
        except Failure as failure:
            raise Failure(f"{failure}; seen:\n{self.tree(root)}") from None

    def tree(self, acc, depth=0):
        try:
            line = "  " * depth + f"[{acc.getRoleName()}] {acc.name!r}"
            if depth > 12 or acc.getRole() in self.opaque:
                return line
            return "\n".join([line] + [self.tree(child, depth + 1) for child in acc
                                       if child is not None])
        except Exception as error:
            return "  " * depth + f"({error})"

    def press(self, acc):
        action = acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if PRESS not in names:
            raise Failure(f'"{acc.name}" offers no press action, only {names}')
        action.doAction(names.index(PRESS))

    def type_into(self, field, text):
        field.queryEditableText().setTextContents(text)

    def has_state(self, acc, state):
        return acc.getState().contains(state)


def log_in(driver, pyatspi, app):
    """Logs in as the built-in account; gives the main window."""
    login = driver.window(app, "用户登录")
    user = driver.find(login, pyatspi.ROLE_TEXT, "用户名")
    driver.type_into(user, USER)
    if user.queryText().getText(0, -1) != USER:
        raise Failure("the user name field did not take the text")
    driver.type_into(driver.find(login, pyatspi.ROLE_PASSWORD_TEXT, "密码"), PASSWORD)
    driver.press(driver.find(login, pyatspi.ROLE_PUSH_BUTTON, "确定"))
    return driver.window(app, TITLE)


def drive(driver, pyatspi):
    main = log_in(driver, pyatspi, driver.application())
    print("logged in")

    tabs = {}
    for caption in ("电子日记", "文档资料", "信息管理"):
        tab = driver.find(main, pyatspi.ROLE_PAGE_TAB, caption)
        driver.press(tab)
        wait_for(f'"{caption}" selected',
                 lambda: driver.has_state(tab, pyatspi.STATE_SELECTED))
        tabs[caption] = tab
        print("section", caption)
    others = [c for c, tab in tabs.items()
              if c != "信息管理" and driver.has_state(tab, pyatspi.STATE_SELECTED)]
    if others:
        raise Failure(f"tabs still selected: {others}")

    driver.find(main, pyatspi.ROLE_PUSH_BUTTON, "添加")
    navigator = driver.find(main, pyatspi.ROLE_PUSH_BUTTON, "隐藏/显示导航栏")
    bar = tabs["信息管理"].parent
    driver.press(navigator)
    wait_for("the section bar hidden", lambda: not driver.showing(bar))
    driver.press(navigator)
    wait_for("the section bar shown again", lambda: driver.showing(bar))
    print("tool bar buttons found and pressed")


def run_walk(program, walk, desktop=lambda home: {}):
    """Runs `walk(start, home, session, pyatspi)` on a display, a session bus
    and a home folder of its own, with an empty data file there; `start()`
    starts the program and gives its process and a driver. Prints "passed", or
    why the walk failed with the program's output; gives the exit code."""
    # A stop from outside still ends the program, the bus and the display.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    session = Session()
    started = []
    with tempfile.TemporaryDirectory(prefix="随记-e2e-") as home:
        open(os.path.join(home, "Tesmora.qvz"), "wb").close()
        log_path = os.path.join(home, "tesmora.log")
        try:
            session.start()
            # The library reads the bus addresses when it loads.
            os.environ.clear()
            os.environ.update(session.env)
            import pyatspi
            pyatspi.setTimeout(STEP_SECONDS * 1000, STEP_SECONDS * 1000)
            env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", TESMORA_HOME=home,
                       **desktop(home))

            def start():
                with open(log_path, "ab") as log:
                    process = subprocess.Popen([os.path.abspath(program)], env=env, stdout=log,
                                               stderr=subprocess.STDOUT, start_new_session=True,
                                               preexec_fn=end_with_this_script)
                started.append(process)
                return process, Driver(pyatspi, process.pid)

            walk(start, home, session, pyatspi)
            print("passed")
            return 0
        except Exception as failure:  # whatever broke, the log tells more
            print(f"FAILED: {failure}", file=sys.stderr)
            if os.path.exists(log_path):
                with open(log_path, errors="replace") as log:
                    print("program output:\n" + log.read(), file=sys.stderr)
            return 1
        finally:
            for process in started:
                stop_process(process)
            session.stop()


def cannot_run(argv, usage, tools=()):
    """Why a walk cannot run, as its exit code, after saying so; None when it can."""
    if len(argv) != 2:
        print(usage, file=sys.stderr)
        return 2
    missing = [tool for tool in tools if not shutil.which(tool)]
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi for " + sys.executable)
    if missing:
        print("missing: " + ", ".join(missing), file=sys.stderr)
        return 1
    return None


def main(argv):
    refused = cannot_run(argv, __doc__)
    if refused is not None:
        return refused

    def walk(start, home, session, pyatspi):
        _, driver = start()
        drive(driver, pyatspi)
        if os.path.getsize(os.path.join(home, "Tesmora.qvz")) == 0:
            raise Failure("the first login left the data file empty")

    return run_walk(argv[1], walk)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
