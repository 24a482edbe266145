#!/usr/bin/env python3
"""F1 hands the help page to the desktop's own opener.

On a display and a session bus of its own, the real program starts with the
help page the build placed beside it in its program folder. A desktop of its
own knows one program for web pages: a stand-in that notes the file it was
given. After the login, a real F1 (xdotool) on the main window must reach
that program through xdg-open with the help page.

Usage: help_key.py PATH_TO_TESMORA
"""

import os
import shutil
import sys

from drive_by_name import Failure, cannot_run, log_in, run_walk, wait_for
from real_pointer import Pointer, own_desktop as walks_desktop

HELP = "tesmora.html"
VIEWER_ID = "tesmora-help-viewer"


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    os.chmod(path, mode)


def own_desktop(home):
    """The walks' own desktop, whose only program for web pages notes what it
    is handed in 已打开.txt."""
    env = walks_desktop(home)
    viewer = os.path.join(home, "bin", VIEWER_ID + ".sh")
    noted = os.path.join(home, "已打开.txt")
    write(viewer, f"#!/bin/sh\nprintf '%s' \"$1\" > '{noted}'\n", 0o755)
    write(os.path.join(env["XDG_DATA_HOME"], "applications", VIEWER_ID + ".desktop"),
          f"[Desktop Entry]\nType=Application\nName=帮助 查看器\nExec={viewer} %f\n"
          "MimeType=text/html;\n")
    write(os.path.join(env["XDG_CONFIG_HOME"], "mimeapps.list"),
          f"[Default Applications]\ntext/html={VIEWER_ID}.desktop\n")
    return env


def main(argv):
    refused = cannot_run(argv, __doc__, ("xdotool", "xdg-open", "xdg-mime", "Xvfb"))
    if refused is not None:
        return refused
    built = os.path.join(os.path.dirname(os.path.abspath(argv[1])), HELP)

    def walk(start, home, session, pyatspi):
        if not os.path.isfile(built):
            raise Failure(f"the build placed no help page beside the program: {built}")
        # The program's folder is the test's home (TESMORA_HOME).
        help_page = os.path.join(home, HELP)
        shutil.copyfile(built, help_page)
        noted = os.path.join(home, "已打开.txt")

        _, driver = start()
        main_window = log_in(driver, pyatspi, driver.application())
        pointer = Pointer(session.env, pyatspi)
        # A click gives the window the keyboard: the display has no window manager.
        pointer.click(driver.find(main_window, pyatspi.ROLE_PAGE_TAB, "信息管理"))
        pointer.key("F1")
        wait_for("the help page handed to the desktop's program for web pages",
                 lambda: os.path.exists(noted) and os.path.getsize(noted) > 0)
        with open(noted, encoding="utf-8") as file:
            opened = file.read()
        if opened != help_page:
            raise Failure(f"F1 opened {opened!r}, not {help_page!r}")
        print("F1 opened the help page with the desktop's program for web pages")

    return run_walk(argv[1], walk, own_desktop)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
