#!/usr/bin/env python3
"""Holds a program's thread while clicks go to it: as a user who clicks
while the user-interface thread is kept from running, the program then
handling every click in the one wake that ends the hold. One process does
all of it, so that a busy machine's slow process starts move no moment.

usage: held_clicks.py TID LOG HOLD_AT SECONDS X Y LABEL AT [X Y LABEL AT]...

At HOLD_AT (wall clock) stops the thread TID as tests/blackbox/hold_thread.py
does, clicks at each (X, Y) with its release at AT, marked LABEL in the log
(tests/blackbox/x_click.py), and lets the thread go SECONDS after HOLD_AT;
then writes the hold's mark ("hold") as hold_thread.py does.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hold_thread import PTRACE_DETACH, PTRACE_INTERRUPT, PTRACE_SEIZE, WALL, ptrace  # noqa: E402
from x_click import Pointer, offset_samples  # noqa: E402


def main():
    tid, log, hold_at, seconds = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    clicks = [(int(sys.argv[i]), int(sys.argv[i + 1]), sys.argv[i + 2], float(sys.argv[i + 3]))
              for i in range(5, len(sys.argv) - 3, 4)]
    pointer = Pointer()
    if not pointer.display:
        print("held_clicks: cannot open the display", file=sys.stderr)
        return 1
    time.sleep(max(0.0, hold_at - time.time()))
    ptrace(PTRACE_SEIZE, tid)
    ptrace(PTRACE_INTERRUPT, tid)
    os.waitpid(tid, WALL)
    start = time.time()
    for x, y, label, at in clicks:
        pointer.click(x, y, log, label, at)
    time.sleep(max(0.0, start + seconds - time.time()))
    end = time.time()
    ptrace(PTRACE_DETACH, tid)
    pointer.close()
    samples = offset_samples(log)
    with open(log, "a") as f:
        f.write(f"mark hold {start:.6f} {start:.6f} {end:.6f} " + " ".join(f"{o:.6f}" for o in samples) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
