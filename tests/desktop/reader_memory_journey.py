"""A screen reader reads the panel of the real program through AT-SPI (inside its own D-Bus
session) for twenty batches, pressing "New passwords" after each; then the program's memory is
read (/proc/PID/mem, as root: the program makes itself undumpable) and none of the earlier
batches' passwords may be found in it, as 1252 bytes, UTF-8 or UTF-16: only the batch shown.
The heaps of the toolkit's own threads (its D-Bus connection, its X connection's reader), where
the names it sends to the reader are made into messages, are told but not held against it:
the program cannot wipe them (docs/secrets.md). What the reader and the buses keep is beyond
the program."""

import os
import re
import sys

import desktop_session as ds

BATCHES = 20
# The heap of a thread other than the main one is an anonymous mapping at a multiple of 64 MiB.
THREAD_HEAP_ALIGNMENT = 64 << 20


def main():
    if os.geteuid() != 0:
        print("only root can read the memory of a program that is not dumpable")
        sys.exit(ds.SKIP)
    ds.with_reader(journey, "reader memory journey")


fresh = ds.fresh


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


def form_of(pattern):
    return "UTF-16" if b"\x00" in pattern else "1252 or UTF-8"


def sanitized(pid):
    """Whether the program runs under AddressSanitizer, whose allocator keeps freed blocks
    aside unwiped and whose shadow memory is terabytes large."""
    with open("/proc/%d/maps" % pid) as maps:
        return any("libasan" in line for line in maps)


def leftovers(pid, patterns):
    """Where in the program's writable memory any of the patterns lies, and where in the heaps
    of the toolkit's threads: two lists of (place, form)."""
    found, in_threads = [], []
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
            thread_heap = name == "anonymous" and start % THREAD_HEAP_ALIGNMENT == 0
            (in_threads if thread_heap else found).extend(
                ("%s %s+0x%x" % (name, fields[0], m.start()), form_of(m.group(0)))
                for m in search.finditer(data))
    return found, in_threads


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
    if sanitized(pid):
        print("the program runs under AddressSanitizer: its memory is not read")
        return
    patterns = set()
    for password in earlier:
        if not any(password in now for now in shown):
            patterns |= forms(password)
    found, in_threads = leftovers(pid, patterns)
    if in_threads:
        print("in the heaps of the toolkit's threads: %d earlier passwords (%s)" % (
            len(in_threads), "; ".join("%s as %s" % f for f in in_threads[:5])))
    assert not found, "%d earlier passwords found in the program's memory: %s" % (
        len(found), "; ".join("%s as %s" % f for f in found[:20]))


if __name__ == "__main__":
    ds.run_journey(main)
