#!/usr/bin/env python3
"""Reads a MIDI log of a timed play (one note starting in every column of
track 1) and reports how far each note's start lies from its place on the
step grid.

usage: analyze.py MIDI_LOG STEP_MS [PAGE_COLUMNS]

deviation: inter-onset interval minus the step, in ms (p50, p99, max of the
absolute values); first step: the first interval minus the step; page turns:
the steps of the columns on which the view moves (every PAGE_COLUMNS-th
column, the play starting at column 0 of the view); then the longest other
steps, and of the steps more than 2 ms long, which were a note delivered late
(the note after it back on the grid: the delivery thread woke late) and which
a column handed over late (the grid moves on from the late note: the
user-interface thread was kept from the hand-over beyond the lookahead).
"""
import statistics
import sys


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    k = min(len(ordered) - 1, max(0, round(p / 100 * (len(ordered) - 1))))
    return ordered[k]


def main():
    log, step = sys.argv[1], float(sys.argv[2])
    onsets = []
    with open(log) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 5 and parts[1] == "short" and parts[2].startswith("9") and parts[4] != "00":
                onsets.append(float(parts[0]) * 1000.0)
    if len(onsets) < 3:
        print("too few notes in the log:", len(onsets))
        return 1
    intervals = [b - a for a, b in zip(onsets, onsets[1:])]
    deviation = [abs(i - step) for i in intervals]
    print(f"notes {len(onsets)}  step {step:.1f} ms  mean interval {statistics.mean(intervals):.2f} ms")
    print(f"deviation  p50 {percentile(deviation, 50):.2f}  p99 {percentile(deviation, 99):.2f}  "
          f"max {max(deviation):.2f} ms")
    print(f"first step {intervals[0] - step:+.2f} ms over nominal")
    # Interval n runs from column n's note to column n + 1's: it holds column
    # n's step, and the page turns on the column after a page's last.
    page = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    turns = {n for n in range(1, len(intervals)) if page > 0 and n % page == 0}
    if turns:
        print(f"page turns ({page} columns a page): " +
              ", ".join(f"{intervals[n] - step:+.2f} ms (column {n})" for n in sorted(turns)))
    later = sorted(((intervals[n] - step, n) for n in range(1, len(intervals)) if n not in turns),
                   reverse=True)[:4]
    print("longest other steps over nominal: " + ", ".join(f"{d:+.2f} ms (column {n})" for d, n in later))
    over = [intervals[n] - step for n in range(len(intervals))]
    late = [n for n, d in enumerate(over) if d > 2]
    back = {n for n in late if n + 1 < len(over) and over[n + 1] < -over[n] / 2}
    delivered_late = [over[n] for n in late if n in back]
    handed_late = [over[n] for n in late if n not in back]
    for name, late in (("delivered late", delivered_late), ("handed over late", handed_late)):
        print(f"steps over 2 ms, {name}: {len(late)}" + (f" (longest {max(late):+.2f} ms)" if late else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
