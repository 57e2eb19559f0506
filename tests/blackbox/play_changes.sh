#!/usr/bin/env bash
# Changes made with real X input during plays of a score that looks like
# music (tests/blackbox/music_score.py), judged from the MIDI log:
#   hide    tempo 300: track 2 current, track 1 (two-column notes) hidden
#           1.5 s into the play; its sounding note ends at the click and
#           none of its notes starts after it
#   chord   tempo 100: track 2's Chord box ticked 1 s into the play and
#           unticked 1.5 s later; every note ends before the play's last
#           reset and no key is struck while it sounds
#   clear   tempo 100: Clear on the Editing toolbar 1-2 s into a play (the
#           score opened again before each play); no note of the cleared
#           score later than 200 ms after the click
#   edit-chord, edit-volume
#           tempo 100: a first play as it is written, then plays with one
#           edit 1-2 s in (track 1's Chord box ticked; the Channel Volume
#           slider, track 1 current, pressed low); the first message that
#           differs from the first play's comes within 350 ms of the click
#   storm   tempo 100: random clicks during plays on the Setup toolbar's
#           boxes (hide, Chord, Strum), the chord type list, the Channel
#           Volume slider, Play, Stop, and the Editing toolbar's Pause,
#           Play Selection, Loop song and Clear; no key struck while it
#           sounds, nothing left sounding, and no note of track 1 while its
#           hide box (read from the screen after each click) is ticked
#   seam    tempo 100: a looped play of a 24-column score (a round of 25
#           steps), the user-interface thread alone held 0.4 s
#           (hold_thread.py) from 0.3 s before each seam and in the middle
#           of each round; every note-on stays on the play's grid of steps
#           (the grid of its first note), at the seams as mid-round
#   selection-hide
#           tempo 100: track 2 current, columns 2 to 10 selected on the
#           grid in the select mode (column 10 starts a note of track 1) and
#           played looped with Play Selection; track 1's hide box clicked in
#           the last step of a round (aimed from the log's clock, the
#           release at a moment of the step); nothing of track 1 sounds
#           after the click while the play goes on
#   loop-untick
#           tempo 100: columns 2 to 7 selected as in selection-hide (column 6
#           strikes notes two columns long) and played with Loop song on;
#           Loop song unticked 0.13 to 0.45 s before the end of the third
#           round or a later one; the play ends at that round's end and the
#           notes struck at its column 6 last their two columns
#   late-pause
#           tempo 100: a looped play of a 24-column score; the
#           user-interface thread held from 0.42 s until 0.05 s before a
#           seam, the Editing toolbar's Pause and track 1's hide box clicked
#           meanwhile (held_clicks.py, one process with hold_thread.py's
#           hold, so the thread handles both in one wake), then Loop song
#           unticked and Play; the Play sounds the score again
#   tail-pause
#           tempo 100: a score whose notes end at column 40 but for one of
#           track 4 in column 84; the Editing toolbar's Pause aimed at
#           column 62.5 of the play (Loop song off), track 4's hide box
#           ticked, then Play: the song now ends at column 40, and the Play
#           sounds it from column 0
#   dialog  tempo 100: 2 s into a play, the Setup toolbar's instrument
#           chooser opened (its Inst button) and cancelled 3 s later, then the
#           Editing toolbar's Open dialog opened and cancelled (Escape) 3 s
#           later; nothing sounds from 1 s after each opening while the
#           dialog is up, and the play goes on after it (unless the main
#           window's activation, which stops a play, came with the close)
# Each runs TRIES times in one program session. Every marked click is
# written into the MIDI log at its release (x_click.py), with the wall clock
# against the log's own, so the judge knows it in the log's clock. With
# ZL_USER=UID (as root) the program runs as that ordinary user.
#
# usage: tests/blackbox/play_changes.sh BUILD_DIR OUT_DIR DISPLAY MODE [TRIES]
# With ZL_WM=openbox the session has a window manager.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd); out=$2; mode=$4; tries=${5:-5}
mkdir -p "$out"
source "$here/x_session.sh"
zl_x_session "$3"
trap 'kill -9 "${app:-}" 2>/dev/null; kill "${wm:-}" "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
log="$home/midi.log"; export ZEMBRIO_MIDI_LOG="$log"
case $mode in
  hide) tempo=300; columns=96 ;;
  # A play long enough that the edit comes inside it on a loaded machine.
  edit-*) tempo=100; columns=96 ;;
  seam|late-pause) tempo=100; columns=24 ;;
  tail-pause) tempo=100; columns=40; tail=84 ;;
  selection-hide) tempo=100; columns=40 ;;
  dialog) tempo=100; columns=160 ;;
  *) tempo=100; columns=40 ;;
