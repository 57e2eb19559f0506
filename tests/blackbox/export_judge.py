#!/usr/bin/python3
"""Compares a play's MIDI log with the MIDI file exported from the same
score, read back by an independent reader (mido).

usage: export_judge.py MIDI_LOG LABEL FILE.mid STEP_SECONDS [--drums KEYS]

The play is the log's messages after the line "mark LABEL ..." (x_click.py
writes it at the Play click's release) up to the next reset. Its note-ons
and note-offs are put on the play's grid of steps: column = the steps since
the play's first note message, plus the column of the file's first note
event (both plays start at column 0, so a leading rest shows in both). The
file's note events are put at tick / 12. Prints one line

  OK|FAIL LABEL: N note-ons, C chords (columns with more than one key on a
  channel), P play vs file: same|differ, O orphan note-offs, H left sounding

and, when they differ, what only one of them holds. With --drums KEYS (keys
joined by ","), the line also says which keys the play and the file strike
on channel 10 (index 9), and the check fails unless both strike exactly
those.
"""
import sys
from collections import Counter

import mido


def play_events(log_path, label, step):
    lines = open(log_path, encoding="utf-8", errors="replace").read().splitlines()
    start = None
    for i, line in enumerate(lines):
        p = line.split()
        if len(p) >= 2 and p[0] == "mark" and p[1] == label:
            start = i + 1
    if start is None:
        return None
    timed = []
    for line in lines[start:]:
        p = line.split()
        if len(p) >= 2 and p[1] == "reset":
            break
        if len(p) != 5 or p[1] != "short":
            continue
        status, key, velocity = (int(x, 16) for x in p[2:5])
        kind = status & 0xF0
        if kind not in (0x80, 0x90):
            continue
        timed.append((float(p[0]), kind == 0x90 and velocity > 0, status & 0x0F, key))
    if not timed:
        return []
    t0 = timed[0][0]
    return [(round((t - t0) / step), on, ch, key) for t, on, ch, key in timed]


def file_events(path):
    out = []
    orphans = 0
    hanging = 0
    for track in mido.MidiFile(path).tracks:
        tick = 0
        sounding = Counter()
        for m in track:
            tick += m.time
            if m.type not in ("note_on", "note_off"):
                continue
            on = m.type == "note_on" and m.velocity > 0
            if on:
                sounding[(m.channel, m.note)] += 1
            elif sounding[(m.channel, m.note)] == 0:
                orphans += 1
            else:
                sounding[(m.channel, m.note)] -= 1
            out.append((tick // 12, on, m.channel, m.note))
        hanging += sum(sounding.values())
    return out, orphans, hanging


def drum_keys(events):
    return sorted({key for _, on, ch, key in events if on and ch == 9})


def main():
    log_path, label, path, step = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    drums = None
    if len(sys.argv) > 6 and sys.argv[5] == "--drums":
        drums = sorted(int(k) for k in sys.argv[6].split(","))
    played = play_events(log_path, label, step)
    exported, orphans, hanging = file_events(path)
    if played is None:
        print(f"FAIL {label}: no mark in the log")
        return 1
    first = min((e[0] for e in exported), default=0)
    played = [(c + first, on, ch, key) for c, on, ch, key in played]
    ons = [e for e in exported if e[1]]
    per_column = Counter((c, ch) for c, _, ch, _ in ons)
    chords = sum(1 for n in per_column.values() if n > 1)
    same = Counter(played) == Counter(exported)
    good = same and orphans == 0 and hanging == 0 and ons
    drum_text = ""
    if drums is not None:
        in_play, in_file = drum_keys(played), drum_keys(exported)
        good = good and in_play == drums and in_file == drums
        drum_text = (f", channel 10 keys {' '.join(map(str, in_play)) or 'none'} in the play, "
                     f"{' '.join(map(str, in_file)) or 'none'} in the file")
    print(f"{'OK' if good else 'FAIL'} {label}: {len(ons)} note-ons, {chords} chords, play vs file: "
          f"{'same' if same else 'differ'}, {orphans} orphan note-offs, {hanging} left sounding{drum_text}")
    if not same:
        only_play = sorted((Counter(played) - Counter(exported)).elements())
        only_file = sorted((Counter(exported) - Counter(played)).elements())
        print(f"   only in the play (column, on, channel, key): {only_play[:16]}")
        print(f"   only in the file: {only_file[:16]}")
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
