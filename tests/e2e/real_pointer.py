#!/usr/bin/env python3
"""Drives the real program with real X pointer and key events (xdotool).

What only a window system decides: where a right click goes and what is
marked meanwhile, which keys a click carries, where a popup and its focus
go, and which program opens a file. On a display and a session bus of its
own, with a desktop of its own (no program for any file type), one data
file is walked through:

- 迷你财务 → 日常收支 → 餐饮 with four rows: click one, right-click another,
  删除记录, 是: the right-clicked one goes;
- Ctrl+click two, right-click a marked one, 删除记录, 是: both go, the third
  stays;
- a right click where no command applies, then one on 日常收支: its menu shows;
- with the subject 旅行 selected, a right click on another subject, 删除, 是:
  the right-clicked subject goes with its rows, 旅行 stays;
- Escape closes the about box;
- Tab into the amount field, move through it and save: the amount keeps the
  digits its display rounds;
- Ctrl+A and typing in the amount field;
- 文档查看... on a stored file that no program opens: the message shows;

and the data file is read afterwards with the sqlcipher client. Widgets are
found by accessible name and clicked at their place on the screen.

Usage: real_pointer.py PATH_TO_TESMORA
"""

import os
import subprocess
import sys
import time

from drive_by_name import (STEP_SECONDS, TITLE, Failure, cannot_run, log_in, run_walk,
                           stop_process, wait_for)

KEY = "qmtrkvyn7306"  # the data files' key unless Tesmora.ini names another
SUBJECT = "餐饮"
ROWS = {"E1": "早餐", "E2": "午餐", "E3": "晚餐 O'Brien", "E4": "夜宵"}
MARKED = ("E1", "E3")
POINTED = "E4"  # right-clicked while another row is current
KEPT_SUBJECT, POINTED_SUBJECT = "旅行", "书报' or '1'='1"
SUBJECT_ROWS = {"E5": KEPT_SUBJECT, "E6": POINTED_SUBJECT}
KEPT_AMOUNT = "-20.125"  # E2's, shown as 20.13
STORED_FILE = "无人能开' or '1'='1.zzq"
NO_PROGRAM = f"此桌面上没有能打开“{STORED_FILE}”的程序。"


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def sqlcipher(data_file, statements):
    """Runs statements on the closed data file with Debian's client; its output."""
    script = (f"PRAGMA key = {quoted(KEY)};\nPRAGMA cipher_page_size = 4096;\n"
              + statements)
    done = subprocess.run(["sqlcipher", "-batch", data_file], input=script,
                          capture_output=True, text=True, timeout=STEP_SECONDS)
    if done.returncode != 0 or done.stderr.strip():
        raise Failure(f"sqlcipher: {done.stderr.strip() or done.returncode}")
    return done.stdout.strip()


def seed(data_file):
    """Four money rows of one subject and a stored file of no known type."""
    rows = ",".join(f"({quoted(key)},{quoted(SUBJECT)},'2026-12-0{i + 1}',-{10 * (i + 1)},"
                    f"'现金账户',{quoted(note)})"
                    for i, (key, note) in enumerate(ROWS.items()))
    rows += "".join(f",({quoted(key)},{quoted(subject)},'2026-11-01',-5,'现金账户','')"
                    for key, subject in SUBJECT_ROWS.items())
    sqlcipher(data_file,
              "insert into my_money (id,projectid,atdate,amount,accountid,note) values "
              f"{rows};\n"
              f"update my_money set amount={KEPT_AMOUNT},categoryout='餐费' where id='E2';\n"
              "insert into my_docx (id,bb,filen,fileu,filed) values "
              f"('X1','06',{quoted(STORED_FILE)},'tesmora',X'000102FFFE');\n")


