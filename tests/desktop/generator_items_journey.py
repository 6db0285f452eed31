"""The panel's two check items on a real X server, by their mnemonics: leaving out the
look-alike characters and switching to the classic generator each draw a new batch at once and
write their key, and the passwords that another program reads with xclip hold no look-alike
while the first is on; the caption stays."""

import desktop_session as ds


def main():
    ds.with_program(check_items)
    print("generator items journey: all steps passed")


def copy_all(program):
    program.opening(lambda: program.click_line(0, button=3))
    before = program.selection("clipboard")
    program.key("a")
    return ds.wait_for("the eight passwords",
                       lambda: (lambda t: t if t and t != before else None)(
                           program.selection("clipboard")), timeout=10)


def check_items(p):
    # The check items by their mnemonics: "l" leaves the look-alike characters out and "r"
    # switches to the classic generator; each draws a new batch at once and writes its key.
    first = copy_all(p)
    p.opening(lambda: p.click_line(0, button=3))
    p.key("l")
    ds.wait_for("LookAlikes=leave-out", lambda: "LookAlikes=leave-out" in p.ini_text())
    filtered = copy_all(p)
    assert filtered != first, filtered
    # A batch of the default profile holds a look-alike (an O or I among its vowels, a 0 or 1
    # for its digit) unless all eight passwords miss them, a chance of about 1 in 9,000; three
    # batches without one leave the filter no room to have failed.
    for _ in range(3):
        assert not any(c in "0Oo1Il|" for c in filtered), filtered
        p.click(80, 120)  # the safe: a new batch
        filtered = copy_all(p)
    p.opening(lambda: p.click_line(0, button=3))
    p.key("r")
    ds.wait_for("Random=classic", lambda: "Random=classic" in p.ini_text())
    assert copy_all(p) != filtered
    assert p.tool("xdotool", "getwindowname", p.window).startswith("Quorrel -  (new")


if __name__ == "__main__":
    ds.run_journey(main)
