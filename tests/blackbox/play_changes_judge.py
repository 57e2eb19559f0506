#!/usr/bin/env python3
"""Judges the MIDI log of tests/blackbox/play_changes.sh.

usage: play_changes_judge.py MIDI_LOG EVENTS MODE TEMPO

The log stamps every message with the program's own clock; the events file
has the wall time of each click. The two are matched at the plays: column 0
of a play sounds one step after its Play click, so the smallest difference
over the plays is the clocks' offset (a late click handling only adds).
Prints one line per verdict and FAIL lines; exits 1 on any failure.
"""
import sys


def main():
    log_path, events_path, mode, tempo = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    step = 300.0 / tempo * 0.046
    lines = []
    with open(log_path) as f:
        for raw in f:
            p = raw.split()
            if len(p) >= 2:
                lines.append((float(p[0]), p[1:]))
    events = []
    with open(events_path) as f:
        for raw in f:
            p = raw.split()
            events.append((p[0], float(p[1]), int(p[2]) if len(p) > 2 else None))

    def is_on(m):
        return m[0] == "short" and m[1][0] == "9" and m[3] != "00"

    def is_off(m):
        return m[0] == "short" and (m[1][0] == "8" or (m[1][0] == "9" and m[3] == "00"))

    offsets = []
    for kind, wall, at in events:
        if kind != "play" or at is None:
            continue
        for t, m in lines[at:]:
            if is_on(m):
                offsets.append(t - step - wall)
                break
    if not offsets:
        print("FAIL no play sounded")
        return 1
    offset = min(offsets)
    marks = [(kind, wall + offset) for kind, wall, _ in events]

    failures = []
    # No key struck while it sounds; nothing left sounding at a reset that
    # ends a play by itself (the last reset of each quiet stretch).
    sounding = {}
    restruck = 0
    for t, m in lines:
        if m[0] == "reset":
            sounding.clear()
            continue
        if m[0] != "short":
            continue
        key = (m[1][1], m[2])
        if is_on(m):
            if key in sounding:
                restruck += 1
                failures.append(f"key {key} struck at {t:.3f} while sounding since {sounding[key]:.3f}")
            sounding[key] = t
        elif is_off(m):
            sounding.pop(key, None)
    left = len(sounding)
    print(f"keys struck while sounding: {restruck}; notes sounding at the end of the log: {left}")
    if left:
        failures.append(f"left sounding at the end: {sorted(sounding)}")

    if mode in ("hide", "storm"):
        # Track 1 is channel 0. Each hide click toggles it.
        hidden = False
        spans = []
        for kind, t in marks:
            if kind == "hide":
                hidden = not hidden
                spans.append((t, hidden))
        def hidden_at(t):
            h = False
            for s, state in spans:
                if s <= t:
                    h = state
            return h
        late_ons = 0
        for t, m in lines:
            # 100 ms: the click's wall time is known to some 50 ms only
            if is_on(m) and m[1][1] == "0" and hidden_at(t - 0.1):
                late_ons += 1
                failures.append(f"track 1 note-on {m[2]} at {t:.3f} while hidden")
        print(f"note-ons of the hidden track after its hide click: {late_ons}")
        if mode == "hide":
            # The click's wall time is known to some 50 ms only (process
            # start-ups under load), so the hide is found in the log: the
            # first note-off of channel 0 after (about) the click that no
            # note-on follows at once. It must come off the grid (a note's
            # own end lies a whole number of steps after its start), and no
            # note of the track may start after it, nor between the click
            # and it.
            for s0, state in spans:
                if not state:
                    continue
                ch0 = [(t, m) for t, m in lines
                       if (is_on(m) or is_off(m)) and m[1][1] == "0" and t >= s0 - 0.1]
                off = None
                for i, (t, m) in enumerate(ch0):
                    nxt = ch0[i + 1] if i + 1 < len(ch0) else None
                    if is_off(m) and not (nxt and is_on(nxt[1]) and nxt[0] - t < 0.002):
                        off = (t, m)
                        break
                if off is None:
                    failures.append(f"hide at {s0:.3f}: no note of track 1 ended after it")
                    continue
                start = max((t for t, m in lines if t < off[0] and is_on(m) and m[1][1] == "0" and m[2] == off[1][2]),
                            default=None)
                held = off[0] - start if start is not None else float("nan")
                steps = held / step
                on_grid = abs(steps - round(steps)) < 0.06
                ons_between = sum(1 for t, m in ch0 if s0 + 0.05 < t < off[0] and is_on(m))
                print(f"hide at {s0:.3f}: track 1's note ended {1000 * (off[0] - s0):+.0f} ms from the click, "
                      f"{1000 * held:.0f} ms after it started ({'on' if on_grid else 'off'} the grid), "
                      f"{ons_between} note-on(s) of it between")
                if on_grid or ons_between:
                    failures.append(f"hide at {s0:.3f}: its note was not ended by the hide itself")
                if off[0] - s0 > 0.1:
                    failures.append(f"hide at {s0:.3f}: its note ended {1000 * (off[0] - s0):.0f} ms after the click")
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else f"FAILED ({len(failures)})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
