"""A screen reader reads the panel of the real program through AT-SPI (inside its own D-Bus
session) for twenty batches, pressing "New passwords" after each; then the program's memory is
read (/proc/PID/mem, as root: the program makes itself undumpable) and none of the earlier
batches' passwords may be found in it, as 1252 bytes, UTF-8 or UTF-16: only the batch shown.
What the reader's own process and the buses keep is beyond the program."""

import os
import re
import sys

import desktop_session as ds

BATCHES = 20


def main():
    if os.geteuid() != 0:
        print("only root can read the memory of a program that is not dumpable")
        sys.exit(ds.SKIP)
    desktop = ds.ReaderDesktop()
    program = None
    try:
        program = ds.Program(desktop.display, extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                                          "QT_ACCESSIBILITY": "1"})
        journey(program)
    finally:
        if program:
            program.close()
        desktop.close()
    print("reader memory journey: all steps passed")


def fresh(node):
    try:
        node.clearCache()
    except Exception:
        pass
    return node


def find(pyatspi, pid, role, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        found = []
        walk(app, role, name, found)
        return found[0] if found else None
    return None


def walk(node, role, name, found, depth=0):
    if node is None or depth > 12 or found:
        return
    try:
        if node.getRole() == role and node.name == name:
            found.append(node)
            return
        count = fresh(node).childCount
    except Exception:
        return
    for i in range(count):
        try:
            walk(node.getChildAtIndex(i), role, name, found, depth + 1)
        except Exception:
            continue


def forms(password):
    """The password as the program may hold it: 1252 bytes, UTF-8, UTF-16."""
    return {password.encode("cp1252"), password.encode("utf-8"), password.encode("utf-16-le")}


def leftovers(pid, patterns):
    """Where in the program's writable memory any of the patterns lies: (region, pattern)."""
    found = []
    search = re.compile(b"|".join(re.escape(p) for p in sorted(patterns, key=len, reverse=True)))
    with open("/proc/%d/maps" % pid) as maps, open("/proc/%d/mem" % pid, "rb", 0) as mem:
        for line in maps:
            fields = line.split()
            if len(fields) < 2 or not fields[1].startswith("rw"):
                continue
            start, end = (int(x, 16) for x in fields[0].split("-"))
            name = fields[5] if len(fields) > 5 else "anonymous"
            try:
                mem.seek(start)
                data = mem.read(end - start)
            except (OSError, ValueError):
                continue
            found.extend((name, m.group(0)) for m in search.finditer(data))
    return found


def journey(p):
    import pyatspi

    pid = p.process.pid
    panel = ds.wait_for("the panel", lambda: find(pyatspi, pid, pyatspi.ROLE_LIST, "Passwords"),
                        timeout=30, step=0.05)
    button = find(pyatspi, pid, pyatspi.ROLE_PUSH_BUTTON, "New passwords")
    assert button is not None, "no New passwords button"
    press = button.queryAction()

    def passwords():
        fresh(panel)
        return [fresh(panel.getChildAtIndex(i)).name for i in range(panel.childCount)]

    earlier = []
    shown = passwords()
    for _ in range(BATCHES):
        earlier.extend(shown)
        before = shown
        press.doAction(0)
        shown = ds.wait_for("new passwords",
                            lambda: (lambda now: now if now != before else None)(passwords()))
    assert len(shown) == 8 and all(len(n) == 7 for n in shown), shown
    patterns = set()
    for password in earlier:
        if not any(password in now for now in shown):
            patterns |= forms(password)
    found = leftovers(pid, patterns)
    assert not found, "%d earlier passwords found in the program's memory, in %s" % (
        len(found), ", ".join(sorted({region for region, _ in found})))


if __name__ == "__main__":
    ds.run_journey(main)
