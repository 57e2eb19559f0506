#!/usr/bin/env python3
"""Reads a recording of the sound server's sink (raw 16-bit stereo at
44100 Hz, as parec writes it) from a byte offset on.

usage: sound_levels.py peak FILE OFFSET
           the loudest sample after OFFSET, in dBFS (-inf for silence)
       sound_levels.py seconds FILE OFFSET SECONDS
           "N of SECONDS": how many of the first SECONDS whole seconds after
           OFFSET hold sound (a sample above -50 dBFS)
       sound_levels.py gaps FILE OFFSET SECONDS
           "N (longest M ms)": the runs of 1 ms or more of digital silence
           (both channels exactly 0) between the first and the last sound of
           the first SECONDS after OFFSET: what the sink played when the
           stream had nothing for it, too late for the server to take back
"""
import array
import math
import sys

RATE = 44100
FRAME = 4  # two 16-bit samples


def samples(path, offset, count=None):
    with open(path, "rb") as f:
        f.seek(offset - offset % FRAME)
        data = f.read() if count is None else f.read(count * FRAME)
    data = data[: len(data) - len(data) % 2]
    values = array.array("h")
    values.frombytes(data)
    return values


def dbfs(peak):
    return 20 * math.log10(peak / 32768.0) if peak > 0 else float("-inf")


def main():
    mode, path, offset = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if mode == "peak":
        values = samples(path, offset)
        print(f"{dbfs(max((abs(v) for v in values), default=0)):.1f}")
        return 0
    seconds = int(sys.argv[4])
    values = samples(path, offset, seconds * RATE)
    if mode == "gaps":
        frames = len(values) // 2
        loud = [i for i in range(frames) if values[2 * i] or values[2 * i + 1]]
        if not loud:
            print("no sound")
            return 0
        gaps, longest, run = 0, 0, 0
        for i in range(loud[0], loud[-1] + 1):
            if values[2 * i] == 0 and values[2 * i + 1] == 0:
                run += 1
                continue
            if run >= RATE // 1000:
                gaps += 1
                longest = max(longest, run)
            run = 0
        print(f"{gaps} (longest {1000.0 * longest / RATE:.1f} ms)")
        return 0
    per_second = RATE * 2
    loud = 0
    for s in range(seconds):
        chunk = values[s * per_second:(s + 1) * per_second]
        if chunk and dbfs(max(abs(v) for v in chunk)) > -50:
            loud += 1
    print(f"{loud} of {seconds}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
