#!/usr/bin/env python3
"""Writes a score file (.sng) that looks like music, for plays driven from
outside: notes of several lengths, rests, held chords and a drum.

  track 1  two-column notes (an onset, then a held column), keys walking
           60, 62, 64, 65, 67, 65, 64, 62
  track 2  chords (Major marks in every column of the note, as the Setup
           toolbar's Chord box writes them): four columns held, two of rest;
           roots 48, 53, 55, 50
  track 3  notes of three, one and two columns with a rest after each;
           keys 72, 76, 74
  track 9  a drum (snare, key 38) every fourth column
  track 4  with TAIL: one note (key 48) in column TAIL, after the others
           end, so that the song runs on to it

usage: music_score.py OUT.sng [COLUMNS] [TEMPO] [TAIL]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "play_timing"))
from make_score import write_score  # noqa: E402


def main():
    out = sys.argv[1]
    columns = int(sys.argv[2]) if len(sys.argv) > 2 else 96
    tempo = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    tail = int(sys.argv[4]) if len(sys.argv) > 4 else None
    song = max(columns, tail + 1) if tail is not None else columns
    notes = [["-1"] * song for _ in range(13)]
    instruments = [["0"] * song for _ in range(13)]
    chords = [["0"] * (song + 2) for _ in range(9)]

    def note(track, first, length, key):
        for c in range(first, min(first + length, columns)):
            row = 127 - key
            notes[track][c] = str(row if c == first else row + 1000)

    walk = [60, 62, 64, 65, 67, 65, 64, 62]
    for i, c in enumerate(range(0, columns, 2)):
        note(0, c, 2, walk[i % len(walk)])
    roots = [48, 53, 55, 50]
    for i, c in enumerate(range(0, columns, 6)):
        note(1, c, 4, roots[i % len(roots)])
        for k in range(c, min(c + 4, columns)):
            chords[2][k] = "1"
    lengths = [(3, 72), (1, 76), (2, 74)]
    c, i = 0, 0
    while c < columns:
        length, key = lengths[i % len(lengths)]
        note(2, c, length, key)
        c += length + 1
        i += 1
    for c in range(0, columns, 4):
        notes[8][c] = "10"
        instruments[8][c] = "131"

    if tail is not None:
        notes[3][tail] = str(127 - 48)
    write_score(out, notes, instruments, tempo, song, chords)

if __name__ == "__main__":
    main()
