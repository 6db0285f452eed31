"""What tells the generator that draws, on a real X server and heard through AT-SPI (run
inside dbus-run-session): under the classic generator a tooltip over the password panel says
so and the Help box reads its original technical text; under the system's generator the panel
has no tooltip, while the picture buttons keep theirs, and the Help box says that the system's
random generator draws and where the classic one is."""

import desktop_session as ds
from reader_journey import everything, fresh

READER_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
CLASSIC_TIP = "Classic generator: one of 65,536 sequences. Right-click to change."
CLASSIC_HELP = ("Technical documentation\n\nTo reset the drawinglist the program calls 'srand' "
                "with 'GetTickCount()'. Characters in password draws by calling 'rand'.")
SYSTEM_HELP = ("Technical documentation\n\nCharacters in password are drawn from the system's "
               "random generator; the classic one is in the panel's menu.")


def main():
    desktop = ds.ReaderDesktop()
    program = None
    try:
        program = ds.Program(desktop.display, "[Quorrel]\nRandom=classic\n", READER_ENV)
        journey(program)
    finally:
        if program:
            program.close()
        desktop.close()
    print("generator texts journey: all steps passed")



def journey(p):
    import pyatspi

    ds.wait_for("the program's interfaces",
                lambda: any(n.getRole() == pyatspi.ROLE_LIST and n.name == "Passwords"
                            for n in everything(pyatspi, p.process.pid)), timeout=30)

    def tips():
        """The names of the tooltips on the screen now."""
        return {n.name for n in everything(pyatspi, p.process.pid)
                if n.getRole() == pyatspi.ROLE_TOOL_TIP and
                fresh(n.accessible).getState().contains(pyatspi.STATE_SHOWING)}

    def rest(x, y):
        # Two small moves: the toolkit waits for the pointer to rest after the last one.
        p.tool("xdotool", "mousemove", "--window", p.window, str(x), str(y + p.menu_bar))
        p.tool("xdotool", "mousemove", "--window", p.window, str(x + 2), str(y + 1 + p.menu_bar))

    def help_text():
        p.tool("xdotool", "windowfocus", "--sync", p.window)
        p.key("F1")
        text = ds.wait_for("the Help box's technical text",
                           lambda: next((n.name for n in everything(pyatspi, p.process.pid)
                                         if n.getRole() == pyatspi.ROLE_LABEL and
                                         n.name.startswith("Technical documentation")), None))
        p.key("Return")  # Exit Help
        ds.wait_for("Help to close", lambda: all(
            not n.name.startswith("Technical documentation")
            for n in everything(pyatspi, p.process.pid) if n.getRole() == pyatspi.ROLE_LABEL))
        return text

    # Under the classic generator the panel tells so.
    rest(300, 100)
    ds.wait_for("the panel's tooltip", lambda: CLASSIC_TIP in tips())
    rest(80, 120)  # the safe
    ds.wait_for("the safe's tooltip", lambda: "New passwords" in tips())
    assert help_text() == CLASSIC_HELP

    # The panel's check item switches to the system's generator.
    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.opening(lambda: p.key("Menu"))
    p.key("r")
    ds.wait_for("Random=system", lambda: "Random=system" in p.ini_text())
    rest(300, 100)
    # A tooltip would show within the toolkit's rest time; the safe's shows after as long.
    try:
        ds.wait_for("a tooltip over the panel", lambda: tips(), timeout=2.0)
        shown = tips()
    except AssertionError:
        shown = set()
    assert not shown, shown
    rest(80, 120)
    ds.wait_for("the safe's tooltip again", lambda: "New passwords" in tips())
    assert help_text() == SYSTEM_HELP


if __name__ == "__main__":
    ds.run_journey(main)