esac
python3 "$here/music_score.py" "$home/music.sng" "$columns" "$tempo" ${tail:+"$tail"}
# With ZL_USER (a user id, run as root) the program runs as that ordinary
# user, with no supplementary groups.
run_as=()
if [ -n "${ZL_USER:-}" ]; then
  chmod 755 "$home"; chown -R "$ZL_USER:$ZL_USER" "$home"
  run_as=(setpriv --reuid="$ZL_USER" --regid="$ZL_USER" --clear-groups)
fi
"${run_as[@]}" "$build/zembrio-lumo" >"$out/program.log" 2>&1 &
app=$!
for _ in $(seq 200); do xdotool search --onlyvisible --name '^Setup Toolbar$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2
win() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# click WINDOW-NAME X Y [KIND [RELEASE_AT]]: a press and release at a place
# inside that window; with KIND the release is marked in the MIDI log
# (x_click.py), with RELEASE_AT (wall clock) it goes out then.
click() {
  local w; w=$(win "$1")
  eval "$(xdotool getwindowgeometry --shell "$w")"
  python3 "$here/x_click.py" $((X + $2)) $((Y + $3)) ${4:+"$log" "$4"} ${5:+"$5"}
}
main='^Zembrio Lumo$'; setup='^Setup Toolbar$'
open_score() {  # the open command, the score file's path typed in
  click "$main" 71 48; sleep 1.5
  xdotool type --delay 5 "$home/music.sng"; xdotool key Return; sleep 2
}
open_score
click "$setup" 85 37; sleep 0.5     # the Channels tab
click "$setup" 75 84; sleep 1       # track 2 current
# The hide box of track 1 as the screen shows it (black: hidden), appended to
# the log after a hide click, so the judge knows the track's state.
hide_state() {
  sleep 0.2
  local w; w=$(win "$setup")
  eval "$(xdotool getwindowgeometry --shell "$w")"
  local px; px=$(import -window root -crop 1x1+$((X + 50))+$((Y + 104)) -depth 8 txt:- 2>/dev/null | tail -1)
  case $px in
    *'#000000'*) echo "state hidden" >>"$log" ;;
    *'#FFFFFF'*) echo "state shown" >>"$log" ;;
    *) echo "state unknown" >>"$log" ;;
  esac
}
edit='^Editing Toolbar$'
sel_step=$(python3 -c "print(300.0 / $tempo * 0.04)")   # a selection play's step
export ZL_HERE=$here
# place WINDOW-NAME X Y: the screen position of a place inside that window.
place() {
  local w; w=$(win "$1")
  eval "$(xdotool getwindowgeometry --shell "$w")"
  echo "$((X + $2)) $((Y + $3))"
}
# loop_click [KIND [RELEASE_AT]]: the Editing toolbar's Loop song.
loop_click() { click "$edit" 291 40 "$@"; }
# at WALL: sleeps until that wall clock.
at() { python3 -c "import sys, time; time.sleep(max(0.0, float(sys.argv[1]) - time.time()))" "$1"; }
# select_columns FIRST LAST: the selection dragged on the grid in the command
# strip's select mode (12 pixels a column), from the middle of its first
# column to the middle of its last.
select_columns() {
  click "$main" 681 48; sleep 0.5
  local w; w=$(win "$main"); eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + 63 + 12 * $1)) $((Y + 217)); sleep 0.1
  xdotool mousedown 1; sleep 0.1
  for c in $(seq $(($1 + 1)) "$2"); do xdotool mousemove $((X + 63 + 12 * c)) $((Y + 217)); sleep 0.05; done
  sleep 0.1; xdotool mouseup 1; sleep 0.5
}
# aim_before_round_end FIRST LAST ROUND MIN MAX: the wall clock of a moment
# MIN to MAX seconds (at random) before the end of a round of the looped
# Play Selection of FIRST..LAST just started, the ROUND-th after the first
# or a later one: track 1's first note-on of the play (its first column) in
# the log's clock, turned into the wall clock with the log's samples.
# Printed as AT+ROUND_LENGTH, so a click that starts late goes a round later.
aim_before_round_end() {
  python3 - "$log" "$1" "$2" "$sel_step" "$3" "$4" "$5" <<'PY'
import os, random, sys, time
sys.path.insert(0, os.environ["ZL_HERE"])
from x_click import offset_samples
from play_changes_judge import is_on
log, first, last, step = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
k, least, most = int(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7])
steps = last - first + 1
t0 = None
for _ in range(200):
    lines = open(log).read().splitlines()
    start = max(i for i, l in enumerate(lines) if l.startswith("mark selection"))
    ons = [float(p[0]) for p in (l.split() for l in lines[start + 1:])
           if len(p) == 5 and is_on(p[1:]) and p[2][1] == "0"]
    if ons:
        t0 = ons[0]
        break
    time.sleep(0.05)