class Pointer:
    """Real X events through xdotool on the session's display."""

    def __init__(self, env, at):
        self.env = env
        self.at = at

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, timeout=STEP_SECONDS)

    def centre(self, acc):
        box = acc.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        if box.width <= 0 or box.height <= 0:
            raise Failure(f'"{acc.name}" has no place on the screen')
        return str(box.x + box.width // 2), str(box.y + box.height // 2)

    def click(self, acc, button=1, keys=()):
        x, y = self.centre(acc)
        self.xdotool("mousemove", "--sync", x, y)
        for key in keys:
            self.xdotool("keydown", key)
        self.xdotool("click", str(button))
        for key in reversed(keys):
            self.xdotool("keyup", key)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)


def pump_events():
    """Hands the accessibility events that have come in to their listeners."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class Scenario:
    def __init__(self, driver, pointer, at, app, pid):
        self.driver = driver
        self.pointer = pointer
        self.at = at
        self.app = app
        self.pid = pid
        self.focused = []
        at.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")

    def on_focus(self, event):
        if event.detail1:
            self.focused.append(event.source)

    def anywhere(self, probe):
        """The first of the program's shown windows that `probe` finds in."""
        for window in self.app:
            try:
                if window is not None and self.driver.showing(window):
                    found = probe(window)
                    if found:
                        return found
            except Exception:
                continue
        return None

    @staticmethod
    def walk(root, enter=lambda acc: True):
        """`root` and what lies below it, level by level; below an object only
        when `enter` lets in. Objects gone while we look are passed over."""
        queue = [root]
        while queue:
            acc = queue.pop(0)
            try:
                inside = [child for child in acc if child is not None] if enter(acc) else []
            except Exception:
                continue
            yield acc
            queue.extend(inside)

    def matches(self, acc, role, name):
        """`name` is the name or a test of it."""
        try:
            named = name(acc.name) if callable(name) else acc.name == name
            return acc.getRole() == role and named and self.driver.showing(acc)
        except Exception:
            return False

    def deep(self, root, role, name):
        """Like the driver's search, but into lists, tables and menus too."""
        return next((acc for acc in self.walk(root) if self.matches(acc, role, name)), None)

    def wait_deep(self, role, name, what=None):
        return wait_for(what or f'"{name}" on the screen',
                        lambda: self.anywhere(lambda w: self.deep(w, role, name)))

    def shown_windows(self):
        """The program's X windows on the screen; a popup menu is one of them."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                               env=self.pointer.env, capture_output=True, text=True,
                               timeout=STEP_SECONDS)
        return set(found.stdout.split())

    def popup_item(self, caption):
        """An item of the open context menu. The toolkit keeps popups out of
        the application's windows on the accessibility bus, but announces the
        item the keyboard makes current; its menu holds the others."""
        self.focused.clear()
        self.pointer.key("Down")

        def probe():
            pump_events()
            for acc in self.focused:
                try:
                    if acc.getRole() != self.at.ROLE_MENU_ITEM:
                        continue
                    for item in acc.parent:
                        if item.name in (caption, caption + "&") and self.driver.showing(item):
                            return item
                except Exception:
                    continue
            return None
        return wait_for(f'the context menu item "{caption}"', probe)

    def right_click_menu(self, acc, caption):
        """Right-clicks `acc` and clicks `caption` in the menu that opens."""
        self.pointer.click(acc, button=3)
        self.pointer.click(self.popup_item(caption))

    def cell_in(self, role, text):
        """A shown cell named `text` inside a shown object of `role`: the
        toolkit names the rows of a tree cells too."""
        def probe(window):
            for acc in self.walk(window, lambda acc: acc.getRole() != role):
                if self.matches(acc, role, lambda _: True):
                    found = self.deep(acc, self.at.ROLE_TABLE_CELL, text)
                    if found:
                        return found
            return None
        return self.anywhere(probe)

    def row_cell(self, text):
        return wait_for(f'the grid row "{text}"',
                        lambda: self.cell_in(self.at.ROLE_TABLE, text))

    def tree_item(self, text):
        return wait_for(f'the tree node "{text}"', lambda: self.cell_in(self.at.ROLE_TREE, text))

    def open_node(self, text):
        """Selects the node and unfolds it. A click on the selected node would
        start renaming it, and Right on an unfolded one goes to its child."""
        item = self.tree_item(text)
        state = lambda which: self.driver.has_state(item, which)
        if not state(self.at.STATE_SELECTED):
            self.pointer.click(item)
            wait_for(f'"{text}" selected', lambda: state(self.at.STATE_SELECTED))
        if state(self.at.STATE_EXPANDABLE) and not state(self.at.STATE_EXPANDED):
            self.pointer.key("Right")
            wait_for(f'"{text}" unfolded', lambda: state(self.at.STATE_EXPANDED))
        return item

    def answer(self, button):
        """Clicks a button of a message box; its name may carry the mnemonic, "是(Y)"."""
        self.pointer.click(self.wait_deep(self.at.ROLE_PUSH_BUTTON,
                                          lambda name: name.split("(")[0] == button,
                                          f'the button "{button}"'))

    def marked(self, cells):
        return [cell.name for cell in cells if self.driver.has_state(cell, self.at.STATE_SELECTED)]

    def run(self):
        at, pointer = self.at, self.pointer
        main = self.driver.window(self.app, TITLE)
        pointer.click(self.driver.find(main, at.ROLE_PAGE_TAB, "信息管理"))
        finance = self.open_node("迷你财务－财务日历")
        money_root = self.open_node("日常收支")
        self.open_node(SUBJECT)

        # A right click makes its row current: the command takes that row,
        # not the one clicked before.
        pointer.click(self.row_cell(ROWS["E2"]))
        self.right_click_menu(self.row_cell(ROWS[POINTED]), "删除记录")
        self.answer("是")
        wait_for(f'"{ROWS[POINTED]}" gone from the grid',
                 lambda: not self.cell_in(at.ROLE_TABLE, ROWS[POINTED]))
        self.row_cell(ROWS["E2"])
        print("the right-clicked row deleted, not the one clicked before")

        # Marked with Ctrl+clicks, the rows stay marked through a right click
        # and the menu closing again, then all go through the menu.
        cells = [self.row_cell(ROWS[key]) for key in MARKED]
        for cell in cells:
            pointer.click(cell, keys=("ctrl",))
        wait_for("two rows marked", lambda: len(self.marked(cells)) == 2)
        pointer.click(cells[0], button=3)
        self.popup_item("删除记录")
        pointer.key("Escape")
        time.sleep(0.5)  # the grid paints again once the menu is gone
        if len(self.marked(cells)) != 2:
            raise Failure(f"a right click left marked only {self.marked(cells)}")
        self.right_click_menu(cells[0], "删除记录")
        self.answer("是")
        for key in MARKED:
            wait_for(f'"{ROWS[key]}" gone from the grid',
                     lambda k=key: not self.cell_in(at.ROLE_TABLE, ROWS[k]))
        kept = self.row_cell(ROWS["E2"])
        print("two marked rows deleted through the context menu")

        # The Tab that brings the focus to the amount is released there, and
        # the caret keys move through it: no digit changes, so the save
        # stores the amount as the file held it.
        pointer.click(kept)
        amount = self.wait_deep(at.ROLE_TEXT, "收支金额")
        wait_for("the rounded amount", lambda: amount.queryText().getText(0, -1) == "20.13")
        pointer.click(self.wait_deep(at.ROLE_TEXT, "记账日期"))
        self.focused.clear()
        pointer.key("Tab")
        wait_for("the amount focused", lambda: pump_events() or any(
            acc.name == "收支金额" for acc in self.focused))
        pointer.key("End", "Home", "Right")
        before = self.shown_windows()
        pointer.click(self.wait_deep(at.ROLE_PUSH_BUTTON, "保存修改"))
        self.answer("是")
        wait_for("the question gone", lambda: self.shown_windows() == before)
        print("Tab into the amount and save")

        # The editing strip's amount: Ctrl+A takes its text, typing replaces it.
        pointer.click(amount)
        pointer.key("ctrl+a")
        pointer.type("88.5")
        wait_for("the typed amount", lambda: amount.queryText().getText(0, -1) == "88.5")
        print("Ctrl+A and typing in the amount field")

        # At the finance calendar no command applies: no menu opens, and the
        # next clicks still reach the tree.
        pointer.click(finance)
        before = self.shown_windows()
        pointer.click(finance, button=3)
        time.sleep(0.5)  # a menu would be up by now
        if self.shown_windows() != before:
            raise Failure("a menu opened where no command applies")
        pointer.click(money_root)
        wait_for('"日常收支" selected',
                 lambda: self.driver.has_state(money_root, at.STATE_SELECTED))
        pointer.click(money_root, button=3)
        self.popup_item("刷新节点")
        pointer.key("Escape")
        wait_for("the menu closed", lambda: self.shown_windows() == before)
        print("no menu where no command applies; the menu of 日常收支 shows")

        # A right click in the tree makes the node under the pointer the
        # selected one: 删除 takes it, not the node selected before.
        kept = self.tree_item(KEPT_SUBJECT)
        pointer.click(kept)
        wait_for(f'"{KEPT_SUBJECT}" selected', lambda: self.driver.has_state(kept, at.STATE_SELECTED))
        self.right_click_menu(self.tree_item(POINTED_SUBJECT), "删除")
        self.answer("是")
        wait_for(f'"{POINTED_SUBJECT}" gone from the tree',
                 lambda: not self.cell_in(at.ROLE_TREE, POINTED_SUBJECT))
        self.tree_item(KEPT_SUBJECT)
        print("the right-clicked tree node deleted, not the one selected before")

        pointer.click(self.wait_deep(at.ROLE_MENU_ITEM, lambda name: name.startswith("帮助"),
                                     "the menu 帮助"))
        pointer.click(self.popup_item("关于岚舟随记..."))
        about = self.driver.window(self.app, "关于岚舟随记")
        pointer.key("Escape")
        wait_for("the about box closed", lambda: not self.driver.showing(about))
        print("Escape closed the about box")

        self.open_node("资料管理－上传日历")
        self.open_node("资料管理")
        self.right_click_menu(self.row_cell(STORED_FILE), "文档查看...")
        self.wait_deep(at.ROLE_LABEL, NO_PROGRAM)
        self.answer("确定")
        print("the stored file that no program opens is named")


def own_desktop(home):
    """XDG folders of the test's own: no program for any file type, no browser."""
    folders = {name: os.path.join(home, folder) for name, folder in (
        ("XDG_DATA_HOME", "数据"), ("XDG_CONFIG_HOME", "配置"), ("XDG_CACHE_HOME", "缓存"))}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)
    return dict(folders, BROWSER="false", XDG_CURRENT_DESKTOP="", DESKTOP_SESSION="")


def main(argv):
    refused = cannot_run(argv, __doc__, ("xdotool", "sqlcipher", "xdg-open", "Xvfb"))
    if refused is not None:
        return refused

    def walk(start, home, session, pyatspi):
        def logged_in():
            process, driver = start()
            app = driver.application()
            log_in(driver, pyatspi, app)
            return process, driver, app

        # The first login makes the tables; the rows go in while the program
        # has let go of the file.
        data_file = os.path.join(home, "Tesmora.qvz")
        tesmora, _, _ = logged_in()
        stop_process(tesmora)
        seed(data_file)
        tesmora, driver, app = logged_in()
        Scenario(driver, Pointer(session.env, pyatspi), pyatspi, app, tesmora.pid).run()
        stop_process(tesmora)

        left = sqlcipher(data_file, "select id from my_money order by id;")
        if left.split() != ["E2", "E5"]:
            raise Failure(f"money rows left in the data file: {left.split()}")
        kept = sqlcipher(data_file, "select amount from my_money where id='E2';")
        if kept != KEPT_AMOUNT:
            raise Failure(f"E2's amount {KEPT_AMOUNT} was stored as {kept}")

    return run_walk(argv[1], walk, own_desktop)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
