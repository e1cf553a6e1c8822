#!/usr/bin/env python3
"""Drives the real lumo-png window on a private Xvfb display as a person would.

Only real input events are sent (xdotool): click the drop area's button,
choose a folder of PNG files in the folder chooser, wait for the list, open
the settings and set the colour count, click Compress, wait until the batch
is done and close the batch dialog. Then a second `lumo-png FILE` hands FILE
to the open window over a private session bus; the one window compresses it
alone, and is closed. Afterwards the run folders are checked (each PNG a
palette PNG or a byte copy of its source) and so is everything outside them.
Screenshots go to the output folder.

Exit status 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool, import or dbus-daemon,
or Xvfb or the bus cannot start here).
"""

import argparse
import ctypes
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zlib

SKIP = 77
COLOURS = 16

# Places of the controls, measured on the window's first-start layout
# (420 x 600) and on the settings dialog, relative to their windows.
DROP_BUTTON = (210, 183)
SETTINGS_BUTTON_FROM_BOTTOM = (157, 28)
COMPRESS_BUTTON_FROM_BOTTOM = (228, 28)
# The dialog is as wide as its widest tab asks: the colour field is measured
# from its top right.
QUALITY_FIELD_FROM_TOP_RIGHT = (70, 297)
OK_BUTTON_FROM_BOTTOM_RIGHT = (129, 33)
# The menu button at the right end of the bar on top of the main window,
# measured from the window's top right.
MENU_BUTTON_FROM_TOP_RIGHT = (32, 20)
# The last button of the batch dialog's bottom row (Stop while the batch
# runs, Close when it is done), measured from the dialog's bottom right.
LAST_BATCH_BUTTON_FROM_BOTTOM_RIGHT = (40, 28)


class Failure(Exception):
    pass


class Unavailable(Exception):
    """The machine cannot give the test its display or bus: a skip, not a failure."""


def last_line(path):
    with open(path, errors="replace") as f:
        lines = [line.strip() for line in f if line.strip()]
    return lines[-1] if lines else "no message"


# ---------------------------------------------------------------- fixtures

def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))


def noise(seed):
    state = [seed * 2654435761 % 2**32 + 1]

    def pixel(_x, _y):
        state[0] = (state[0] * 1664525 + 1013904223) % 2**32
        v = state[0] >> 8
        return (v >> 16 & 255, v >> 8 & 255, v & 255)
    return pixel


def make_fixtures(folder):
    """PNG files that shrink (noise), one that may be kept (a single pixel),
    one in a sub-folder with an upper-case suffix, and a text file."""
    write_png(os.path.join(folder, "noise.png"), 160, 120, noise(1))
    write_png(os.path.join(folder, "gradient.png"), 200, 100, lambda x, y: (x, y * 2, (x + y) % 256))
    write_png(os.path.join(folder, "dot.png"), 1, 1, lambda x, y: (10, 200, 30))
    write_png(os.path.join(folder, "sub", "deep.PNG"), 90, 90, noise(2))
    with open(os.path.join(folder, "notes.txt"), "w") as f:
        f.write("not converted\n")