if t0 is None:
    sys.exit("no note of track 1 in the play")
samples = sorted(offset_samples(log, 9))
middle = samples[len(samples) // 2]
offset = max(o for o in samples if abs(o - middle) < 0.010)
while True:
    at = offset + t0 + (k + 1) * steps * step - random.uniform(least, most)
    if at > time.time() + 1.0:  # time for the click's own start
        break
    k += 1
print(f"{at:.6f}+{steps * step:.6f}")
PY
}
play_once() {  # the Play click, marked in the log
  click "$main" 191 48 play
}
wait_end() { zl_log_quiet 200; }  # until the log has been quiet for a second
case $mode in
  hide)
    for i in $(seq "$tries"); do
      play_once; sleep 1.5
      click "$setup" 22 108 hide
      wait_end
      click "$setup" 22 108 hide; sleep 0.5   # shown again for the next play
    done ;;
  chord)
    click "$setup" 212 37; sleep 0.5    # the Polyphonics tab
    for i in $(seq "$tries"); do
      play_once; sleep 1
      click "$setup" 120 88 tick
      sleep 1.5
      click "$setup" 120 88 untick
      wait_end
    done ;;
  clear)
    click "$main" 314 49; sleep 1   # the Editing toolbar
    for i in $(seq "$tries"); do
      [ "$i" -gt 1 ] && open_score
      play_once; sleep "1.$((RANDOM % 10))"
      click '^Editing Toolbar$' 23 40 clear
      wait_end
    done ;;
  edit-chord|edit-volume)
    if [ "$mode" = edit-chord ]; then
      click "$setup" 212 37; sleep 0.5   # the Polyphonics tab
      edit=(80 88)                       # track 1's Chord box
    else
      click "$setup" 30 84; sleep 0.5    # track 1 current
      click "$setup" 330 37; sleep 0.5   # the Sound Control tab
      edit=(60 164)                      # the Channel Volume slider, low
    fi
    # The first play is the reference; every later one has the edit.
    for i in $(seq 0 "$tries"); do
      [ "$i" -gt 0 ] && open_score
      play_once; sleep "1.$((RANDOM % 10))$((RANDOM % 10))"
      [ "$i" -gt 0 ] && click "$setup" "${edit[@]}" edit
      wait_end
      [ "$i" -gt 0 ] && [ "$mode" = edit-chord ] && { click "$setup" "${edit[@]}"; sleep 0.3; }
    done ;;
  seam)
    click "$main" 314 49; sleep 1         # the Editing toolbar
    click '^Editing Toolbar$' 291 40; sleep 0.5   # Loop song on
    round=$(python3 -c "print(25 * 0.138)")
    for i in $(seq "$tries"); do
      play_once
      start=$(python3 -c "import time; print(time.time() + 0.138)")  # column 0 is due a step after the click
      for k in 1 2 3; do
        at "$(python3 -c "print($start + ($k - 0.5) * $round)")"
        python3 "$here/hold_thread.py" "$app" 0.4 "$log" hold-mid
        at "$(python3 -c "print($start + $k * $round - 0.3)")"
        python3 "$here/hold_thread.py" "$app" 0.4 "$log" hold-seam
      done
      sleep 1
      click "$main" 220 48 stop
      wait_end
    done ;;
  selection-hide)
    first=2; last=10   # the selection's columns; 10 starts a note of track 1
    click "$main" 314 49; sleep 1           # the Editing toolbar
    select_columns "$first" "$last"
    click "$edit" 291 40; sleep 0.5         # Loop song on
    for i in $(seq "$tries"); do
      click '^Editing Toolbar$' 143 40 selection   # Play Selection
      # In the last step of a round after the first.
      at=$(aim_before_round_end "$first" "$last" 1 "$(python3 -c "print(0.25 * $sel_step)")" \
           "$(python3 -c "print(0.75 * $sel_step)")") && click "$setup" 22 108 hide "$at"
      sleep 2
      click "$main" 220 48 stop
      wait_end
      click "$setup" 22 108 show; sleep 0.5   # shown again for the next play
    done ;;
  loop-untick)
    first=2; last=7   # column 6 strikes notes two columns long
    click "$main" 314 49; sleep 1           # the Editing toolbar
    select_columns "$first" "$last"
    for i in $(seq "$tries"); do
      loop_click; sleep 0.5                 # Loop song on
      click "$edit" 143 40 selection        # Play Selection
      # Loop song off 0.13 to 0.45 s before the end of the third round or a
      # later one.
      at=$(aim_before_round_end "$first" "$last" 2 0.13 0.45) && loop_click untick "$at"
      wait_end
    done ;;
  late-pause)
    click "$main" 314 49; sleep 1           # the Editing toolbar
    round=$(python3 -c "print(($columns + 1) * 300.0 / $tempo * 0.046)")
    for i in $(seq "$tries"); do
      loop_click; sleep 0.5                 # Loop song on
      play_once
      # The user-interface thread held from 0.42 s before a seam at least 4 s
      # ahead until 0.05 s before it; Pause and track 1's hide box clicked
      # meanwhile, so the thread handles both in the wake that ends the
      # hold. One process holds and clicks (held_clicks.py), started early:
      # a process takes a second or more to start on a busy machine. The
      # seam: the play's first note-on (column 0) in the log's clock, a
      # whole number of rounds on, turned into the wall clock.
      pause_at=$(place "$edit" 171 40); hide_at=$(place "$setup" 22 108)
      read -r hold_at pause_t hide_t < <(python3 - "$log" "$round" <<'PY'
import os, sys, time
sys.path.insert(0, os.environ["ZL_HERE"])
from play_changes_judge import first_note_wall
log, round_ = sys.argv[1], float(sys.argv[2])
start = first_note_wall(log)
k = 1
while start + k * round_ < time.time() + 4.0:
    k += 1
seam = start + k * round_
print(f"{seam - 0.42:.6f} {seam - 0.30:.6f} {seam - 0.12:.6f}")
PY
)
      python3 "$here/held_clicks.py" "$app" "$log" "$hold_at" 0.37 $pause_at pause "$pause_t" $hide_at hide "$hide_t"
      sleep 1
      loop_click untick; sleep 0.5          # Loop song off
      click "$main" 191 48 resume             # Play
      wait_end
      click "$setup" 22 108 show; sleep 0.5   # shown again for the next play
    done ;;
  tail-pause)
    click "$main" 314 49; sleep 1           # the Editing toolbar
    for i in $(seq "$tries"); do
      play_once
      # Column 62.5 of the play (seconds ahead: the aim and the click each
      # start a process): its first note-on (column 0) in the log's clock,
      # turned into the wall clock.
      # The system's own interpreter: it starts in a fraction of a second
      # on a busy machine.
      pause_t=$(/usr/bin/python3 - "$log" "$(/usr/bin/python3 -c "print(300.0 / $tempo * 0.046)")" <<'PY'
import os, sys
sys.path.insert(0, os.environ["ZL_HERE"])
from play_changes_judge import first_note_wall
print(f"{first_note_wall(sys.argv[1]) + 62.5 * float(sys.argv[2]):.6f}")
PY
)
      read -r px py < <(place "$edit" 171 40)
      /usr/bin/python3 "$here/x_click.py" "$px" "$py" "$log" pause "$pause_t"; sleep 1
      click "$setup" 178 108 hide; sleep 0.5    # track 4's hide box
      click "$main" 191 48 resume               # Play
      wait_end
      click "$setup" 178 108 show; sleep 0.5    # shown again for the next try
    done ;;
  dialog)
    # mark LABEL: the moment written into the log as x_click.py marks a click
    mark() {
      python3 - "$log" "$1" <<'PY'
import os, sys, time
sys.path.insert(0, os.environ["ZL_HERE"])
from x_click import offset_samples
log, label = sys.argv[1], sys.argv[2]
now = time.time()
samples = offset_samples(log)
with open(log, "a") as f:
    f.write(f"mark {label} {now:.6f} {now:.6f} {now:.6f} " + " ".join(f"{o:.6f}" for o in samples) + "\n")
PY
    }
    export ZL_HERE=$here
    click "$main" 314 49; sleep 1   # the Editing toolbar
    for i in $(seq "$tries"); do
      play_once; sleep 2
      click "$setup" 393 239 dialog-open; sleep 3   # the melodic Inst button
      click '^Instruments$' 370 307 dialog-close; sleep 2
      click '^Editing Toolbar$' 51 40 dialog-open; sleep 3   # its Open
      xdotool key Escape; mark dialog-close; sleep 2
      click "$main" 220 48 stop
      wait_end
    done ;;
  storm)
    click "$main" 314 49; sleep 1   # the Editing toolbar
    edit='^Editing Toolbar$'
    for i in $(seq "$tries"); do
      [ "$i" -gt 1 ] && { open_score; click "$setup" 85 37; sleep 0.3; click "$setup" 75 84; sleep 0.3; }
      play_once
      for _ in $(seq 14); do
        sleep "0.$((RANDOM % 6 + 1))"
        case $((RANDOM % 16)) in
          0|1|2) click "$setup" 85 37; sleep 0.2; click "$setup" 22 108 hide; hide_state ;;
          3) click "$setup" 212 37; sleep 0.2; click "$setup" 120 88 ;;     # track 2's Chord box
          4) click "$setup" 212 37; sleep 0.2; click "$setup" 80 88 ;;      # track 1's Chord box
          5) click "$setup" 212 37; sleep 0.2; click "$setup" 120 116 ;;    # track 2's Strum box
          6) click "$setup" 212 37; sleep 0.2; click "$setup" 200 165       # the chord type list:
             sleep 0.3; xdotool key Down Return ;;                          # the next type
          7) click "$setup" 330 37; sleep 0.2; click "$setup" $((30 + RANDOM % 240)) 164 ;;  # Channel Volume
          8) click "$main" 220 48 stop ;;
          9) click "$main" 191 48 play ;;
          10) click "$edit" 171 40 pause ;;
          11) click "$edit" 143 40 selection ;;   # Play Selection (the last selection, if any)
          12) click "$edit" 291 40 loop ;;        # Loop song on or off
          13) [ $((RANDOM % 3)) = 0 ] && { click "$edit" 23 40 clear; sleep 0.5; click "$setup" 85 37; sleep 0.2
                                            click "$setup" 75 84; } ;;  # Clear, then track 2 current again
          *) sleep 0.3 ;;
        esac
      done
      click "$main" 220 48 stop
      wait_end
    done ;;
esac
sleep 1
cp "$log" "$out/midi.log"
import -window root "$out/screen.png" 2>/dev/null
python3 "$here/play_changes_judge.py" "$out/midi.log" "$mode" "$tempo"
