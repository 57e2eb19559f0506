#!/usr/bin/env python3
"""Writes score files (.sng) for the export checks of what a note sounds.

  drums  a melody (track 1, two-column notes), held Major and Minor chords
         marked at their onsets (track 2), and drums on three percussion
         tracks: key 35 every fourth column, key 38 (two columns long) and
         key 42 every second column
  odd    values only a file from elsewhere holds:
         track 1  a Major chord, then two notes marked 9 (no chord type)
         track 2  a drum sound (key 37), then instrument -1 right after it
                  and after a rest
         track 3  instrument 300 (a drum key past 127: silent), 24, 221
                  (silent), 220 (key 127)
         track 4  a drum sound (key 42) marked Major, then a Major chord of
                  instrument 24
         percussion 1  key 38 every fourth column

usage: export_pieces.py drums|odd OUT.sng [TEMPO]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "play_timing"))
from make_score import write_score  # noqa: E402

COLUMNS = 32


class Score:
    def __init__(self):
        self.notes = [["-1"] * COLUMNS for _ in range(13)]
        self.instruments = [["0"] * COLUMNS for _ in range(13)]
        self.chords = [["0"] * (COLUMNS + 2) for _ in range(9)]

    def note(self, track, first, length, key, instrument, mark=0, row=None):
        row = 127 - key if row is None else row
        for c in range(first, first + length):
            self.notes[track][c] = str(row if c == first else row + 1000)
        self.instruments[track][first] = str(instrument)
        if mark:
            self.chords[track + 1][first] = str(mark)


def drums():
    s = Score()
    walk = [60, 62, 64, 65, 67, 65, 64, 62]
    for i, c in enumerate(range(0, 24, 2)):
        s.note(0, c, 2, walk[i % len(walk)], 0)
    s.note(1, 0, 4, 48, 33, mark=1)
    s.note(1, 6, 4, 53, 33, mark=2)
    s.note(1, 12, 6, 55, 33, mark=1)
    for c in range(0, 24, 4):
        s.note(8, c, 1, 0, 128, row=16)
    for c in range(2, 24, 4):
        s.note(9, c, 2, 0, 131, row=17)
    for c in range(0, 24, 2):
        s.note(10, c, 1, 0, 135, row=19)
    return s


def odd():
    s = Score()
    s.note(0, 0, 2, 60, 0, mark=1)
    s.note(0, 4, 2, 62, 0, mark=9)
    s.note(0, 8, 3, 64, 0, mark=9)
    s.note(1, 0, 2, 55, 130)
    s.note(1, 2, 2, 67, -1)
    s.note(1, 6, 1, 69, -1)
    s.note(2, 0, 2, 72, 300)
    s.note(2, 3, 2, 74, 24)
    s.note(2, 6, 1, 76, 221)
    s.note(2, 8, 1, 77, 220)
    s.note(3, 0, 2, 50, 135, mark=1)
    s.note(3, 3, 2, 52, 24, mark=1)
    for c in range(0, 12, 4):
        s.note(8, c, 1, 0, 131, row=17)
    return s


def main():
    piece, out = sys.argv[1], sys.argv[2]
    tempo = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    s = {"drums": drums, "odd": odd}[piece]()
    write_score(out, s.notes, s.instruments, tempo, COLUMNS, s.chords)


if __name__ == "__main__":
    main()
