#!/usr/bin/env python3
"""Writes a score file (all 108 lines) with a note starting in every column
of track 1 (alternating two keys), for timing a play from outside; or, with
PROGRAMS (General MIDI program numbers, comma-separated, at most 8), a note
in every column of tracks 1..n, track i on program i of the list (keys
walking up and down an octave and a half, a different place for each track).

With `drums` after PROGRAMS, track 9 (the first drum track) has a note in
every column too.

usage: make_score.py OUT.sng [COLUMNS] [TEMPO] [PROGRAMS] [drums]
"""
import sys


def main():
    out = sys.argv[1]
    columns = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    tempo = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    programs = [int(p) for p in sys.argv[4].split(",")] if len(sys.argv) > 4 else []
    drums = len(sys.argv) > 5 and sys.argv[5] == "drums"
    if len(programs) > 8:
        sys.exit("at most 8 programs: the melodic tracks")
    notes, instruments = [], []
    for track in range(13):
        if track < len(programs):
            # Grid row v is key 127 - v: keys 48..65 and back, each track
            # starting elsewhere in the walk.
            walk = [(c + 5 * track) % 34 for c in range(columns)]
            notes.append([str(127 - (48 + (w if w < 18 else 34 - w))) for w in walk])
            instruments.append([str(programs[track])] * columns)
        elif track == 8 and drums:
            notes.append(["72"] * columns)
            instruments.append(["128"] * columns)
        elif track == 0:
            notes.append([str(60 + 2 * (c % 2)) for c in range(columns)])  # an onset in every column
            instruments.append(["0"] * columns)
        else:
            notes.append(["-1"])
            instruments.append(["0"])
    write_score(out, notes, instruments, tempo, columns)


def write_score(out, notes, instruments, tempo, columns, chords=None):
    """Writes the file: 13 tracks' note and instrument cells (lists of
    text), the tempo, and the sections that cover columns 0..COLUMNS + 1
    (chords: 9 rows of marks, all 0 when not given) and 1..COLUMNS + 1
    (effects, at their defaults)."""
    lines = []
    for track in range(13):
        lines.append(",".join(notes[track]))
        lines.append(",".join(instruments[track]))
    lines.append(f" {tempo} ")
    # The tracks' own instruments stay 0: the play chooses the programs.
    lines.append(",".join(["0"] * 8 + ["128"] * 5))
    span = columns + 1
    lines.append("Polyphonics")
    if chords is None:
        chords = [["0"] * (span + 1)] * 9
    lines += [",".join(row[: span + 1]) for row in chords]
    for word, value in (("Volume", 127), ("Modulation_Change", 0), ("Pan_Change", 64),
                        ("Reverb_Change", 0), ("Chorus_Change", 0)):
        lines.append(word)
        lines += [",".join([str(value)] * span)] * 13
    with open(out, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))

if __name__ == "__main__":
    main()
