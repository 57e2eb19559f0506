#!/usr/bin/env python3
"""Holds one thread of a running program for a while, the others running on:
as a user-interface thread kept from running by a long repaint or a busy
machine, while the program's MIDI delivery thread goes on.

usage: hold_thread.py TID SECONDS [LOG LABEL]

Stops the thread TID (for a program's main thread, its process id) with
ptrace (seize and interrupt, which stop that thread alone), keeps it stopped
SECONDS, and lets it go. With LOG, appends after it

  mark LABEL START START END OFFSET...

START and END being the wall clock when the thread was stopped and let go,
and the OFFSETs as tests/blackbox/x_click.py writes them, so a judge knows
the hold in the log's own clock. Needs the right to trace the program (the
same user with ptrace_scope 0, or root).
"""
import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_click import offset_samples  # noqa: E402

PTRACE_DETACH = 17
PTRACE_SEIZE = 0x4206
PTRACE_INTERRUPT = 0x4207
WALL = 0x40000000

libc = ctypes.CDLL(None, use_errno=True)
libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
libc.ptrace.restype = ctypes.c_long


def ptrace(request, tid):
    if libc.ptrace(request, tid, None, None) != 0:
        err = ctypes.get_errno()
        raise OSError(err, f"ptrace {request:#x} on {tid}: {os.strerror(err)}")


def main():
    tid, seconds = int(sys.argv[1]), float(sys.argv[2])
    ptrace(PTRACE_SEIZE, tid)
    ptrace(PTRACE_INTERRUPT, tid)
    os.waitpid(tid, WALL)
    start = time.time()
    time.sleep(seconds)
    end = time.time()
    ptrace(PTRACE_DETACH, tid)
    if len(sys.argv) >= 5:
        log, label = sys.argv[3], sys.argv[4]
        samples = offset_samples(log)
        with open(log, "a") as f:
            f.write(f"mark {label} {start:.6f} {start:.6f} {end:.6f} " + " ".join(f"{o:.6f}" for o in samples) + "\n")


if __name__ == "__main__":
    main()
