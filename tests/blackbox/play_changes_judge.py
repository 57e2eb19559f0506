#!/usr/bin/env python3
"""Judges the MIDI log of tests/blackbox/play_changes.sh.

usage: play_changes_judge.py MIDI_LOG MODE TEMPO

The log stamps every message with the program's own clock; the clicks are
marked in it by tests/blackbox/x_click.py at the moment of their release,
with samples of the wall clock against the log's clock, so each click's
time is known in the log's clock to a millisecond or so, and its place in
the file tells what the program wrote before it and after.
Prints one line per verdict and FAIL lines; exits 1 on any failure.
"""
import sys


def is_on(m):
    return m[0] == "short" and m[1][0] == "9" and m[3] != "00"


def is_off(m):
    return m[0] == "short" and (m[1][0] == "8" or (m[1][0] == "9" and m[3] == "00"))


def first_note_wall(log_path, label="play"):
    """The wall clock of the first note-on after the last click marked
    LABEL, for aiming a click at a moment of that play: waits (up to ten
    seconds) for the note, and turns its stamp into the wall clock with
    samples of the log's clock, taken while nothing is written."""
    from x_click import offset_samples
    import time
    t0 = None
    for _ in range(200):
        lines = open(log_path).read().splitlines()
        start = max(i for i, l in enumerate(lines) if l.startswith("mark " + label))
        ons = [float(p[0]) for p in (l.split() for l in lines[start + 1:]) if len(p) == 5 and is_on(p[1:])]
        if ons:
            t0 = ons[0]
            break
        time.sleep(0.05)
    if t0 is None:
        sys.exit("no note-on in the play")
    samples = []
    for _ in range(40):  # a sample needs a moment without a write
        samples = sorted(offset_samples(log_path, 9))
        if samples:
            break
        time.sleep(0.05)
    middle = samples[len(samples) // 2]
    return t0 + max(o for o in samples if abs(o - middle) < 0.010)


def read_log(log_path):
    """The log's messages as (stamp, fields), and the clicks x_click.py
    marked in it as dicts: kind, at (the index of the first message after
    it), time and press (the release and the press, in the log's clock)."""
    lines, marks, offsets = [], [], []
    with open(log_path) as f:
        for raw in f:
            p = raw.split()
            if len(p) >= 5 and p[0] == "mark":
                marks.append({"kind": p[1], "at": len(lines), "wall": float(p[4]), "press_wall": float(p[2]),
                              "before_wall": float(p[3])})
                offsets += [float(o) for o in p[5:]]
            elif len(p) == 2 and p[0] == "state":
                marks.append({"kind": "state", "state": p[1], "at": len(lines), "wall": None, "press_wall": None,
                              "before_wall": None})
            elif len(p) >= 2:
                lines.append((float(p[0]), p[1:]))
    # Wall clock minus log clock. A sample errs low by up to a timer tick
    # when the file's time was the coarse one, and high by the few
    # microseconds between a stamp and its write, or by much more when the
    # file's last write was one of the script's own lines (and a line cut
    # in the middle reads as nonsense): the highest of those within 10 ms of
    # their middle one.
    offsets = sorted(set(offsets))
    middle = offsets[len(offsets) // 2] if offsets else None
    offset = max(o for o in offsets if abs(o - middle) < 0.010) if offsets else None
    for m in marks:
        known = offset is not None and m["wall"] is not None
        m["time"] = m["wall"] - offset if known else None
        m["press"] = m["press_wall"] - offset if known else None
        m["before"] = m["before_wall"] - offset if known else None
    return lines, marks


def play_messages(lines, first, end, step):
    """The note messages of a play as {column: [messages]} and their times,
    the column counted from the play's first note-on."""
    t0 = next((t for t, m in lines[first:end] if is_on(m)), None)
    if t0 is None:
        return None, []
    out = []
    for t, m in lines[first:end]:
        if m[0] == "short":
            out.append((round((t - t0) / step), " ".join(m[1:]), t))
    return t0, out


def judge_edits(lines, marks, step):
    """Each play after the first carries an edit ("edit" mark); the first is
    the reference. The first message that differs from the reference's
    column by column must come within 350 ms of the click."""
    plays = [m for m in marks if m["kind"] == "play"]
    edges = [p["at"] for p in plays] + [len(lines)]
    failures = []
    if len(plays) < 2:
        return ["no play to compare"]
    _, ref = play_messages(lines, edges[0], edges[1], step)
    last_col = max(c for c, _, _ in ref)
    delays = []
    for i in range(1, len(plays)):
        edit = next((m for m in marks if edges[i] <= m["at"] <= edges[i + 1] and m["kind"] == "edit"), None)
        t0, got = play_messages(lines, edges[i], edges[i + 1], step)
        if edit is None or t0 is None:
            failures.append(f"play {i}: no edit or no note")
            continue
        s0 = edit["press"]  # a slider acts on the press, a box on the release
        want = {}
        for c, msg, _ in ref:
            want.setdefault(c, []).append(msg)
        have = {}
        for c, msg, _ in got:
            have.setdefault(c, []).append(msg)
        first = None
        for c in range(0, last_col):
            w, h = sorted(want.get(c, [])), sorted(have.get(c, []))
            if w != h:
                first = c
                break
        if first is None:
            failures.append(f"edit at {s0:.3f}: the play sounded as the reference")
            continue
        t_first = t0 + first * step
        extra = [t for c, msg, t in got if c == first]
        if extra:
            t_first = min(extra)
        d = t_first - s0
        delays.append(d)
        print(f"edit at {s0:.3f}: first changed column {first} at {1000 * d:+.0f} ms from the click")
        if d < 0:
            failures.append(f"edit at {s0:.3f}: the play differed before the click")
        elif d > 0.35:
            failures.append(f"edit at {s0:.3f}: first change {1000 * d:.0f} ms after the click")
    within = sum(1 for d in delays if 0 <= d <= 0.35)
    print(f"edits heard within 350 ms: {within} of {len(plays) - 1}")
    return failures


def judge_holds(lines, marks, step):
    """A looped play whose user-interface thread was held (hold_thread.py):
    every note-on on the grid of steps of the play's first note, the notes
    after a hold at a seam as those after one mid-round."""
    failures = []
    plays = [m for m in marks if m["kind"] == "play"]
    for n, p in enumerate(plays):
        end = plays[n + 1]["at"] if n + 1 < len(plays) else len(lines)
        ons = [t for t, m in lines[p["at"]:end] if is_on(m)]
        if not ons:
            failures.append(f"play {n + 1}: no note")
            continue
        t0 = ons[0]

        def off_grid(t):
            x = (t - t0) / step
            return 1000 * (x - round(x)) * step

        worst = {}
        for h in [m for m in marks if m["kind"].startswith("hold") and p["at"] <= m["at"] <= end]:
            after = [t for t in ons if h["press"] <= t <= h["time"] + 0.7]
            d = max((abs(off_grid(t)) for t in after), default=0.0)
            worst.setdefault(h["kind"], []).append(d)
            if d > 10:
                failures.append(f"play {n + 1}: {h['kind']} at {h['press']:.3f}: a note {d:.1f} ms off the grid")
        overall = max(abs(off_grid(t)) for t in ons)
        print(f"play {n + 1}: {len(ons)} note-ons; off the grid, the worst after each hold (ms): "
              + "; ".join(f"{k} " + " ".join(f"{d:.1f}" for d in v) for k, v in sorted(worst.items()))
              + f"; in the whole play {overall:.1f}")
    return failures


def selection_plays(marks):
    """Each Play Selection ("selection" click): its number, its mark and the
    marks after it up to the next one's, in their order (a stop may share
    its place in the log with the next play's click)."""
    starts = [i for i, m in enumerate(marks) if m["kind"] == "selection"]
    for n, i in enumerate(starts):
        yield n, marks[i], marks[i + 1:starts[n + 1]] if n + 1 < len(starts) else marks[i + 1:]


def judge_selection_hides(lines, marks, step):
    """A looped selection play (from its "selection" click to its "stop")
    whose track 1 (channel 0) is hidden by a click ("hide") aimed at the
    last step of a round. The click's step is read on the play's grid:
    track 1's first note-on is the first column's due time, and the round's
    length is the time to that same key's next note-on. A click outside the
    last step is reported and not counted. Of a counted click: the key
    track 1 sounds at the click ends at once (well before the seam, where a
    round's end would end it anyway), none of its notes starts after it,
    and the play goes on (other tracks' note-ons after it)."""
    failures, counted, silent = [], 0, 0
    plays = list(selection_plays(marks))
    for n, p, later in plays:
        stop = next((m for m in later if m["kind"] == "stop"), None)
        end = stop["at"] if stop else len(lines)
        hide = next((m for m in later if m["kind"] == "hide"), None)
        track1 = [(t, m[2]) for t, m in lines[p["at"]:end] if is_on(m) and m[1][1] == "0"]
        if hide is None or len(track1) < 2:
            failures.append(f"try {n + 1}: no hide click or no note of track 1 before it")
            continue
        t0, key = track1[0]
        again = next((t for t, k in track1[1:] if k == key and t < hide["time"]), None)
        if again is None:
            print(f"try {n + 1}: hide at {hide['time']:.3f} before the play's first round ended: not counted")
            continue
        steps = round((again - t0) / step)
        k = (hide["time"] - t0) / step
        column, into = int(k) % steps, 1000 * (k - int(k)) * step
        where = f"step {column + 1} of {steps}, {into:.0f} ms into it"
        if column != steps - 1:
            print(f"try {n + 1}: hide at {hide['time']:.3f} in {where}: not in the last step, not counted")
            continue
        counted += 1
        # By the clock, not by the mark's place: the program may answer the
        # release before the mark is written, and the click's time in the
        # log's clock may err late by the file time's coarse tick.
        at = next((j for j in range(p["at"], end) if lines[j][0] >= hide["before"] - 0.010), end)
        sounding = {}
        for t, m in lines[p["at"]:at]:
            if is_on(m) and m[1][1] == "0":
                sounding[m[2]] = t
            elif is_off(m) and m[1][1] == "0":
                sounding.pop(m[2], None)
        ends, ons, others = {}, [], 0
        for t, m in lines[at:end]:
            if m[0] == "reset":
                for k2 in sounding:
                    ends.setdefault(k2, t)
            elif is_on(m) and m[1][1] == "0":
                ons.append((t, m[2]))
            elif is_on(m):
                others += 1
            elif is_off(m) and m[1][1] == "0" and m[2] in sounding:
                ends.setdefault(m[2], t)
        s0 = hide["time"]
        late = {k2: 1000 * (ends[k2] - s0) if k2 in ends else float("inf") for k2 in sounding}
        seam = 1000 * (t0 + (int(k) + 1) * step - s0)
        print(f"try {n + 1}: hide at {s0:.3f} in {where} (the seam {seam:+.0f} ms): track 1 sounded "
              + (", ".join(f"{k2} (ended {d:+.1f} ms)" for k2, d in late.items()) or "nothing")
              + f" at the click; {len(ons)} note-on(s) of it after the click"
              + "".join(f" [{k2} {1000 * (t - s0):+.1f} ms]" for t, k2 in ons)
              + f"; {others} note-on(s) of the other tracks after it")
        # At once, not as the round ends: by 10 ms before the seam at the
        # latest (the delivery's jitter), and within 100 ms of the click.
        bad = [f"its key {k2} ended {d:.1f} ms after the click, the seam {seam:.1f} ms after it"
               for k2, d in late.items() if d > min(100, seam - 10)]
        bad += [f"note-on {k2} of track 1 {1000 * (t - s0):+.1f} ms after the click" for t, k2 in ons]
        if not others:
            bad.append("the play did not go on after the click")
        failures += [f"try {n + 1}: {b}" for b in bad]
        silent += not bad
    print(f"hide clicks in a round's last step: {counted} of {len(plays)}; "
          f"track 1 silent after the click: {silent} of {counted}")
    if not counted:
        failures.append("no hide click fell in a round's last step")
    return failures


def judge_loop_unticks(lines, marks, step):
    """A looped Play Selection of columns 2..7 (from its "selection" click)
    whose Loop song is unticked ("untick") 0.13 to 0.45 s before a round's
    end: the play ends at that round's end, and the notes struck at its
    column 6 last their two columns there, as in the round before. The
    round's length is the time from track 1's first note-on to that key's
    next one; column 6's notes are those struck with track 1's last note-on
    of the play. An untick outside that half second is reported and not
    counted. A note counts as whole when it ends no earlier than 10 ms
    before its second column's end and no later than 60 ms after it."""
    failures, counted, whole = [], 0, 0
    plays = list(selection_plays(marks))
    for n, p, later in plays:
        end = plays[n + 1][1]["at"] if n + 1 < len(plays) else len(lines)
        untick = next((m for m in later if m["kind"] == "untick"), None)
        track1 = [(t, m[2]) for t, m in lines[p["at"]:end] if is_on(m) and m[1][1] == "0"]
        if untick is None or len(track1) < 4:
            failures.append(f"try {n + 1}: no untick click or too few notes of track 1")
            continue
        t0, key = track1[0]
        again = next((t for t, k in track1[1:] if k == key), None)
        if again is None:
            failures.append(f"try {n + 1}: the play never started a second round")
            continue
        steps = round((again - t0) / step)
        t6 = track1[-1][0]
        round_end = t6 + 2 * step
        before = round_end - untick["time"]
        if not 0.12 <= before <= 0.46:
            print(f"try {n + 1}: untick {1000 * before:.0f} ms before the round's end: not counted")
            continue
        counted += 1

        def lengths(at):
            """The notes struck at `at` (within 5 ms), with how long each sounded (ms)."""
            out = []
            for j in range(p["at"], end):
                t, m = lines[j]
                if not (is_on(m) and abs(t - at) < 0.005):
                    continue
                off = next((tt for tt, mm in lines[j + 1:end] if mm[0] == "reset" or
                            (is_off(mm) and mm[1][1] == m[1][1] and mm[2] == m[2])), None)
                out.append((f"ch{m[1][1]} {m[2]}", 1000 * (off - t) if off is not None else float("inf")))
            return sorted(out)

        # The round before on its own grid: a late user-interface thread may
        # have moved the grid on since.
        t6_before = next((t for t, k in reversed(track1[:-1]) if k == track1[-1][1]), t6 - steps * step)
        last, before_last = lengths(t6), lengths(t6_before)
        after = [t for t, m in lines[p["at"]:end] if is_on(m) and t > round_end - 0.005]
        print(f"try {n + 1}: untick {1000 * before:.0f} ms before the end of round "
              f"{round((t6 - t0) / (steps * step)) + 1}; column 6's notes lasted "
              + ", ".join(f"{k} {d:.0f} ms" for k, d in last)
              + " (the round before: " + ", ".join(f"{k} {d:.0f} ms" for k, d in before_last) + ")"
              + f"; note-ons after the round's end: {len(after)}")
        # Not cut short; the notes end as the finishing wait ends, which a
        # busy user-interface thread may make a little late.
        bad = [f"{k} lasted {d:.0f} ms, not {2000 * step:.0f}" for k, d in last
               if not -10 <= d - 2000 * step <= 60]
        if len(last) < 3:
            bad.append(f"only {len(last)} note(s) struck at column 6")
        if [k for k, _ in last] != [k for k, _ in before_last]:
            bad.append("column 6 struck other notes than in the round before")
        if after:
            bad.append(f"{len(after)} note-on(s) after the round's end")
        failures += [f"try {n + 1}: {b}" for b in bad]
        whole += not bad
    print(f"unticks in a round's last half second: {counted} of {len(plays)}; "
          f"column 6's notes whole: {whole} of {counted}")
    if not counted:
        failures.append("no untick fell in a round's last half second")
    return failures


def resumes(marks, kinds):
    """Each Play after a pause (its "resume" click) as (index, mark, clicks):
    clicks holds, for each of `kinds`, the last click of that kind before
    it, or None."""
    for r_i, r in enumerate(marks):
        if r["kind"] == "resume":
            earlier = marks[:r_i]
            yield r_i, r, {k: next((m for m in reversed(earlier) if m["kind"] == k), None) for k in kinds}


def judge_late_pauses(lines, marks, step, round_steps=25):
    """A looped play of the whole score (its "play" click) whose
    user-interface thread was held ("hold") until just before a seam, with
    Pause and track 1's hide box clicked during the hold; then Loop song
    unticked and Play ("resume"). The Play after the pause sounds the score
    again. The seam is read on the play's grid: its first note-on is column
    0, a round is `round_steps` steps."""
    failures, tries, sounded = [], 0, 0
    for r_i, r, clicks in resumes(marks, ("play", "hold", "pause", "hide")):
        tries += 1
        play, hold, pause, hide = clicks["play"], clicks["hold"], clicks["pause"], clicks["hide"]
        if not (play and hold and pause and hide):
            failures.append(f"try {tries}: a click or the hold is missing")
            continue
        t0 = next((t for t, m in lines[play["at"]:] if is_on(m)), None)
        rnd = round_steps * step
        seam = t0 + round((hold["time"] - t0) / rnd) * rnd
        end = next((m["at"] for m in marks[r_i + 1:] if m["kind"] == "play"), len(lines))
        reset = next((t for t, m in lines[play["at"]:r["at"]] if m[0] == "reset" and t >= hold["press"]), None)
        ons = [(t, m) for t, m in lines[r["at"]:end] if is_on(m)]
        first = [m for t, m in ons if ons and t - ons[0][0] < 0.005]
        in_hold = hold["press"] < pause["time"] < hide["time"] < hold["time"]
        print(f"try {tries}: held {1000 * (hold['press'] - seam):+.0f} to {1000 * (hold['time'] - seam):+.0f} ms "
              f"from the seam, Pause {1000 * (pause['time'] - seam):+.0f} ms and hide "
              f"{1000 * (hide['time'] - seam):+.0f} ms (" + ("both" if in_hold else "not both") + " in the hold); "
              + (f"the pause's reset {1000 * (reset - seam):+.0f} ms; " if reset is not None else "no reset; ")
              + f"the Play sounded {len(ons)} note-on(s)"
              + (f", the first {1000 * (ons[0][0] - r['time']):+.0f} ms after it: "
                 + " ".join(f"ch{m[1][1]} {m[2]}" for m in first) if ons else ""))
        if not in_hold:
            failures.append(f"try {tries}: the clicks did not both fall in the hold")
            continue
        if not ons:
            failures.append(f"try {tries}: the Play after the pause sounded no note")
            continue
        sounded += 1
    print(f"Plays after a Pause at a late seam that sounded notes: {sounded} of {tries}")
    if not tries:
        failures.append("no Play after a pause")
    return failures


def judge_tail_pauses(lines, marks, step, shown_end=40, tail=84):
    """A play paused ("pause") between the shown tracks' end and the tail
    note's column, the tail's track hidden, then Play ("resume"): the Play
    sounds the score from column 0 (track 1's key 60 among its first
    notes). A pause that missed the tail is not counted."""
    failures, tries, counted, sounded = [], 0, 0, 0
    for r_i, r, clicks in resumes(marks, ("play", "pause")):
        tries += 1
        play, pause = clicks["play"], clicks["pause"]
        if not (play and pause):
            failures.append(f"try {tries}: a click is missing")
            continue
        t0 = next((t for t, m in lines[play["at"]:] if is_on(m)), None)
        column = (pause["time"] - t0) / step
        end = next((m["at"] for m in marks[r_i + 1:] if m["kind"] == "play"), len(lines))
        ons = [(t, m) for t, m in lines[r["at"]:end] if is_on(m)]
        first = [m for t, m in ons if t - ons[0][0] < 0.005] if ons else []
        from_start = any(m[1] == "90" and m[2] == "3C" for m in first)
        in_tail = shown_end < column < tail
        print(f"try {tries}: Pause at column {column:.1f}" + ("" if in_tail else " (not in the tail: not counted)")
              + f"; the Play sounded {len(ons)} note-on(s)"
              + (", the first " + " ".join(f"ch{m[1][1]} {m[2]}" for m in first) if ons else ""))
        if not in_tail:
            continue
        counted += 1
        if not ons or not from_start:
            failures.append(f"try {tries}: the Play after the pause did not sound the score from column 0")
            continue
        sounded += 1
    print(f"Plays after a Pause past the shown song's end that sounded it from column 0: {sounded} of {counted}")
    if not counted:
        failures.append("no Pause fell in the tail")
    return failures


def judge_dialogs(lines, marks):
    """A modal dialog opened during a play: nothing sounds from 1 s after
    the opening until the dialog closes, and the play goes on after it."""
    failures = []
    opens = [m for m in marks if m["kind"] == "dialog-open"]
    for o in opens:
        close = next((m for m in marks if m["at"] >= o["at"] and m["kind"] == "dialog-close"), None)
        if close is None:
            failures.append(f"dialog at {o['time']:.3f}: never closed")
            continue
        sounding, at_one_second = set(), set()
        struck = []
        for t, m in lines:
            if t > close["time"]:
                break
            if m[0] == "reset":
                sounding.clear()
            elif is_on(m):
                sounding.add((m[1][1], m[2]))
                if t > o["time"] + 1.0:
                    struck.append(m)
            elif is_off(m):
                sounding.discard((m[1][1], m[2]))
            if t <= o["time"] + 1.0:
                at_one_second = set(sounding)
        last_on = max((t for t, m in lines[:close["at"]] if is_on(m) and t <= close["time"]), default=None)
        after = [t for t, m in lines[close["at"]:] if is_on(m) and t <= close["time"] + 1.5]
        quiet = f"{1000 * (o['time'] - last_on):+.0f}" if last_on is not None else "none"
        print(f"dialog at {o['time']:.3f}, open {close['time'] - o['time']:.1f} s: sounding 1 s in: "
              f"{len(at_one_second)}, struck while open: {len(struck)}, last note-on "
              f"{quiet} ms before the opening, note-ons in 1.5 s after the close: {len(after)}")
        if at_one_second:
            failures.append(f"dialog at {o['time']:.3f}: {len(at_one_second)} note(s) sounding 1 s after it opened")
        if struck:
            failures.append(f"dialog at {o['time']:.3f}: {len(struck)} note(s) struck while it was open")
        # The main window activated as the dialog closes stops the play (its
        # activation resets and opens the output again): no fault of the hold.
        reopened = any(m[0] == "close" and t > o["time"] + 1.0
                       for t, m in lines[o["at"]:close["at"] + 40] if t <= close["time"] + 0.3)
        if reopened:
            print(f"dialog at {o['time']:.3f}: the main window's activation stopped the play as it closed")
        elif not after:
            failures.append(f"dialog at {o['time']:.3f}: the play did not go on after it closed")
    return failures


def main():
    log_path, mode, tempo = sys.argv[1], sys.argv[2], int(sys.argv[3])
    step = 300.0 / tempo * 0.046
    lines, marks = read_log(log_path)
    if not marks or marks[0]["time"] is None:
        print("FAIL no marked click with the log's clock")
        return 1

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

    if mode == "hide":
        # Track 1 is channel 0. The hide clicks alternate: hide, show.
        hides = [m for m in marks if m["kind"] == "hide"]
        for n, h in enumerate(hides[0::2]):
            shown = hides[2 * n + 1]["at"] if 2 * n + 1 < len(hides) else len(lines)
            sounding = {}
            for t, m in lines[:h["at"]]:
                if m[0] == "reset":
                    sounding.clear()
                elif is_on(m) and m[1][1] == "0":
                    sounding[m[2]] = t
                elif is_off(m) and m[1][1] == "0":
                    sounding.pop(m[2], None)
            ends = {}
            ons = []
            for t, m in lines[h["at"]:shown]:
                if m[1:] and m[0] == "short" and m[1][1] == "0":
                    if is_on(m):
                        ons.append((t, m[2]))
                    elif is_off(m) and m[2] in sounding and m[2] not in ends:
                        ends[m[2]] = t
                elif m[0] == "reset":
                    for k in sounding:
                        ends.setdefault(k, t)
            s0 = h["time"]
            late = [1000 * (ends[k] - s0) if k in ends else float("inf") for k in sounding]
            print(f"hide at {s0:.3f}: track 1 sounded {len(sounding)} key(s) at the click, ended "
                  + (", ".join(f"{d:+.1f} ms" for d in late) if late else "(none sounding)")
                  + f" from it; {len(ons)} note-on(s) of it after the click"
                  + ("".join(f" [{k} {1000 * (t - s0):+.1f} ms]" for t, k in ons)))
            if any(d > 100 for d in late):
                failures.append(f"hide at {s0:.3f}: a note of track 1 ended later than 100 ms after the click")
            # A note-on the output sent while the click was on its way to the
            # program (within a few milliseconds of it) cannot be taken back;
            # the hide must end it at once. Any other is a fault.
            for t, k in ons:
                off = next((tt for tt, m in lines[h["at"]:shown] if tt >= t and is_off(m)
                            and m[1][1] == "0" and m[2] == k), None)
                raced = t - s0 < 0.010 and off is not None and off - t < 0.010
                if raced:
                    print(f"  note-on {k} {1000 * (t - s0):+.1f} ms raced the click, ended {1000 * (off - t):.1f} ms later")
                else:
                    failures.append(f"hide at {s0:.3f}: note-on {k} of track 1 {1000 * (t - s0):+.1f} ms after the click")
    if mode == "storm":
        # Track 1 is channel 0; after each hide click the script read the
        # box from the screen ("state" lines). While it is hidden no note
        # of a play may start on it. Between plays (after a reset, until the
        # next Play or Play Selection; after Stop likewise) and within 0.6 s of a Clear, notes
        # are Clear's own preview (opening a score clears first), not the
        # play's.
        playing = [False] * len(lines)
        cleared = [False] * len(lines)
        starts = {m["at"] for m in marks if m["kind"] in ("play", "selection")}
        stops = {m["at"] for m in marks if m["kind"] == "stop"}
        clears = [m["time"] for m in marks if m["kind"] == "clear"]
        on = False
        for i, (t, m) in enumerate(lines):
            if i in stops:
                on = False
            if i in starts:
                on = True
            if m[0] == "reset":
                on = False
            playing[i] = on
            cleared[i] = any(0 <= t - c < 0.6 for c in clears)
        state, since, wrong, unknown = "shown", None, 0, 0
        hides = [i for i, m in enumerate(marks) if m["kind"] == "hide"]
        spans = []
        for i in hides:
            st = next((m["state"] for m in marks[i + 1:] if m["kind"] in ("state", "hide")
                       and m["kind"] == "state"), "unknown")
            spans.append((marks[i]["at"], marks[i]["time"], st))
        for n, (at, s0, st) in enumerate(spans):
            end = spans[n + 1][0] if n + 1 < len(spans) else len(lines)
            if st == "unknown":
                unknown += 1
                continue
            if st != "hidden":
                continue
            for i in range(at, end):
                t, m = lines[i]
                if is_on(m) and m[1][1] == "0" and playing[i] and not cleared[i]:
                    wrong += 1
                    failures.append(f"track 1 note-on {m[2]} {1000 * (t - s0):+.0f} ms after the hide at {s0:.3f}")
        print(f"hide clicks: {len(spans)} ({sum(1 for s in spans if s[2] == 'hidden')} hid it, "
              f"{unknown} unread); note-ons of track 1 while hidden: {wrong}")
    if mode == "clear":
        # Every note-on after the click, apart from the note the Setup
        # toolbar's track selection previews (the cleared score's first
        # track, played alone), must come within 200 ms of it.
        for c in [m for m in marks if m["kind"] == "clear"]:
            s0 = c["time"]
            end = next((m["at"] for m in marks if m["at"] > c["at"] and m["kind"] == "play"), len(lines))
            ons = [(t, m) for t, m in lines[c["at"]:end] if is_on(m)]
            late = [(t, m) for t, m in ons if t - s0 > 0.2]
            print(f"clear at {s0:.3f}: note-ons after it: "
                  + " ".join(f"[ch{m[1][1]} {m[2]} {1000 * (t - s0):+.0f} ms]" for t, m in ons))
            # The preview: one key on channel 0 struck after the last of the
            # score's note-ons (the score's notes come on several channels).
            score_late = [(t, m) for t, m in late if not (m[1][1] == "0" and t - s0 > 0.2 and
                          all(mm[1][1] == "0" for _, mm in late))]
            if score_late:
                failures.append(f"clear at {s0:.3f}: {len(score_late)} note-on(s) of the score later than 200 ms")
    if mode.startswith("edit"):
        failures += judge_edits(lines, marks, step)
    if mode == "seam":
        failures += judge_holds(lines, marks, step)
    if mode == "dialog":
        failures += judge_dialogs(lines, marks)
    if mode == "selection-hide":
        failures += judge_selection_hides(lines, marks, 300.0 / tempo * 0.04)
    if mode == "loop-untick":
        failures += judge_loop_unticks(lines, marks, 300.0 / tempo * 0.04)
    if mode == "late-pause":
        failures += judge_late_pauses(lines, marks, step)
    if mode == "tail-pause":
        failures += judge_tail_pauses(lines, marks, step)
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else f"FAILED ({len(failures)})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
