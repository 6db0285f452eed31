"""The user manual and the launcher's failures on a real X server, seen through AT-SPI (inside
its own D-Bus session, dbus-run-session): on a desktop with no program for Write documents,
Help's "User Manual" opens the program's own manual window, whose text a screen reader reads
from the manual's first heading; with QUORREL_VIEWER set, that program is started on the
manual instead; a launcher that cannot make its folder says so in the program's message box;
after Ctrl+C a tooltip at the panel says that the password was copied (meanwhile, in a second
run of this script on an X server of its own), and the picture buttons' tooltips name their
actions."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import desktop_session as ds
import reader_journey as rj


READING = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}


def main():
    if sys.argv[1:] == ["--copy-note"]:
        copy_note_alone()
        return
    reader_desktop = ds.ReaderDesktop()
    display = reader_desktop.display
    # The note after a copy shows for its seconds meanwhile, on an X server of its own.
    note = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--copy-note"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    # A desktop that has no program for Write documents: its xdg-mime names none.
    desktop = tempfile.mkdtemp(prefix="quorrel-desktop-bin-")
    with open(os.path.join(desktop, "xdg-mime"), "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(desktop, "xdg-mime"), 0o755)
    reading = dict(READING, PATH=desktop + ":" + os.environ["PATH"])
    try:
        with_program(display, reading, manual_window)
        # A viewer of the user's choice, which writes down its arguments.
        viewer = os.path.join(desktop, "viewer.sh")
        with open(viewer, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" > '%s.args.tmp'\n"
                    "mv '%s.args.tmp' '%s.args'\n" % (viewer, viewer, viewer))
        os.chmod(viewer, 0o755)
        with_program(display, dict(reading, QUORREL_VIEWER=viewer), chosen_viewer)
        with_program(display, reading, help_tooltip)
        launcher_failure(display, reading)
    finally:
        try:
            told = note.communicate(timeout=120)[0]
        except subprocess.TimeoutExpired:
            note.kill()
            told = note.communicate()[0]
        reader_desktop.close()
        shutil.rmtree(desktop, ignore_errors=True)
    print(told, end="")
    if note.returncode != 0:
        raise AssertionError("the note after a copy: code %d" % note.returncode)
    print("manual journey: all steps passed")


def copy_note_alone():
    display = ds.Display()
    try:
        with_program(display, READING, copy_note)
    finally:
        display.close()
    print("the note after a copy: all steps passed")


def with_program(display, env, journey):
    program = None
    try:
        program = ds.Program(display, extra_env=env)
        shutil.copy(os.path.join(os.environ["QUORREL_BIN_DIR"], "tarvelin.wri"),
                    program.directory)
        journey(program)
    finally:
        if program:
            program.close()


def press_user_manual(p):
    """F1 opens Help; the reader presses its "User Manual" button."""
    import pyatspi

    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.opening(lambda: p.key("F1"))
    buttons = ds.wait_for("Help's User Manual button", lambda: [
        n for n in rj.everything(pyatspi, p.process.pid)
        if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "User Manual"], step=0.05)
    buttons[0].queryAction().doAction(0)


def manual_window(p):
    import pyatspi

    press_user_manual(p)
    views = ds.wait_for("the manual window", lambda: [
        n for n in rj.everything(pyatspi, p.process.pid)
        if n.getRole() == pyatspi.ROLE_TEXT and n.name == "User manual"], step=0.05)
    text = views[0].accessible.queryText()
    start = text.getText(0, min(text.characterCount, 200))
    assert start.startswith("Quorrel User Manual\n"), repr(start)
    assert p.find_window("^tarvelin.wri - Quorrel$"), "no window named for the manual"
    # No failure box, and the program still runs.
    assert p.find_window("^TARVELIN v.3.1$") is None
    assert p.process.poll() is None


def chosen_viewer(p):
    record = p.env["QUORREL_VIEWER"] + ".args"
    press_user_manual(p)
    args = ds.wait_for("the viewer to start", lambda: os.path.exists(record) and
                       open(record).read())
    assert args == os.path.join(p.directory, "tarvelin.wri") + "\n", args
    assert p.find_window("^tarvelin.wri - Quorrel$") is None, "the own window opened as well"


def tooltips(pyatspi, pid):
    return [n.name for n in rj.everything(pyatspi, pid) if n.getRole() == pyatspi.ROLE_TOOL_TIP]


def copy_note(p):
    import pyatspi

    note = "Copied. The clipboard is cleared in 30 seconds."
    p.click_line(2)
    p.key("ctrl+c")
    ds.wait_for("the note after the copy", lambda: note in tooltips(pyatspi, p.process.pid),
                timeout=5, step=0.05)
    shown = time.monotonic()
    screenshot = os.environ.get("QUORREL_JOURNEY_SCREENSHOT")
    if screenshot:  # for looking at by hand
        subprocess.run(["xwd", "-root", "-silent", "-out", screenshot], env=p.env, check=False)
    ds.wait_for("the note to go", lambda: note not in tooltips(pyatspi, p.process.pid),
                timeout=10, step=0.05)
    assert time.monotonic() - shown < 5, "the note stayed %.1f s" % (time.monotonic() - shown)
    assert p.selection("clipboard") is not None


def help_tooltip(p):
    import pyatspi

    # Resting the pointer on the Help bar shows its tooltip.
    p.tool("xdotool", "mousemove", "--window", p.window, "200", str(20 + p.menu_bar))
    p.tool("xdotool", "mousemove_relative", "--", "1", "0")
    ds.wait_for("the Help bar's tooltip", lambda: "Help" in tooltips(pyatspi, p.process.pid),
                timeout=10, step=0.05)


def launcher_failure(display, env):
    import pyatspi

    root = tempfile.mkdtemp(prefix="quorrel-launcher-")
    try:
        blocker = os.path.join(root, "a-file")
        open(blocker, "w").close()
        folder = os.path.join(blocker, "quorrel")
        run_env = dict(os.environ)
        run_env.update(env)
        run_env.update({"DISPLAY": display.name, "QT_QPA_PLATFORM": "xcb", "HOME": root,
                        "QUORREL_HOME": folder})
        launcher = subprocess.Popen([os.path.join(os.environ["QUORREL_BIN_DIR"], "quorrel")],
                                    env=run_env, stderr=subprocess.PIPE, text=True)
        wanted = "quorrel: cannot make the folder " + folder

        def box_labels():
            found = []
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                nodes = []
                rj.walk(app, nodes)
                found += [n.name for n in nodes if n.name and wanted in n.name]
            return found

        ds.wait_for("the launcher's message box", box_labels, timeout=30, step=0.1)
        box = ds.wait_for("the box's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^TARVELIN v.3.1$"],
            env=run_env, capture_output=True, text=True).stdout.split())[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", box], env=run_env, check=True)
        subprocess.run(["xdotool", "key", "Return"], env=run_env, check=True)
        code = launcher.wait(timeout=20)
        assert code == 1, code
        assert wanted in launcher.stderr.read()
        assert not os.path.exists(folder)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    ds.run_journey(main)
