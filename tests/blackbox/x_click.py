#!/usr/bin/env python3
"""A mouse click through the X server's test extension (as xdotool sends it),
marked in the program's MIDI log at the moment of its release.

usage: x_click.py X Y [LOG LABEL [RELEASE_AT[+PERIOD]]]

Moves the pointer to (X, Y) on the display in $DISPLAY, presses button 1,
and releases it 30 ms later (a check box or button acts on the release);
with RELEASE_AT (wall clock, seconds since the epoch) the release goes out
then, the press shortly before it, so a click can be aimed at a moment of a
play. With PERIOD, when this script started too late for that moment (a
busy machine), the release goes out at the first of the moments every
PERIOD seconds after it that is still ahead.
With LOG, appends one line to the log right after the server has taken the
release:

  mark LABEL PRESS BEFORE AFTER OFFSET...

PRESS is the wall clock (seconds since the epoch) just after the server had
the press (a slider acts on it); BEFORE and AFTER just before the release
went out and just after the server had it. Each OFFSET is the wall
clock minus the program's own stamp for the log's last line at that line's
writing, read from the file's modification time: a judge turns the click's
wall time into the log's clock with them. The line's place in the file tells
which messages the program wrote before the release and which after (the
log is appended to, one flushed line at a time).
"""
import ctypes
import ctypes.util
import os
import sys
import time


def offset_samples(log, count=5):
    """Wall clock minus log stamp of the last line, from the file's
    modification time; only pairs where no line came in between."""
    samples = []
    for _ in range(count):
        try:
            before = os.stat(log).st_mtime_ns
            with open(log, "rb") as f:
                f.seek(max(0, os.path.getsize(log) - 512))
                tail = f.read().splitlines()[1:]  # the first may be cut
            after = os.stat(log).st_mtime_ns
        except OSError:
            break
        if before != after:
            continue
        # Only while the last line is the program's: the file's time is
        # then that line's writing.
        p = tail[-1].split() if tail else []
        try:
            samples.append(before / 1e9 - float(p[0]))
        except (IndexError, ValueError):
            pass
        time.sleep(0.002)
    return samples


class Pointer:
    """The X server's test extension on the display in $DISPLAY."""

    def __init__(self):
        self.xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(None)

    def click(self, x, y, log=None, label=None, release_at=None):
        """A click at (x, y), released at `release_at` (wall clock) when
        given, marked in `log` as the module's docstring says."""
        xlib, xtst, display = self.xlib, self.xtst, self.display
        xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
        xlib.XSync(display, 0)
        time.sleep(0.05)
        if release_at is not None:
            # The press, the 30 ms and the log's samples (some 15 ms) before it.
            time.sleep(max(0.0, release_at - 0.05 - time.time()))
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xlib.XSync(display, 0)
        press = time.time()
        time.sleep(0.03)
        offsets = offset_samples(log) if log else []
        if release_at is not None:
            late = time.time() - release_at
            if late > 0.002:
                print(f"x_click: the release {1000 * late:.0f} ms later than asked", file=sys.stderr)
            time.sleep(max(0.0, -late))
        before = time.time()
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
        xlib.XSync(display, 0)
        after = time.time()
        if log:
            with open(log, "a") as f:
                f.write(f"mark {label} {press:.6f} {before:.6f} {after:.6f} "
                        + " ".join(f"{o:.6f}" for o in offsets) + "\n")

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    log = sys.argv[3] if len(sys.argv) > 4 else None
    label = sys.argv[4] if len(sys.argv) > 4 else None
    release_at = None
    if len(sys.argv) > 5:
        at, _, period = sys.argv[5].partition("+")
        release_at = float(at)
        while period and release_at < time.time() + 0.15:
            release_at += float(period)
    pointer = Pointer()
    if not pointer.display:
        print("x_click: cannot open the display", file=sys.stderr)
        return 1
    pointer.click(x, y, log, label, release_at)
    pointer.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
