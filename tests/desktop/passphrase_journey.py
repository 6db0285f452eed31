"""The passphrases dialog on a real X server by keyboard alone: Shift+F10 and the menu's
mnemonic open it, the arrows choose a line, Tab, the letters and Alt with them reach the
controls, another program reads the copy with xclip (clipboard only, the secret hint), the
number of words is changed and kept in TARVELIN.INI, and Esc closes it. With QUORREL_SCREENSHOT_DIR set (and
ImageMagick's import at hand), the dialog as the X server shows it is saved there."""

import os
import shutil
import re

import desktop_session as ds

WORDS = re.compile(r"^[a-z]+(-[a-z]+)+$")


def main():
    ds.with_program(journey)
    print("passphrase journey: all steps passed")


def copied(p, before):
    """The clipboard once it holds a passphrase other than before."""
    return ds.wait_for("a passphrase on the clipboard",
                       lambda: (lambda t: t if t and t != before and WORDS.match(t) else None)(
                           p.selection("clipboard")), timeout=10)


def journey(p):
    # The context menu by keyboard, and its item by its mnemonic.
    p.opening(lambda: p.key("shift+F10"))
    p.key("p")
    dialog = ds.wait_for("the passphrases dialog",
                         lambda: p.find_window("^Quorrel - Passphrases$"))
    p.tool("xdotool", "windowfocus", "--sync", dialog)
    # The focus is in the list, on its first line: Down twice, then Tab to the words, New and
    # Copy, and Copy's letter pushes it.
    p.key("Down", "Down", "Tab", "Tab", "c")
    third = copied(p, None)
    # Six words of the list joined by "-": at least five hyphens (four words hold one).
    assert third.count("-") >= 5, third
    assert p.selection("primary") in (None, ""), p.selection("primary")
    targets = p.selection("clipboard", "TARGETS").split()
    assert "x-kde-passwordManagerHint" in targets, targets
    assert p.selection("clipboard", "x-kde-passwordManagerHint") == "secret"
    # From the button, the list's letter goes back to the list; Up twice and Copy again: the
    # first line, another passphrase.
    p.key("p", "Up", "Up", "Tab", "Tab", "c")
    first = copied(p, third)
    # Alt and the words' letter goes to their field; 3 and Enter draws three-word passphrases
    # and keeps the number.
    p.key("alt+w", "3", "Return")
    ds.wait_for("PassphraseWords=3", lambda: "PassphraseWords=3" in p.ini_text())
    p.key("Tab", "Tab", "c")
    short = copied(p, first)
    assert 2 <= short.count("-") <= 5 and short.count("-") < first.count("-") + 1, short
    if os.environ.get("QUORREL_SCREENSHOT_DIR") and shutil.which("import"):
        folder = os.environ["QUORREL_SCREENSHOT_DIR"]
        os.makedirs(folder, exist_ok=True)
        p.tool("import", "-window", dialog, os.path.join(folder, "PASSPHRASES-x11.png"))
    # Esc closes the dialog; the main window is back.
    p.key("Escape")
    ds.wait_for("the dialog to close", lambda: not p.find_window("^Quorrel - Passphrases$"))
    assert p.find_window("^Quorrel -  \\(new")


if __name__ == "__main__":
    ds.run_journey(main)
