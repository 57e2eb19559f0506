#!/usr/bin/env python3
"""Reads a Standard MIDI File with mido, a reader independent of the program,
and prints what it holds as JSON on standard output:

    {"type": 1, "ticks_per_beat": 48, "tracks": [[event, ...], ...]}

Each event carries its absolute "tick", its mido "type" and the fields that
type has (channel, note, velocity, program, tempo, numerator, denominator,
clocks_per_click, notated_32nd_notes_per_beat). mido raises on malformed
files (a data byte of 128 or more, a chunk cut short), which ends this
script with exit code 1. Exit code 3 means python3-mido is not installed.

Usage: check_midi.py FILE.mid
"""
import json
import sys

try:
    import mido
except ImportError:
    print("python3-mido is not installed", file=sys.stderr)
    sys.exit(3)

FIELDS = ("channel", "note", "velocity", "program", "tempo", "numerator",
          "denominator", "clocks_per_click", "notated_32nd_notes_per_beat")


def describe(path):
    midi = mido.MidiFile(path)
    tracks = []
    for track in midi.tracks:
        tick = 0
        events = []
        for msg in track:
            tick += msg.time
            event = {"tick": tick, "type": msg.type}
            for field in FIELDS:
                if hasattr(msg, field):
                    event[field] = getattr(msg, field)
            events.append(event)
        tracks.append(events)
    return {"type": midi.type, "ticks_per_beat": midi.ticks_per_beat,
            "tracks": tracks}


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        summary = describe(argv[1])
    except Exception as error:  # any parse failure is the finding
        print("unreadable MIDI file: %s" % error, file=sys.stderr)
        return 1
    json.dump(summary, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
