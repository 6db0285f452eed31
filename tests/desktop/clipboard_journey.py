"""A user marks and copies passwords on a real X server and another program reads the
clipboard with xclip: Ctrl+C, Ctrl+Insert, a double click and "Copy all passwords"; nothing on
the primary selection; the clipboard manager's hint; the clipboard emptied after
ClipboardSeconds, unless another program has taken it meanwhile; Exit. The three run at the
same time, each on an X server of its own."""

import re
import subprocess
import threading
import time

import desktop_session as ds

SECONDS = 2
# The default profile: consonant, vowel, consonant, vowel, consonant, other, digit.
PASSWORD = re.compile(r"^[A-Z]{5}.[0-9]$")


def main():
    # Three programs on X servers of their own, each with its clipboard, go through their
    # steps at the same time: the first copies and waits for its clipboard to be emptied, the
    # second waits for a clearing that must leave another program's text alone, the third
    # copies and exits.
    ds.need("Xvfb", "xdotool", "xclip")
    failures = []
    threads = [threading.Thread(target=on_own_display, args=(steps, seconds, failures))
               for steps, seconds in ((copies_and_clearing, SECONDS),
                                      (another_programs_text, SECONDS), (exit_clears, None))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if failures:
        raise failures[0]
    print("clipboard journey: all steps passed")


def on_own_display(steps, seconds, failures):
    """Runs steps(program) with ClipboardSeconds set to seconds (None: the default, 30)."""
    display = None
    program = None
    try:
        display = ds.Display()
        ini = "" if seconds is None else "[Quorrel]\nClipboardSeconds=%d\n" % seconds
        program = ds.Program(display, ini)
        steps(program, seconds)
    except Exception as e:  # raised again by the main thread
        failures.append(e)
    finally:
        if program:
            program.close()
        if display:
            display.close()


def clipboard_becomes(program, wanted):
    return ds.wait_for("the clipboard to hold %r" % wanted,
                       lambda: program.selection("clipboard") == wanted, timeout=20)


def copy_all(p):
    """Copy all from the context menu of the panel: a right click, then its mnemonic."""
    p.opening(lambda: p.click_line(0, button=3))
    p.key("a")
    text = ds.wait_for("the eight passwords", lambda: p.selection("clipboard"), timeout=10)
    lines = text.split("\n")
    assert len(lines) == 8, lines
    assert all(PASSWORD.match(l) for l in lines), lines
    return lines


def copies_and_clearing(p, seconds):
    lines = copy_all(p)

    # Ctrl+C copies the marked line; Down moves the mark; Ctrl+Insert copies too.
    p.click_line(2)
    p.key("ctrl+c")
    clipboard_becomes(p, lines[2])
    p.key("Down", "ctrl+Insert")
    clipboard_becomes(p, lines[3])
    # A double click copies its line at once.
    p.click_line(5, repeat=2)
    clipboard_becomes(p, lines[5])
    copied = time.monotonic()

    # Only the clipboard: the primary selection stays empty. The hint is offered.
    assert p.selection("primary") in (None, ""), p.selection("primary")
    targets = p.selection("clipboard", "TARGETS").split()
    assert "x-kde-passwordManagerHint" in targets, targets
    assert p.selection("clipboard", "x-kde-passwordManagerHint") == "secret"

    # ClipboardSeconds later the clipboard is empty again.
    ds.wait_for("the clipboard to be cleared", lambda: p.selection("clipboard") in (None, ""),
                timeout=seconds + 20)
    waited = time.monotonic() - copied
    assert waited >= seconds - 1, "cleared after %.1f s" % waited


def exit_clears(p, _):
    # Exit from the File menu, leaving the new profile unsaved: the program ends with code 0 and
    # leaves the clipboard empty, 30 seconds before the copy's time is up.
    lines = copy_all(p)
    p.click_line(4)
    p.key("ctrl+c")
    clipboard_becomes(p, lines[4])
    p.opening(lambda: p.tool("xdotool", "mousemove", "--window", p.window, "15",
                             str(p.menu_bar // 2), "click", "1"))
    box = p.opening(lambda: p.key("e"))
    assert p.tool("xdotool", "getwindowname", box).strip() == "TARVELIN v.3.1"
    p.tool("xdotool", "windowfocus", "--sync", box)
    p.key("n")
    code = p.process.wait(timeout=20)
    assert code == 0, code
    assert p.selection("clipboard") in (None, "")


def another_programs_text(p, seconds):
    # A text another program put there after a copy stays when the copy's time is up.
    p.click_line(1)
    p.key("ctrl+c")
    line = ds.wait_for("the copied line", lambda: p.selection("clipboard"), timeout=10)
    assert PASSWORD.match(line), line
    copied = time.monotonic()
    other = subprocess.Popen(["xclip", "-i", "-selection", "clipboard", "-quiet"],
                             env=p.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, text=True)
    other.stdin.write("another program's text")
    other.stdin.close()
    try:
        clipboard_becomes(p, "another program's text")
        # The program's clearing came due `seconds` after its copy, before it was seen here.
        time.sleep(max(0.0, copied + seconds + 0.5 - time.monotonic()))
        assert p.selection("clipboard") == "another program's text"
    finally:
        other.terminate()
        other.wait(timeout=10)


if __name__ == "__main__":
    ds.run_journey(main)
