#!/usr/bin/env python3
"""What a thread of a process waits on, sampled through /proc for a while.

usage: thread_waits.py PID THREAD_NAME SECONDS [INTERVAL_MS]

Every INTERVAL_MS (default 2) it reads the thread's state and wait channel
(the kernel function it sleeps in: a poll, a futex, a page being read in)
and at the end prints the share of each, with the thread's scheduling class
and how many times it was switched out while it could run (involuntary: a
thread of higher priority, or its time slice) and while it waited
(voluntary), in that time. A futex among the waits of a real-time thread is
a lock it waits for; a D state with a wait channel of the memory manager is a
page fault.
"""
import collections
import os
import sys
import time


def find_thread(pid, name):
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                if f.read().strip() == name:
                    return tid
        except OSError:
            pass
    return None


def switches(path):
    found = {}
    with open(path + "/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                found[key] = int(value)
    return found


def sample(path):
    with open(path + "/stat") as f:
        state = f.read().rsplit(")", 1)[1].split()[0]
    with open(path + "/wchan") as f:
        wchan = f.read().strip() or "0"
    return state, ("running" if wchan == "0" else wchan)


def policy(path):
    names = {0: "TS", 1: "FF", 2: "RR", 3: "B", 5: "IDL", 6: "DLN"}
    with open(path + "/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields from the state on: priority is 18th after it, policy 39th.
    return f"{names.get(int(fields[38]), fields[38])} {fields[37]}"


def main():
    pid, name, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    interval = float(sys.argv[4]) / 1000 if len(sys.argv) > 4 else 0.002
    tid = find_thread(pid, name)
    if not tid:
        print(f"{name}: no such thread")
        return
    path = f"/proc/{pid}/task/{tid}"
    counts = collections.Counter()
    before = switches(path)
    classes = collections.Counter()
    end = time.monotonic() + seconds
    total = 0
    try:
        while time.monotonic() < end:
            counts[sample(path)] += 1
            total += 1
            if total % 100 == 1:
                classes[policy(path)] += 1
            time.sleep(interval)
        after = switches(path)
    except OSError:
        print(f"{name}: the thread ended while it was sampled")
        return
    shares = ", ".join(f"{state} {wchan} {100.0 * n / total:.1f}%" for (state, wchan), n in counts.most_common(8))
    print(f"{name} ({'/'.join(classes)}): {total} samples: {shares}")
    print(f"{name}: switched out {after['nonvoluntary_ctxt_switches'] - before['nonvoluntary_ctxt_switches']}"
          f" times while it could run, {after['voluntary_ctxt_switches'] - before['voluntary_ctxt_switches']}"
          f" while it waited, in {seconds:.0f} s")


if __name__ == "__main__":
    main()
