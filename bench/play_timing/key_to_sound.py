#!/usr/bin/env python3
"""Presses a key of the keyboard synthesizer through XTest and times each
press to the first sound of it at the sound server's sink.

usage: key_to_sound.py KEY COUNT -- RECORDER...

RECORDER is a command that writes the sink's monitor to standard output as
raw 16-bit stereo at 44100 Hz (parec). Every block read from it is stamped
on the monotonic clock as it arrives, each frame of it that many frames
before the stamp as it lies before the block's end; each press is stamped on
the same clock just before the fake key event goes to the X server (the
display is $DISPLAY, the key goes to the window with the focus). A press's
sound is the first frame after the press louder than three times the
loudest of the 100 ms before it (the tail of the key before, if any), and
than a floor of -60 dBFS. Prints one line per key and then the median and p95 (nearest rank),
in milliseconds; a key without sound within a second counts as missed.

A block's stamp is its arrival, which the recording's own path (the
server's monitor stream and its fragments) makes late by a few
milliseconds. The same keys are also timed on the sink's clock: the monitor
runs at the sample rate, so frame n lies n frames after the first one, and
that first frame's moment is the earliest any block of the two seconds
around the key vouches for (its stamp less the frames before its end); a
late block only makes that later. Those figures follow on a line of their
own.
"""
import bisect
import ctypes
import math
import os
import random
import statistics
import subprocess
import sys
import threading
import time

RATE = 44100
FRAME_BYTES = 4
# Of 32767 (-60 dBFS): a low piano note's first sample crosses it about 2 ms
# after its note-on, where its attack takes 7 ms to reach -40 dBFS; a null
# sink's silence is 0.
FLOOR = 30
HOLD = 0.12          # seconds a key is held
# Seconds between presses, drawn at random so that the presses fall anywhere
# in the stream's request period; by the next press the key's tail has
# fallen below the floor.
SPACING = (0.9, 1.2)


def main():
    if len(sys.argv) < 5 or sys.argv[3] != "--":
        sys.exit(__doc__)
    key, count, recorder = sys.argv[1], int(sys.argv[2]), sys.argv[4:]

    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))

    # The recording: (stamp, bytes) per block read.
    blocks = []
    proc = subprocess.Popen(recorder, stdout=subprocess.PIPE, bufsize=0)

    def read():
        fd = proc.stdout.fileno()
        while True:
            data = os.read(fd, 65536)
            if not data:
                return
            blocks.append((time.monotonic(), data))

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    time.sleep(1.5)
    presses = []
    for _ in range(count):
        time.sleep(random.uniform(*SPACING))
        presses.append(time.monotonic())
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        x11.XSync(display, 0)
        time.sleep(HOLD)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XSync(display, 0)
    time.sleep(1.5)
    proc.terminate()
    proc.wait()
    reader.join(2)

    # Each frame's loudness and stamp.
    levels, stamps = [], []
    carry = b""
    for stamp, data in blocks:
        data = carry + data
        whole = len(data) // FRAME_BYTES * FRAME_BYTES
        carry = data[whole:]
        samples = memoryview(data[:whole]).cast("h")
        frames = whole // FRAME_BYTES
        for i in range(frames):
            levels.append(max(abs(samples[2 * i]), abs(samples[2 * i + 1])))
            stamps.append(stamp - (frames - 1 - i) / RATE)

    # The sink's clock: when each block says frame 0 was, at the latest.
    vouched, frames_so_far = [], 0
    for stamp, data in blocks:
        frames_so_far += len(data) / FRAME_BYTES
        vouched.append((stamp, stamp - frames_so_far / RATE))

    delays, sink_delays = [], []
    for n, pressed in enumerate(presses, 1):
        before = bisect.bisect_left(stamps, pressed - 0.1)
        start = bisect.bisect_left(stamps, pressed)
        end = bisect.bisect_left(stamps, pressed + 1.0)
        tail = max(levels[before:start], default=0)
        limit = max(FLOOR, 3 * tail)
        heard = next((i for i in range(start, end) if levels[i] > limit), None)
        if heard is None:
            print(f"key {n}: no sound within a second")
            continue
        delays.append(1000 * (stamps[heard] - pressed))
        start_of_sink = min(v for stamp, v in vouched if pressed - 1 <= stamp <= pressed + 1)
        sink_delays.append(1000 * (start_of_sink + (heard + 1) / RATE - pressed))
        print(f"key {n}: {delays[-1]:.1f} ms (on the sink's clock {sink_delays[-1]:.1f} ms)")
    if not delays:
        print("key to sound: no key was heard")
        return
    for what, values in (("key to sound", delays), ("key to sound on the sink's clock", sink_delays)):
        ranked = sorted(values)
        p95 = ranked[math.ceil(0.95 * len(ranked)) - 1]
        print(f"{what}: median {statistics.median(ranked):.1f} ms, p95 {p95:.1f} ms, "
              f"min {ranked[0]:.1f} ms, max {ranked[-1]:.1f} ms, {len(values)} of {count} keys heard")


if __name__ == "__main__":
    main()
