#!/usr/bin/env bash
# Changes made with real X input during plays of a score that looks like
# music (tests/blackbox/music_score.py), judged from the MIDI log:
#   hide    tempo 300: track 2 current, track 1 (two-column notes) hidden
#           1.5 s into the play; its sounding note ends at the click and
#           none of its notes starts after it
#   chord   tempo 100: track 2's Chord box ticked 1 s into the play and
#           unticked 1.5 s later; every note ends before the play's last
#           reset and no key is struck while it sounds
#   storm   tempo 100: random clicks on the Setup toolbar's boxes (hide,
#           Chord, Strum), its tabs, Play and Stop during plays; no key
#           struck while it sounds, nothing left sounding at a play's end
#           and no note of a hidden track
# Each runs TRIES times in one program session. With ZL_USER=UID (as root)
# the program runs as that ordinary user.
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
  *) tempo=100; columns=40 ;;
esac
python3 "$here/music_score.py" "$home/music.sng" "$columns" "$tempo"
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
# click WINDOW-NAME X Y [EVENT]: a press and release at a place inside that
# window, in one xdotool run; EVENT (with the log's length for a play) goes
# to the events file with the wall time just before that run, so that every
# click's record lies the same way before its release.
click() {
  local w; w=$(win "$1")
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ -n "${4:-}" ] && echo "$4 $(now) $(wc -l <"$log")" >>"$out/events"
  xdotool mousemove $((X + $2)) $((Y + $3)) sleep 0.05 mousedown 1 sleep 0.03 mouseup 1
}
main='^Zembrio Lumo$'; setup='^Setup Toolbar$'
now() { date +%s.%N; }
click "$main" 71 48; sleep 1.5
xdotool type --delay 5 "$home/music.sng"; xdotool key Return; sleep 2
click "$setup" 85 37; sleep 0.5     # the Channels tab
click "$setup" 75 84; sleep 1       # track 2 current
: >"$out/events"
play_once() {  # notes the wall time of the Play click, and waits for the play to end
  click "$main" 191 48 play
}
wait_end() {  # until the log has been quiet for a second
  local n m
  for _ in $(seq 200); do
    n=$(wc -l <"$log"); sleep 1; m=$(wc -l <"$log")
    [ "$n" = "$m" ] && break
  done
}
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
  storm)
    for i in $(seq "$tries"); do
      play_once
      for _ in $(seq 12); do
        sleep "0.$((RANDOM % 6 + 1))"
        case $((RANDOM % 9)) in
          0|1|7) click "$setup" 85 37; sleep 0.2; click "$setup" 22 108 hide ;;
          2) click "$setup" 212 37; sleep 0.2; click "$setup" 120 88 ;;
          3) click "$setup" 212 37; sleep 0.2; click "$setup" 120 116 ;;
          4) click "$setup" 212 37; sleep 0.2; click "$setup" 84 88 ;;
          5) click "$main" 220 48 stop ;;
          6) click "$main" 191 48 play ;;
          8) sleep 0.3 ;;
        esac
      done
      wait_end
    done ;;
esac
sleep 1
cp "$log" "$out/midi.log"
import -window root "$out/screen.png" 2>/dev/null
python3 "$here/play_changes_judge.py" "$out/midi.log" "$out/events" "$mode" "$tempo"
