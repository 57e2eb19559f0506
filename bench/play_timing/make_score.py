#!/usr/bin/env python3
"""Writes a score file (all 108 lines) with a note starting in every column
of track 1 (alternating two keys), for timing a play from outside; or, with
PROGRAMS (General MIDI program numbers, comma-separated, at most 8), a note
in every column of tracks 1..n, track i on program i of the list (keys
walking up and down an octave and a half, a different place for each track).

usage: make_score.py OUT.sng [COLUMNS] [TEMPO] [PROGRAMS]
"""
import sys


def main():
    out = sys.argv[1]
    columns = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    tempo = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    programs = [int(p) for p in sys.argv[4].split(",")] if len(sys.argv) > 4 else []
    if len(programs) > 8:
        sys.exit("at most 8 programs: the melodic tracks")
    lines = []
    for track in range(13):
        if track < len(programs):
            # Grid row v is key 127 - v: keys 48..65 and back, each track
            # starting elsewhere in the walk.
            walk = [(c + 5 * track) % 34 for c in range(columns)]
            notes = [str(127 - (48 + (w if w < 18 else 34 - w))) for w in walk]
            instruments = [str(programs[track])] * columns
        elif track == 0:
            notes = [str(60 + 2 * (c % 2)) for c in range(columns)]  # an onset in every column
            instruments = ["0"] * columns
        else:
            notes, instruments = ["-1"], ["0"]
        lines.append(",".join(notes))
        lines.append(",".join(instruments))
    lines.append(f" {tempo} ")
    # The tracks' own instruments stay 0: the play chooses the programs.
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
