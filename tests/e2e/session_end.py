#!/usr/bin/env python3
"""Ends the desktop session under the real program.

On a display and a session bus of its own, each time on settings written by
no earlier run: log in, open the documents, type Chinese text into the body
with real keys and hide the navigator, then end the session the way a desktop
does, and the program must end by itself, with the text in the data file and
the session's settings in Tesmora.ini:

- the session manager's request to save before the end (a session manager
  of the tests' own, session_manager.cpp), which the program must answer;
- SIGTERM, which the session sends the programs still running;
- SIGHUP;
- SIGTERM while the question "是否要退出岚舟随记？" is open.

Then with a named pipe at Tesmora.ini.lock: the login goes on after the
message that says why the file list was not written, and a close with 是 says
why the settings were not written and ends the program, the text stored. The
data file is read after each run with the sqlcipher client.

Usage: session_end.py PATH_TO_TESMORA PATH_TO_SESSION_MANAGER
"""

import os
import queue
import signal
import stat
import subprocess
import sys
import threading
import zlib

from drive_by_name import (PASSWORD, STEP_SECONDS, TITLE, USER, Failure, cannot_run,
                           end_with_this_script, run_walk, stop_process, wait_for)
from real_pointer import Pointer, Scenario, own_desktop, sqlcipher

QUESTION = "是否要退出岚舟随记？"
PIPE_REFUSAL = "无法使用锁文件“{}”。这是命名管道，不是普通文件。"


def stored_texts(data_file):
    """The text of every stored document body, told by the body's own
    format: "TSMRBODY", a version, then the compressed stream, whose texts
    are UTF-16."""
    texts = []
    for line in sqlcipher(data_file, "select hex(content) from my_article;").split():
        body = bytes.fromhex(line)
        if body.startswith(b"TSMRBODY"):
            texts.append(zlib.decompress(body[14:]).decode("utf-16-be", errors="replace"))
    return texts


def user_settings(home):
    """The keys of the built-in account's section of Tesmora.ini."""
    keys, inside = {}, False
    path = os.path.join(home, "Tesmora.ini")
    if not os.path.isfile(path):
        return keys
    with open(path, encoding="utf-8") as ini:
        for line in ini:
            line = line.strip()
            if line.startswith("["):
                inside = line == f"[User:{USER}]"
            elif inside and "=" in line:
                key, _, value = line.partition("=")
                keys[key] = value
    return keys


def forget_user_settings(home):
    """Drops the account's section, so that what is there later was written later."""
    path = os.path.join(home, "Tesmora.ini")
    if not os.path.isfile(path):
        return
    with open(path, encoding="utf-8") as ini:
        lines = ini.readlines()
    kept, inside = [], False
    for line in lines:
        if line.strip().startswith("["):
            inside = line.strip() == f"[User:{USER}]"
        if not inside:
            kept.append(line)
    with open(path, "w", encoding="utf-8") as ini:
        ini.writelines(kept)