def snapshot(root):
    """Every file below root with the digest of its content."""
    files = {}
    for folder, _dirs, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    files[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return files


# ------------------------------------------------------------ PNG checking

def png_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("no PNG signature")
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise Failure("bad CRC in chunk %r" % kind)
        yield kind, body
        pos += 12 + length


def palette_colours(path):
    """Number of palette entries of a valid palette PNG, None when the file is
    a valid PNG of another kind."""
    with open(path, "rb") as f:
        chunks = list(png_chunks(f.read()))
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise Failure("IHDR or IEND missing")
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[0][1][:10])
    pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    bits = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type] * depth
    if len(pixels) != height * (1 + (width * bits + 7) // 8):
        raise Failure("image data of the wrong size")
    if colour_type != 3:
        return None
    palette = [body for kind, body in chunks if kind == b"PLTE"]
    if len(palette) != 1 or len(palette[0]) % 3 or len(palette[0]) // 3 > 1 << depth:
        raise Failure("no valid palette")
    return len(palette[0]) // 3


# ------------------------------------------------------------------ the X side

class Display:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        read_end, write_end = os.pipe()
        log = os.path.join(out_dir, "xvfb.log")
        with open(log, "w") as errors:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=errors)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            byte = os.read(read_end, 1)
            if not byte:
                self.server.wait()
                raise Unavailable("Xvfb cannot start here: %s" % last_line(log))
            number += byte
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.shots = 0

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    def run(self, *args):
        return subprocess.run(args, env=self.env(), check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout.decode()

    def xdotool(self, *args):
        return self.run("xdotool", *[str(a) for a in args])

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", int(x), int(y))
        self.xdotool("click", 1)

    def visible_windows_of(self, pid):
        """Ids of the visible windows of a process."""
        try:
            ids = self.xdotool("search", "--onlyvisible", "--pid", pid).split()
        except subprocess.CalledProcessError:
            return []
        return [wid for wid in ids if min(self.windows_geometry(wid)[3:]) > 1]

    def windows_geometry(self, wid):
        geometry = self.xdotool("getwindowgeometry", "--shell", wid)
        values = dict(line.split("=", 1) for line in geometry.split())
        return (int(wid), int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))

    def windows(self, title):
        """(id, x, y, width, height) of the visible windows with exactly this title."""
        try:
            ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title).split()
        except subprocess.CalledProcessError:
            return []
        found = []
        for wid in ids:
            w = self.windows_geometry(wid)
            if w[3] > 1 and w[4] > 1:
                found.append(w)
        return found

    def wait_window(self, title, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            found = self.windows(title)
            if found:
                time.sleep(0.5)
                return found[0]
            time.sleep(0.2)
        self.screenshot("missing-window")
        raise Failure("no window titled %r appeared" % title)

    def wait_gone(self, title, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if not self.windows(title):
                return
            time.sleep(0.2)
        self.screenshot("window-still-there")
        raise Failure("the window %r did not close" % title)

    def pixels(self, x, y, width, height):
        """Raw RGB bytes of a screen rectangle."""
        return subprocess.run(
            ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
             "-depth", "8", "rgb:-"], env=self.env(), check=True, stdout=subprocess.PIPE).stdout

    def screenshot(self, name):
        self.shots += 1
        path = os.path.join(self.out_dir, "%02d-%s.png" % (self.shots, name))
        subprocess.run(["import", "-window", "root", path], env=self.env(), check=False)
        return path

    def close_window(self, window_id):
        """Asks the window to close, as a window manager does for its close button."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        display = x11.XOpenDisplay(self.name.encode())
        if not display:
            raise Failure("cannot open the display to close the window")
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window_id
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def stop(self):
        self.server.terminate()
        self.server.wait()


def mostly_green(rgb):
    pixels = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    green = [p for p in pixels if p[1] > 150 and p[0] < 80 and p[2] < 80]
    return len(green) * 2 > len(pixels)


def mostly_magenta(rgb):
    pixels = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    magenta = [p for p in pixels if p[0] > 50 and p[2] > 50 and p[1] < p[0] // 3]
    return len(magenta) * 2 > len(pixels)


def wait_until(condition, timeout, what):
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return
        time.sleep(0.25)
    raise Failure("timed out waiting for " + what)


class SessionBus:
    """A private session bus that activates nothing, so no file manager answers."""

    CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

    def __init__(self, folder):
        config = os.path.join(folder, "bus.conf")
        with open(config, "w") as f:
            f.write(self.CONFIG)
        log = os.path.join(folder, "bus.log")
        with open(log, "w") as errors:
            self.daemon = subprocess.Popen(["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
                                           stdout=subprocess.PIPE, stderr=errors)
        self.address = self.daemon.stdout.readline().decode().strip()
        if not self.address:
            self.daemon.wait()
            raise Unavailable("dbus-daemon cannot start a private bus here: %s" % last_line(log))

    def stop(self):
        self.daemon.terminate()
        self.daemon.wait()


# ------------------------------------------------------------------ the scenario

def compress_and_close(display, compress, opened, runs):
    """Clicks Compress, waits for the run's end and closes the batch dialog."""
    display.click(*compress)
    _bid, bx, by, bw, bh = display.wait_window("lumo PNG Batch Process")
    display.screenshot("batch-started")
    # After DONE the window asks the desktop to show the run folder; the
    # stand-in opener of this test notes that down.
    wait_until(lambda: os.path.exists(opened) and len(open(opened).readlines()) == runs, 120,
               "the end of the batch")
    time.sleep(1)
    display.screenshot("done")
    last = (bx + bw - LAST_BATCH_BUTTON_FROM_BOTTOM_RIGHT[0], by + bh - LAST_BATCH_BUTTON_FROM_BOTTOM_RIGHT[1])
    if mostly_magenta(display.pixels(last[0] - 10, last[1] - 8, 20, 16)):
        raise Failure("the Stop button is still shown after the batch")
    display.click(*last)
    display.wait_gone("lumo PNG Batch Process")
    display.screenshot("dialog-closed")


def second_launch(display, app, command, env, single):
    """`lumo-png FILE` while the window is open: the launch ends at once and
    the one window takes FILE as a drop."""
    try:
        status = subprocess.run(command + [single], env=env, cwd=env["HOME"], timeout=20,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    except subprocess.TimeoutExpired:
        raise Failure("the second launch did not end")
    if status != 0:
        raise Failure("the second launch ended with status %d" % status)
    # The search runs in a dialog of its own; afterwards the window is alone again.
    time.sleep(1.5)
    wait_until(lambda: len(display.visible_windows_of(app.pid)) == 1, 20, "the search to end")
    if len(display.windows("lumo PNG")) != 1:
        raise Failure("%d windows titled lumo PNG" % len(display.windows("lumo PNG")))
    display.screenshot("second-launch")


def drive(display, app, pictures, opened, launch_second):
    """The person's part, from the first window to its closing."""
    _wid, wx, wy, ww, wh = main = display.wait_window("lumo PNG")
    if (ww, wh) != (420, 600):
        raise Failure("the window opened at %dx%d, not 420x600" % (ww, wh))
    display.screenshot("start")

    display.click(wx + DROP_BUTTON[0], wy + DROP_BUTTON[1])
    display.wait_window("Open folder")
    display.screenshot("folder-chooser")
    display.xdotool("type", "--delay", 15, pictures)
    display.xdotool("key", "Return")
    display.wait_gone("Open folder")

    compress = (wx + COMPRESS_BUTTON_FROM_BOTTOM[0], wy + wh - COMPRESS_BUTTON_FROM_BOTTOM[1])
    # Compress turns green once the list has rows.
    wait_until(lambda: mostly_green(display.pixels(compress[0] - 20, compress[1] - 8, 40, 16)), 30, "the list")
    display.screenshot("list")

    display.click(wx + SETTINGS_BUTTON_FROM_BOTTOM[0], wy + wh - SETTINGS_BUTTON_FROM_BOTTOM[1])
    _sid, sx, sy, sw, sh = display.wait_window("lumo PNG Settings")
    display.click(sx + sw - QUALITY_FIELD_FROM_TOP_RIGHT[0], sy + QUALITY_FIELD_FROM_TOP_RIGHT[1])
    display.xdotool("key", "ctrl+a")
    display.xdotool("type", str(COLOURS))
    display.screenshot("settings")
    display.click(sx + sw - OK_BUTTON_FROM_BOTTOM_RIGHT[0], sy + sh - OK_BUTTON_FROM_BOTTOM_RIGHT[1])
    display.wait_gone("lumo PNG Settings")

    compress_and_close(display, compress, opened, 1)
    check_report(display, wx + ww - MENU_BUTTON_FROM_TOP_RIGHT[0], wy + MENU_BUTTON_FROM_TOP_RIGHT[1])
    launch_second()
    # The list now holds FILE alone: its batch writes FILE and nothing else.
    compress_and_close(display, compress, opened, 2)

    title = display.xdotool("getwindowname", main[0]).strip()
    if title != "lumo PNG":
        raise Failure("window title %r" % title)
    display.close_window(main[0])
    try:
        status = app.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("closing the window did not end the process")
    if status != 0:
        raise Failure("the process ended with status %d" % status)


def check_report(display, menu_x, menu_y):
    """Last batch report from the menu: the first row in natural order of
    names opens in the compare view with Enter; Esc closes both windows."""
    display.click(menu_x, menu_y)
    time.sleep(0.5)
    display.xdotool("key", "Down")
    display.xdotool("key", "Return")
    display.wait_window("Batch report")
    display.screenshot("report")
    display.xdotool("key", "Return")
    display.wait_window("Compare: deep.PNG")
    display.screenshot("compare")
    display.xdotool("key", "Escape")
    display.wait_gone("Compare: deep.PNG")
    display.xdotool("key", "Escape")
    display.wait_gone("Batch report")


def run_folders(destination):
    runs = sorted(d for d in os.listdir(destination) if os.path.isdir(os.path.join(destination, d)))
    if len(runs) != 2:
        raise Failure("expected two run folders, found %r" % runs)
    return [os.path.join(destination, run) for run in runs]


def results_in(run):
    """What a run folder holds besides the marker every run folder carries."""
    written = snapshot(run)
    written.pop(".lumo-png-run", None)
    return written


def check_second_run(run):
    written = results_in(run)
    if list(written) != ["single.png"] or palette_colours(os.path.join(run, "single.png")) is None:
        raise Failure("the second run folder holds %r, not the handed over file alone" % sorted(written))


def check_run_folder(run, before_pictures):
    written = results_in(run)
    expected = {"pictures/noise.png", "pictures/gradient.png", "pictures/dot.png", "pictures/sub/deep.png"}
    # A source kept in place of a larger result keeps its own name (deep.PNG).
    if {path.lower() for path in written} != expected or len(written) != len(expected):
        raise Failure("run folder holds %r" % sorted(written))
    sources = {path.lower(): digest for path, digest in before_pictures.items()}
    for relative, digest in written.items():
        colours = palette_colours(os.path.join(run, relative))
        if colours is None:
            if digest != sources[os.path.relpath(relative, "pictures").lower()]:
                raise Failure("%s is neither a palette PNG nor a copy of its source" % relative)
        elif colours > COLOURS:
            raise Failure("%s has %d palette colours, more than %d" % (relative, colours, COLOURS))


def check_nothing_else_touched(home, before_home, runs):
    after = snapshot(home)
    # The application's own settings and folders, and the folder chooser's state.
    allowed = tuple(os.path.relpath(run, home) + os.sep for run in runs) + (
        ".config/Tarvell/", ".config/QtProject.conf", ".cache/", "opened.txt")
    for path in sorted(set(before_home) | set(after)):
        if before_home.get(path) != after.get(path) and not path.startswith(allowed):
            raise Failure("%s was touched outside the run folder" % path)
    with open(os.path.join(home, ".config", "Tarvell", "lumo PNG.conf")) as f:
        if "KeyQuality=%d" % COLOURS not in f.read().split():
            raise Failure("the settings dialog did not store the colour count")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the lumo-png executable")
    parser.add_argument("--out", required=True, help="folder for the screenshots")
    args = parser.parse_args()

    for tool in ("Xvfb", "xdotool", "import", "dbus-daemon"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed" % tool)
            return SKIP

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    home = tempfile.mkdtemp(prefix="lumo-e2e-")
    bus_folder = tempfile.mkdtemp(prefix="lumo-e2e-bus-")
    display = None
    bus = None
    app = None
    try:
        pictures = os.path.join(home, "input", "pictures")
        make_fixtures(pictures)
        single = os.path.join(home, "input", "extra", "single.png")
        write_png(single, 120, 80, noise(3))
        # No sound; the file manager is a stand-in that notes what it was asked to show.
        os.makedirs(os.path.join(home, ".config", "Tarvell"))
        with open(os.path.join(home, ".config", "Tarvell", "lumo PNG.conf"), "w") as f:
            # Noise in a few colours looks different from its source: written all the same.
            f.write("[lumo%20PNG]\nKeyPlaySoundAfter=false\nKeyIfDifferent=write\n")
        tools = os.path.join(home, "bin")
        opened = os.path.join(home, "opened.txt")
        os.makedirs(tools)
        with open(os.path.join(tools, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % opened)
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        before_home = snapshot(home)
        before_pictures = snapshot(pictures)

        display = Display(args.out)
        env = display.env()
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="xcb")
        env["PATH"] = tools + os.pathsep + env.get("PATH", "")
        # No file manager on the private bus: the reveal falls back to the opener at once.
        bus = SessionBus(bus_folder)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        for name in ("XDG_PICTURES_DIR", "SESSION_MANAGER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"):
            env.pop(name, None)
        command = [os.path.abspath(args.app)]
        app = subprocess.Popen(command, env=env, cwd=home)

        drive(display, app, pictures, opened, lambda: second_launch(display, app, command, env, single))
        if not os.path.isdir(os.path.join(home, "lumo PNG")):
            raise Failure("the work folder ~/lumo PNG was not created at start-up")
        destination = os.path.join(home, "Pictures", "Tarvell", "lumo PNG")
        runs = run_folders(destination)
        check_run_folder(runs[0], before_pictures)
        check_second_run(runs[1])
        if snapshot(pictures) != before_pictures:
            raise Failure("the source files changed")
        check_nothing_else_touched(home, before_home, runs)
        with open(opened) as f:
            if destination not in urllib.parse.unquote(f.read()):
                raise Failure("the file manager was not asked for the run folder")
        print("PASS: run folders %s checked; screenshots in %s" % (", ".join(runs), args.out))
        return 0
    except Unavailable as missing:
        print("SKIP: %s" % missing)
        return SKIP
    except Failure as failure:
        if display:
            display.screenshot("failure")
        print("FAIL: %s (screenshots in %s)" % (failure, args.out))
        return 1
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait()
        if display:
            display.stop()
        if bus:
            bus.stop()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(bus_folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
