#!/usr/bin/env python3
"""Writes a score file (all 108 lines) with a note starting in every column
of track 1 (alternating two keys), for timing a play from outside.

usage: make_score.py OUT.sng [COLUMNS] [TEMPO]
"""
import sys


def main():
    out = sys.argv[1]
    columns = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    tempo = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    lines = []
    for track in range(13):
        if track == 0:
            notes = [str(60 + 2 * (c % 2)) for c in range(columns)]  # an onset in every column
            instruments = ["0"] * columns
        else:
            notes, instruments = ["-1"], ["0"]
        lines.append(",".join(notes))
        lines.append(",".join(instruments))
    lines.append(f" {tempo} ")
    lines.append(",".join(["0"] * 8 + ["128"] * 5))
    # The sections cover columns 0..M + 1 (chords) and 1..M + 1 (effects).
    span = columns + 1
    lines.append("Polyphonics")
    lines += [",".join(["0"] * (span + 1))] * 9
    for word, value in (("Volume", 127), ("Modulation_Change", 0), ("Pan_Change", 64),
                        ("Reverb_Change", 0), ("Chorus_Change", 0)):
        lines.append(word)
        lines += [",".join([str(value)] * span)] * 13
    with open(out, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