class Session:
    """One run of the program, logged in, with a document typed into."""

    def __init__(self, start, env, pyatspi):
        self.at = pyatspi
        self.process, self.driver = start()
        self.app = self.driver.application()
        self.pointer = Pointer(env, pyatspi)
        self.scenario = Scenario(self.driver, self.pointer, pyatspi, self.app, self.process.pid)

    def log_in(self):
        login = self.driver.window(self.app, "用户登录")
        self.driver.type_into(self.driver.find(login, self.at.ROLE_TEXT, "用户名"), USER)
        self.driver.type_into(self.driver.find(login, self.at.ROLE_PASSWORD_TEXT, "密码"),
                              PASSWORD)
        self.driver.press(self.driver.find(login, self.at.ROLE_PUSH_BUTTON, "确定"))

    def main_window(self):
        """The main window: the window of that title that holds the section bar."""
        return wait_for("the main window", lambda: self.scenario.anywhere(
            lambda w: w if w.name == TITLE and self.driver.search(
                w, self.at.ROLE_PAGE_TAB, "文档资料") else None))

    def type_into_a_document(self, text):
        main = self.main_window()
        self.driver.press(self.driver.find(main, self.at.ROLE_PAGE_TAB, "文档资料"))
        body = self.scenario.wait_deep(self.at.ROLE_TEXT, "正文", "the document's body")
        self.pointer.click(body)
        self.pointer.key("ctrl+End")
        before = body.queryText().getText(0, -1)
        for typed in range(1, len(text) + 1):
            self.type_last(body, before + text[:typed])
        navigator = self.driver.find(main, self.at.ROLE_PUSH_BUTTON, "隐藏/显示导航栏")
        self.driver.press(navigator)
        bar = self.driver.find(main, self.at.ROLE_PAGE_TAB, "文档资料").parent
        wait_for("the navigator hidden", lambda: not self.driver.showing(bar))

    def type_last(self, body, wanted):
        """Types the last letter of `wanted` with a real key. A key whose
        letter the keyboard map gets only for it may come out as the letter
        of the key before, while the program still reads the old map: that
        letter is taken back and the key typed again."""
        for _ in range(5):
            self.pointer.type(wanted[-1])
            try:
                wait_for(f'"{wanted}" in the body',
                         lambda: body.queryText().getText(0, -1) != wanted[:-1], seconds=5)
            except Failure:
                continue
            if body.queryText().getText(0, -1) == wanted:
                return
            self.pointer.key("BackSpace")
            wait_for("the wrong letter taken back",
                     lambda: body.queryText().getText(0, -1) == wanted[:-1])
        raise Failure(f'"{wanted}" could not be typed; the body holds '
                      f"{body.queryText().getText(0, -1)!r}")

    def answer_beside(self, label, button):
        """Clicks `button` in the window that shows the label `label` (a test of its text)."""
        window = wait_for("the message", lambda: self.scenario.anywhere(
            lambda w: w if self.scenario.deep(w, self.at.ROLE_LABEL, label) else None))
        self.pointer.click(wait_for(f'the button "{button}"', lambda: self.scenario.deep(
            window, self.at.ROLE_PUSH_BUTTON, lambda name: name.split("(")[0] == button)))

    def ends_by_itself(self, why):
        try:
            code = self.process.wait(STEP_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still runs after {why}") from None
        if code != 0:
            raise Failure(f"the program ended with code {code} after {why}")


def expect_stored(home, text, why, settings=True):
    if not any(text in body for body in stored_texts(os.path.join(home, "Tesmora.qvz"))):
        raise Failure(f'"{text}" is not in the data file after {why}')
    navigator = user_settings(home).get("NavigatorVisible")
    if settings and navigator != "0":
        raise Failure(f"Tesmora.ini holds NavigatorVisible={navigator} after {why}")


class SessionManager:
    """The tests' own session manager; what it says comes in line by line."""

    def __init__(self, program, home):
        self.process = subprocess.Popen(
            [program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(os.environ, ICEAUTHORITY=os.path.join(home, "ICE认证")),
            preexec_fn=end_with_this_script)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        self.address = self.next_line("the session manager's address")

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def next_line(self, what):
        try:
            return self.lines.get(timeout=STEP_SECONDS)
        except queue.Empty:
            raise Failure(f"the session manager did not say {what}") from None

    def expect(self, line):
        while (said := self.next_line(f'"{line}"')) != line:
            print(f"session manager: {said}")

    def save(self):
        self.process.stdin.write("save\n")
        self.process.stdin.flush()


def end_of_session(start, home, env, pyatspi, how, text, manager):
    forget_user_settings(home)
    session = Session(start, env, pyatspi)
    session.log_in()
    if how == "save":
        manager.expect("registered")
    session.type_into_a_document(text)
    if how == "save":
        manager.save()
        session.ends_by_itself("the session manager's request to save")
        manager.expect("done 1")
        why = "the session manager's request to save"
    elif how == "question":
        main = session.main_window()
        session.pointer.click(session.driver.find(main, pyatspi.ROLE_IMAGE, "关闭"))
        session.scenario.wait_deep(pyatspi.ROLE_LABEL, QUESTION)
        os.kill(session.process.pid, signal.SIGTERM)
        why = "SIGTERM with the quit question open"
    else:
        os.kill(session.process.pid, how)
        why = signal.Signals(how).name
    if how != "save":
        session.ends_by_itself(why)
    expect_stored(home, text, why)
    print(f"{why}: the text and the settings stored")


def pipe_at_the_lock(start, home, env, pyatspi):
    forget_user_settings(home)
    lock = os.path.join(home, "Tesmora.ini.lock")
    if os.path.exists(lock):
        os.remove(lock)
    os.mkfifo(lock)
    refusal = PIPE_REFUSAL.format(lock)
    text = "管道在锁文件处时写的字"
    session = Session(start, env, pyatspi)
    session.log_in()
    session.answer_beside(lambda name: refusal in name, "确定")
    session.type_into_a_document(text)
    print("a pipe at the lock: the login went on after its message")

    main = session.main_window()
    session.pointer.click(session.driver.find(main, pyatspi.ROLE_IMAGE, "关闭"))
    session.answer_beside(QUESTION, "是")
    session.answer_beside(lambda name: refusal in name, "确定")
    session.ends_by_itself("是 with a pipe at the lock")
    expect_stored(home, text, "是 with a pipe at the lock", settings=False)
    if user_settings(home):
        raise Failure("settings were written past the pipe at the lock")
    if not stat_is_fifo(lock):
        raise Failure("the pipe at the lock was replaced")
    print("a pipe at the lock: the close stored the text and said why the settings were not")


def stat_is_fifo(path):
    return stat.S_ISFIFO(os.lstat(path).st_mode)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    refused = cannot_run(argv[:2], __doc__, ("xdotool", "sqlcipher", "Xvfb"))
    if refused is not None:
        return refused
    managers = []

    def desktop(home):
        managers.append(SessionManager(argv[2], home))
        return dict(own_desktop(home), SESSION_MANAGER=managers[0].address,
                    ICEAUTHORITY=os.path.join(home, "ICE认证"))

    def walk(start, home, session, pyatspi):
        try:
            for how, text in (("save", "会话管理器要求保存前写的字"),
                              (signal.SIGTERM, "会话结束前写的字"),
                              (signal.SIGHUP, "挂断之前写的字' or '1'='1"),
                              ("question", "退出提问时写的字")):
                end_of_session(start, home, session.env, pyatspi, how, text, managers[0])
            pipe_at_the_lock(start, home, session.env, pyatspi)
        finally:
            stop_process(managers[0].process)
            while not managers[0].lines.empty():
                print("session manager said:", managers[0].lines.get(), file=sys.stderr)
            print("session manager ended with", managers[0].process.returncode, file=sys.stderr)

    return run_walk(argv[1], walk, desktop)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
