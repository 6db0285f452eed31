"""A screen reader's view of the real program through AT-SPI (run inside its own D-Bus session,
dbus-run-session): the panel is a list of eight items named by the passwords, the three picture
buttons are push buttons named "Help", "Password options" and "New passwords", and the reader's
action on "New passwords" draws a new batch, whose passwords the list then names; in the
password options every field is named by its label, each check box is described by the label
on its row, radio buttons are radio buttons read with their "&", and the groups carry their
titles; the main window is a frame, the options and a message box are dialogs; the marked line
is the selected item."""


import desktop_session as ds


def main():
    ds.with_reader(journey, "reader journey")


fresh = ds.fresh


def application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, found, depth=0):
    if node is None or depth > 12:
        return
    try:
        role, name, count = node.getRole(), node.name, fresh(node).childCount
    except Exception:
        return  # an object that went away while we looked (a window closing)
    found.append(Node(node, role, name))
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, found, depth + 1)


class Node:
    """An interface with the role and name it had when the tree was walked."""

    def __init__(self, accessible, role, name):
        self.accessible, self.role, self.name = accessible, role, name

    def getRole(self):
        return self.role

    def queryAction(self):
        return self.accessible.queryAction()


def everything(pyatspi, pid):
    app = application(pyatspi, pid)
    found = []
    walk(app, found)
    return found


def journey(p):
    import pyatspi

    nodes = ds.wait_for("the program's interfaces",
                        lambda: [n for n in everything(pyatspi, p.process.pid)
                                 if n.getRole() == pyatspi.ROLE_LIST and n.name == "Passwords"]
                        or None, timeout=30, step=0.05)
    panel = nodes[0].accessible

    def passwords():
        fresh(panel)
        items = [fresh(panel.getChildAtIndex(i)) for i in range(panel.childCount)]
        assert all(i.getRole() == pyatspi.ROLE_LIST_ITEM for i in items)
        return [i.name for i in items]

    first = passwords()
    assert len(first) == 8 and all(len(n) == 7 for n in first), first

    buttons = {n.name: n for n in everything(pyatspi, p.process.pid)
               if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for name in ("Help", "Password options", "New passwords"):
        assert name in buttons, sorted(buttons)

    # The reader presses "New passwords": a new batch, and the items are named by it.
    action = buttons["New passwords"].queryAction()
    assert action.nActions >= 1 and action.getName(0).lower() == "press", action.getName(0)
    action.doAction(0)
    second = ds.wait_for("new passwords", lambda: passwords() if passwords() != first else None)
    assert len(second) == 8 and all(len(n) == 7 for n in second), second

    # The reader opens the password options: every field is named by its label, the radio
    # buttons are radio buttons and the groups carry their titles. "Not OK" closes it.
    buttons["Password options"].queryAction().doAction(0)

    def options_dialog():
        nodes = everything(pyatspi, p.process.pid)
        return nodes if any(n.getRole() == pyatspi.ROLE_TEXT and n.name == "Password Length:"
                            for n in nodes) else None

    nodes = ds.wait_for("the password options", options_dialog)
    seen = {(n.getRole(), n.name) for n in nodes}
    for role, name in [(pyatspi.ROLE_TEXT, "Valid characters, if not Password Mask:"),
                       (pyatspi.ROLE_TEXT, "Password Mask:"),
                       (pyatspi.ROLE_TEXT, "Consonants:"),
                       (pyatspi.ROLE_TEXT, "Other char.:"),
                       (pyatspi.ROLE_RADIO_BUTTON, "Optional"),
                       (pyatspi.ROLE_RADIO_BUTTON, "Use Password Mask"),
                       (pyatspi.ROLE_CHECK_BOX, "Unique, if checked.")]:
        assert (role, name) in seen, (role, name)
    groups = {n.name for n in nodes if n.name.startswith("Way to create")}
    assert groups == {"Way to create password"}, groups

    # Each check box is read with the label on its row; "&&" is read as one "&".
    described = {n.name: fresh(n.accessible).description for n in nodes
                 if n.getRole() == pyatspi.ROLE_CHECK_BOX}
    assert described.get("Seperate, if checked.") == \
        "Seperate betw. cap. and small letters:", described
    assert described.get("Unique, if checked.") == "Only unique char. in one password:", described
    for name in ("Random char. & Random lengths", "Random char. & Fixed lengths"):
        assert (pyatspi.ROLE_RADIO_BUTTON, name) in seen, name

    # The main window is a frame; the options are a dialog.
    def windows():
        app = fresh(application(pyatspi, p.process.pid))
        found = []
        for i in range(app.childCount):
            try:
                w = app.getChildAtIndex(i)
                found.append((w.getRole(), w.name))
            except Exception:
                continue
        return found

    tops = ds.wait_for("the dialog's window",
                       lambda: windows() if any(r == pyatspi.ROLE_DIALOG and
                                                n == "Quorrel - Password options"
                                                for r, n in windows()) else None)
    assert any(r == pyatspi.ROLE_FRAME and n.startswith("Quorrel") for r, n in tops), tops

    # A length of 30 is refused in a message box, which is a dialog too.
    options = p.find_window("^Quorrel - Password options$")
    p.tool("xdotool", "windowfocus", "--sync", options)
    p.key("3", "0")  # over the offered length, which the dialog selects
    length = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and
              n.name == "Password Length:"][0].accessible

    def length_text():
        text = fresh(length).queryText()
        return text.getText(0, text.characterCount)

    # The keys go through the X server, the press of OK through the bus: the field first.
    ds.wait_for("the length typed", lambda: length_text() == "30")
    ok = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK"]
    ok[0].queryAction().doAction(0)
    dialogs = ds.wait_for("the message box",
                          lambda: [r for r, n in windows() if r == pyatspi.ROLE_DIALOG]
                          if len([r for r, n in windows() if r == pyatspi.ROLE_DIALOG]) >= 2
                          else None)
    assert all(r == pyatspi.ROLE_DIALOG for r in dialogs), dialogs
    others = [(r, n) for r, n in windows() if r not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)]
    assert not others, others
    p.key("Return")
    ds.wait_for("the message box to close",
                lambda: len([r for r, n in windows() if r == pyatspi.ROLE_DIALOG]) == 1)

    not_ok = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Not OK"]
    assert not_ok, "no Not OK button"
    not_ok[0].queryAction().doAction(0)
    ds.wait_for("the options to close", lambda: options_dialog() is None)

    # The marked line is the selected item.
    p.tool("xdotool", "windowfocus", "--sync", p.window)
    p.click_line(4)

    def selected():
        fresh(panel)
        return [i for i in range(panel.childCount)
                if fresh(panel.getChildAtIndex(i)).getState().contains(pyatspi.STATE_SELECTED)]

    ds.wait_for("the marked line to be selected", lambda: selected() == [4])

    # They are the passwords shown: Copy all passwords puts the same eight lines on the clipboard.
    p.opening(lambda: p.key("Menu"))
    p.key("a")
    copied = ds.wait_for("the copy", lambda: p.selection("clipboard"), timeout=10)
    assert copied.split("\n") == second, (copied, second)


if __name__ == "__main__":
    ds.run_journey(main)
