"""The real program on a real X server (Xvfb) for the desktop journeys: a private X display,
runtime directory and program directory, the tools a user's desktop offers (xdotool, xclip),
and the geometry of the main window."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's code for a skipped test (SKIP_RETURN_CODE)
FIRST_LINE_TOP, LINE_STEP = 66, 15


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("missing tools: " + " ".join(missing))
        sys.exit(SKIP)


def wait_for(what, check, timeout=20.0, step=0.1):
    """Polls check() until it returns something true; fails the journey after timeout."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


class Display:
    """An Xvfb server on a free display number. It never resets: by default an X server starts
    afresh whenever its last client has gone, and a poll with xdotool before the program has
    connected would make the program's connection fail while it does."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class Program:
    """tarvelin in a fresh program directory with the given TARVELIN.INI, or, with `again`, in
    the directory of a program closed with keep=True."""

    def __init__(self, display, ini="", extra_env=None, again=None):
        self.display = display
        if again is None:
            self.home = tempfile.mkdtemp(prefix="quorrel-desktop-")
            self.runtime = os.path.join(self.home, "runtime")
            os.mkdir(self.runtime, 0o700)
            self.directory = os.path.join(self.home, "program")
            os.mkdir(self.directory)
        else:
            self.home, self.runtime, self.directory = again.home, again.runtime, again.directory
        if ini:
            with open(os.path.join(self.directory, "TARVELIN.INI"), "w") as f:
                f.write(ini)
        env = dict(os.environ)
        env.update({"DISPLAY": display.name, "XDG_RUNTIME_DIR": self.runtime,
                    "QT_QPA_PLATFORM": "xcb", "HOME": self.home})
        env.update(extra_env or {})
        self.env = env
        program = os.path.join(os.environ["QUORREL_BIN_DIR"], "tarvelin")
        self.process = subprocess.Popen([program], cwd=self.directory, env=env)
        self.window = wait_for("the main window", lambda: self.find_window("^Quorrel"),
                               timeout=60)
        # Without a window manager the window takes the keyboard focus only when told.
        self.tool("xdotool", "windowfocus", "--sync", self.window)
        height = int(self.geometry()[1])
        self.menu_bar = height - 250  # the client area is 458 x 250 below the menu bar

    def find_window(self, title):
        out = self.tool("xdotool", "search", "--onlyvisible", "--name", title, check=False)
        return out.split()[0] if out.split() else None

    def visible_windows(self):
        out = self.tool("xdotool", "search", "--onlyvisible", "--class", ".", check=False)
        return set(out.split())

    def opening(self, action):
        """Does action() and waits until a window of the program more is on the screen (a
        menu, a message box); returns it."""
        before = self.visible_windows()
        action()
        return sorted(wait_for("a new window", lambda: self.visible_windows() - before))[0]

    def geometry(self):
        out = self.tool("xdotool", "getwindowgeometry", self.window)
        size = out.split("Geometry:")[1].split()[0]
        return size.split("x")

    def tool(self, *args, check=True, input_text=None):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                                input=input_text, timeout=30)
        if check and result.returncode != 0:
            raise AssertionError("%s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    # The user's hands, at client coordinates of the main window. The X server hands the
    # program its input in the order sent, so a step only waits for what it needs to see.
    def click(self, x, y, button=1, repeat=1):
        # The clicks of a double click 60 ms apart; after a single one nothing to wait for.
        self.tool("xdotool", "mousemove", "--window", self.window, str(x),
                  str(y + self.menu_bar), "click", "--repeat", str(repeat), "--delay",
                  "60" if repeat > 1 else "1", str(button))

    def click_line(self, line, button=1, repeat=1):
        self.click(300, FIRST_LINE_TOP + LINE_STEP * line + 7, button, repeat)

    def key(self, *keys):
        for k in keys:
            self.tool("xdotool", "key", "--delay", "40", k)

    # What another program reads.
    def selection(self, which, target=None):
        args = ["xclip", "-o", "-selection", which]
        if target:
            args += ["-t", target]
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def path(self, name):
        return os.path.join(self.directory, name)

    def ini_text(self):
        """TARVELIN.INI as it is now; empty until the program has written it."""
        try:
            with open(self.path("TARVELIN.INI"), encoding="latin-1") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def close(self, keep=False):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if not keep:
            shutil.rmtree(self.home, ignore_errors=True)


class ReaderDesktop:
    """Xvfb and an AT-SPI bus, for a journey run inside its own D-Bus session
    (dbus-run-session); skips the journey where they cannot be had."""

    def __init__(self):
        need("Xvfb", "xdotool", "xclip", "dbus-send", "/usr/libexec/at-spi-bus-launcher")
        if os.environ.get("DBUS_SESSION_BUS_ADDRESS", "disabled:") == "disabled:":
            print("run me inside dbus-run-session")
            sys.exit(SKIP)
        try:
            import pyatspi  # noqa: F401  (python3-pyatspi)
        except ImportError:
            print("python3-pyatspi is missing")
            sys.exit(SKIP)
        self.display = Display()
        os.environ["DISPLAY"] = self.display.name
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the accessibility bus", accessibility_bus_up, step=0.02)

    def close(self):
        self.bus.terminate()
        self.bus.wait(timeout=10)
        self.display.close()


def accessibility_bus_up():
    """Whether the session bus has the accessibility bus's launcher (org.a11y.Bus)."""
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        capture_output=True, text=True, timeout=10)
    return result.returncode == 0 and "boolean true" in result.stdout


def with_program(steps, ini=""):
    """Runs steps(program) with the program on an X server of its own, and ends both."""
    need("Xvfb", "xdotool", "xclip")
    display = Display()
    program = None
    try:
        program = Program(display, ini)
        steps(program)
    finally:
        if program:
            program.close()
        display.close()


def run_journey(main):
    """Runs a journey's main: a failed step prints FAILED and ends with 1."""
    try:
        main()
    except AssertionError as e:
        print("FAILED: %s" % e)
        sys.exit(1)
