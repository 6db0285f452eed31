"""Password strength on a real X server, heard through AT-SPI (run inside dbus-run-session):
under the classic generator the dialog reads its five lines with the verdict poor and a meter
that says so; "Make it strong" by the keyboard alone makes the profile strong under the
system's generator, and the dialog then reads excellent; Save as keeps it, and with "Open the
last profile at start" checked the next start opens it again, whose passwords another program
reads with xclip; with its index entry gone the next start is the original one, without a
message box."""

import desktop_session as ds
from reader_journey import everything, fresh

STRONG_TEXT = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&/()=?+-<>*,.;:"
               "abcdefghijklmnopqrstuvwxyz")
STRONG = set(STRONG_TEXT)
READER_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}


def main():
    desktop = ds.ReaderDesktop()
    program = None
    try:
        program = ds.Program(desktop.display, "[Quorrel]\nRandom=classic\n", READER_ENV)
        program = journey(desktop, program)
    finally:
        if program:
            program.close()
        desktop.close()
    print("strength journey: all steps passed")



def strength_dialog(pyatspi, p):
    """Opens Password strength by the Menu key and "s"; its labels, meter and buttons."""
    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.opening(lambda: p.key("Menu"))
    p.key("s")
    window = ds.wait_for("the strength dialog",
                         lambda: p.find_window("^Quorrel - Password strength$"))

    def read():
        nodes = everything(pyatspi, p.process.pid)
        labels = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_LABEL]
        meters = [n for n in nodes if n.getRole() == pyatspi.ROLE_PROGRESS_BAR]
        if not meters or not any(n.startswith("verdict: ") for n in labels):
            return None
        buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        return labels, meters[0], buttons

    return window, read


def showing(pyatspi, node):
    return fresh(node.accessible).getState().contains(pyatspi.STATE_SHOWING)


def copy_all(p):
    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.opening(lambda: p.key("Menu"))
    before = p.selection("clipboard")
    p.key("a")
    return ds.wait_for("the eight passwords",
                       lambda: (lambda t: t if t and t != before else None)(
                           p.selection("clipboard")), timeout=10)


def journey(desktop, p):
    import pyatspi

    ds.wait_for("the program's interfaces",
                lambda: any(n.getRole() == pyatspi.ROLE_LIST and n.name == "Passwords"
                            for n in everything(pyatspi, p.process.pid)), timeout=30)
    window, read = strength_dialog(pyatspi, p)
    labels, meter, buttons = ds.wait_for("the strength lines", read)
    for line in ("password space: 25.43 bits",
                 "generator: 16.00 bits (one of 65,536 sequences)",
                 "most likely password: 16.00 bits", "verdict: poor",
                 "offline guessing: 2^16.00 guesses take under a second at 10^10 a second"):
        assert line in labels, (line, labels)
    assert any(n.startswith("Passwords are strong when") for n in labels), labels
    assert meter.name == "Strength:", meter.name
    assert fresh(meter.accessible).description == "poor", fresh(meter.accessible).description
    assert "Make it strong" in buttons and "OK" in buttons, sorted(buttons)

    # Tab goes from OK to "Make it strong", Space pushes it.
    p.tool("xdotool", "windowfocus", "--sync", window)
    p.key("Tab", "space")

    def strong():
        found = read()
        return found if found and "verdict: excellent" in found[0] else None

    labels, meter, buttons = ds.wait_for("the strong figures", strong)
    assert "password space: 101.72 bits" in labels, labels
    assert "offline guessing: 2^101.72 guesses take 1.3e+13 years at 10^10 a second" in labels
    assert fresh(meter.accessible).description == "excellent"
    assert not showing(pyatspi, buttons["Make it strong"]), "the way out stays offered"
    assert "Random=system" in p.ini_text(), p.ini_text()
    p.key("Return")
    ds.wait_for("the dialog to close",
                lambda: p.find_window("^Quorrel - Password strength$") is None)
    caption = p.tool("xdotool", "getwindowname", p.window).strip()
    assert caption.endswith(" - *"), caption

    # Save as keeps it.
    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.key("F6")
    save_as = ds.wait_for("Save as", lambda: p.find_window("^Quorrel - Save as$"))
    p.tool("xdotool", "windowfocus", "--sync", save_as)
    p.tool("xdotool", "type", "--delay", "40", "Strong")
    p.key("Return")
    ds.wait_for("the saved caption",
                lambda: p.tool("xdotool", "getwindowname", p.window).strip() ==
                "Quorrel - Strong")
    with open(p.path("PW000001.QRL"), "rb") as f:
        saved = f.read()
    # The length first; the 82 characters as validChars, the first text record.
    assert len(saved) == 1792 and saved[:2] == b"16", saved[:16]
    assert saved[256:512].split(b"\0")[0] == STRONG_TEXT.encode(), saved[256:512]

    # The check item "Open the last profile at start", by its mnemonic.
    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.opening(lambda: p.key("Menu"))
    p.key("t")
    # Two keys, written one after the other.
    ds.wait_for("OpenAtStart=last and LastProfile", lambda: "OpenAtStart=last" in p.ini_text()
                and "LastProfile=PW000001.QRL" in p.ini_text())

    # The next start opens it, and draws its passwords.
    p.close(keep=True)
    p = ds.Program(desktop.display, extra_env=READER_ENV, again=p)
    ds.wait_for("the opened caption",
                lambda: p.tool("xdotool", "getwindowname", p.window).strip() ==
                "Quorrel - Strong")
    passwords = copy_all(p).split("\n")
    assert len(passwords) == 8, passwords
    assert all(len(w) == 16 and set(w) <= STRONG for w in passwords), passwords
    window, read = strength_dialog(pyatspi, p)
    labels = ds.wait_for("the strength lines", read)[0]
    assert "verdict: excellent" in labels, labels
    p.key("Return")

    # With its entry gone from the index, the start is the original one, and no box shows.
    with open(p.path("PWINDEX.INS"), "wb"):
        pass
    p.close(keep=True)
    p = ds.Program(desktop.display, extra_env=READER_ENV, again=p)
    caption = p.tool("xdotool", "getwindowname", p.window).strip()
    assert caption == "Quorrel -  (new password-profile) - *", caption
    ds.wait_for("the program's interfaces",
                lambda: any(n.getRole() == pyatspi.ROLE_LIST and n.name == "Passwords"
                            for n in everything(pyatspi, p.process.pid)), timeout=30)
    boxes = [n for n in everything(pyatspi, p.process.pid)
             if n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)]
    assert not boxes, [n.name for n in boxes]
    assert p.visible_windows() == {p.window}, p.visible_windows()
    return p


if __name__ == "__main__":
    ds.run_journey(main)
