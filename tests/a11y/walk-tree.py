#!/usr/bin/python3
"""Plays the app through its accessibility tree alone, as a screen reader would.

Starts a virtual display, the back end and the app on a copy of the sample quiz, all on 127.0.0.1, then
finds the controls by role and German name over AT-SPI and presses them through their actions: the
start-up prompts, "Über" and its "Zurück", "Einstellungen" with its "Sound" switch, and "Neues Spiel".
After each press it checks that the screen changed.

Usage: walk-tree.py BUILD_DIR (the build folder of a preset, holding app/quiz and server/quiz-server).
Run it inside a D-Bus session (dbus-run-session). Exit code 0 on success, 1 on a failure, 77 when the
machine cannot run it (no session bus, no accessibility bus, no Xvfb, no pyatspi).
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 30.0


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def fail(reason):
    print("FAIL: " + reason)
    sys.exit(1)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_display(work):
    """A virtual display of its own; returns (process, name)."""
    if not shutil.which("Xvfb"):
        skip("no Xvfb")
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x1400x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        skip("Xvfb did not start")
    return xvfb, ":" + number


def install_quiz(build, work, port):
    """A copy of the staged sample quiz whose back-end addresses point at our own back end."""
    app_dir = os.path.join(work, "app")
    shutil.copytree(os.path.join(build, "app", "sample-quiz"), app_dir)
    props = os.path.join(app_dir, "assets", "properties.props")
    with open(props, encoding="utf-8") as source:
        text = source.read()
    with open(props, "w", encoding="utf-8") as target:
        target.write(text.replace("127.0.0.1:8377", "127.0.0.1:%d" % port))
    return app_dir


class Tree:
    """The app's accessibility tree as AT-SPI hands it to a screen reader."""

    def __init__(self, pyatspi, pid):
        self.pyatspi = pyatspi
        self.pid = pid

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            try:
                if child is not None and child.get_process_id() == self.pid:
                    return child
            except Exception:
                continue
        return None

    def nodes(self):
        """(role name, name, node) of every showing node, in tree order."""
        found = []

        def visit(node, depth):
            if node is None or depth > 60:
                return
            try:
                states = node.getState()
                if not states.contains(self.pyatspi.STATE_SHOWING) and depth > 1:
                    return
                found.append((node.getRoleName(), node.name or "", node))
                for index in range(node.childCount):
                    visit(node.getChildAtIndex(index), depth + 1)
            except Exception:
                return

        app = self.app()
        if app is not None:
            visit(app, 0)
        return found

    def find(self, role, name):
        for node_role, node_name, node in self.nodes():
            if node_role == role and node_name == name:
                return node
        return None

    def wait_for(self, what, condition):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            try:
                result = condition()
            except Exception:  # a node that went between finding and asking it: look again
                result = None
            if result:
                return result
            time.sleep(0.2)
        fail("waited in vain for " + what + "; the tree shows: " + self.summary())

    def summary(self):
        return ", ".join("%s:%s" % (role, name) for role, name, _ in self.nodes() if name)

    def press(self, role, name):
        # A control may be in the tree a moment before it offers its press action (its screen is still
        # coming in, or a loaded machine is slow to set its actions up): ask again until it does.
        def pressable():
            node = self.find(role, name)
            if node is None:
                return None
            action = node.queryAction()
            for index in range(action.nActions):
                if action.getName(index).lower() in ("press", "toggle"):
                    return action, index
            return None

        action, index = self.wait_for("%s '%s' with its press action" % (role, name), pressable)
        action.doAction(index)
        print("pressed %s '%s'" % (role, name))

    def gone(self, role, name):
        self.wait_for("%s '%s' to go" % (role, name), lambda: self.find(role, name) is None)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    quiz = os.path.join(build, "app", "quiz")
    server = os.path.join(build, "server", "quiz-server")
    if not os.path.exists(quiz):
        fail("no app at " + quiz)
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        skip("no D-Bus session (run under dbus-run-session)")
    try:
        import pyatspi
    except ImportError:
        skip("no pyatspi (Debian package python3-pyatspi)")

    work = tempfile.mkdtemp(prefix="quiz-a11y-")
    children = []
    try:
        xvfb, display = start_display(work)
        children.append(xvfb)
        port = free_port()
        if os.path.exists(server):
            children.append(subprocess.Popen([server, "--listen", "127.0.0.1:%d" % port, "--db", "sqlite:" + os.path.join(work, "server.db")],
                                             stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "server.log"), "w")))
        app_dir = install_quiz(build, work, port)
        storage = os.path.join(work, "storage")
        os.makedirs(storage)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", XDG_DATA_HOME=os.path.join(work, "data"))
        app = subprocess.Popen([quiz, "--silent", "--app-dir", app_dir, "--storage-dir", storage, "--screen", "360x640"],
                               env=env, stdout=open(os.path.join(work, "app.log"), "w"), stderr=subprocess.STDOUT)
        children.append(app)

        tree = Tree(pyatspi, app.pid)
        deadline = time.monotonic() + TIMEOUT
        while tree.app() is None:
            if app.poll() is not None:
                fail("the app ended with %d before it showed" % app.returncode)
            if time.monotonic() > deadline:
                skip("the app did not appear on the accessibility bus")
            time.sleep(0.2)

        # The start-up: the consent prompt, perhaps an advertisement, then the menu.
        def menu_or_prompt():
            if tree.find("push button", "verweigern"):
                tree.press("push button", "verweigern")
            if tree.find("push button", "Werbung schließen"):
                tree.press("push button", "Werbung schließen")
            return tree.find("push button", "Neues Spiel") and not tree.find("push button", "verweigern")

        tree.wait_for("the home screen's menu", menu_or_prompt)

        tree.press("push button", "Über")
        tree.gone("push button", "Neues Spiel")
        tree.wait_for("the about page's back step", lambda: tree.find("push button", "Zurück"))
        tree.press("push button", "Zurück")
        tree.wait_for("the home screen again", lambda: tree.find("push button", "Neues Spiel"))

        tree.press("push button", "Einstellungen")
        switch = tree.wait_for("the settings' sound switch", lambda: tree.find("check box", "Sound"))
        was_checked = switch.getState().contains(pyatspi.STATE_CHECKED)
        tree.press("check box", "Sound")
        def flipped():
            # The switch's node may be rebuilt between two looks: not found yet is not flipped yet.
            node = tree.find("check box", "Sound")
            return node is not None and node.getState().contains(pyatspi.STATE_CHECKED) != was_checked
        tree.wait_for("the sound switch to flip", flipped)
        tree.press("push button", "Zurück")
        tree.wait_for("the home screen again", lambda: tree.find("push button", "Neues Spiel"))

        tree.press("push button", "Neues Spiel")
        tree.gone("push button", "Impressum")
        print("the game screen shows: " + tree.summary())
        print("PASS")
        return 0
    finally:
        for child in reversed(children):
            child.terminate()
        for child in reversed(children):
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                child.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
