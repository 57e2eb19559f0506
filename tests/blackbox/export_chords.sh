#!/usr/bin/env bash
# Pieces entered with real X input, played, and saved with Save As as MIDI
# files; each file, read back by an independent reader (export_judge.py),
# must hold exactly the notes the play sent (the MIDI log), column by column
# and key by key, with no note-off of a key that is not sounding:
#   right-click  track 2, chord list Minor, "Set Polynotes on Right-Click",
#                keys 48, 53, 55, 50 drawn at columns 0, 4, 8, 12, four
#                columns each, each onset right-clicked; then the piece saved
#                as a score file, opened again, played and exported again
#   chord-box    the Setup toolbar's Chord box of track 3 ticked, two notes
#                drawn on track 3
#   music        a score of a melody, held chords, notes of several lengths
#                and a drum (music_score.py), opened with the Open command
# Each piece runs TRIES times, each in a program session of its own.
#
# usage: tests/blackbox/export_chords.sh BUILD_DIR OUT_DIR DISPLAY [TRIES]
# With ZL_WM=openbox the session has a window manager.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd); out=$2; display=$3; tries=${4:-3}
mkdir -p "$out"
judge=(/usr/bin/python3 "$here/export_judge.py")
step=0.138   # a whole-score play's step at the starting tempo 100
main='^Zembrio Lumo$'; setup='^Setup Toolbar$'

win() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# origin WINDOW-ID: X and Y of its inside's top left corner on the screen
# (under a window manager xdotool's own figure may count the title bar twice).
origin() {
  local info; info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
}
# press WINDOW-NAME X Y [BUTTON]: a click at a place inside that window.
press() {
  local w; w=$(win "$1")
  origin "$w"
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.1
  xdotool click "${4:-1}"; sleep 0.4
}
# Grid places inside the main window: column c, key k (8 pixels a row, the
# view's first row 35 at the start).
grid_x() { echo $((63 + 12 * $1)); }
grid_y() { echo $((119 + (127 - $1 - 35) * 8)); }
# note COLUMN KEY LENGTH: drawn with the left button held along its columns.
note() {
  local w; w=$(win "$main"); origin "$w"
  local x0 x1 y
  x0=$((X + $(grid_x "$1"))); x1=$((X + $(grid_x $(($1 + $3 - 1))))); y=$((Y + $(grid_y "$2")))
  xdotool mousemove "$x0" "$y" mousedown 1; sleep 0.15
  xdotool mousemove $((x0 + 4)) "$y"; sleep 0.1
  xdotool mousemove "$x1" "$y"; sleep 0.15
  xdotool mouseup 1; sleep 0.3
}
track() { press "$main" $((58 + 19 * ($1 - 1))) 78; }   # the main window's track button
# command X: a command bar button.
command() { press "$main" "$1" 48; }
save_as() {  # FILE [score]: Save As, the MIDI filter (or the score filter)
  command 101; sleep 1.5
  local d; d=$(win '^Save music file$')
  [ -n "$d" ] || { echo "   no Save As dialog"; return 1; }
  if [ "${2:-}" = score ]; then
    origin "$d"
    xdotool mousemove $((X + 307)) $((Y + 388)) click 1; sleep 0.5
    xdotool key Down Return; sleep 0.3
    xdotool mousemove $((X + 312)) $((Y + 358)) click 1; sleep 0.2
  fi
  xdotool type --delay 5 "$1"; xdotool key Return; sleep 1.5
}
open_score() {
  command 71; sleep 1.5
  xdotool type --delay 5 "$1"; xdotool key Return; sleep 2
}
wait_quiet() { zl_log_quiet; }  # until the log has been quiet for a second
play() {  # LABEL: the Play click, marked in the log, and the play's end
  local w; w=$(win "$main"); origin "$w"
  /usr/bin/python3 "$here/x_click.py" $((X + 191)) $((Y + 48)) "$log" "$1"
  sleep 1; wait_quiet
}
judge() {  # LABEL FILE
  if [ -s "$2" ]; then "${judge[@]}" "$log" "$1" "$2" "$step" | tee -a "$out/results.txt"
  else echo "FAIL $1: no file written" | tee -a "$out/results.txt"; fi
}

start() {
  source "$here/x_session.sh"
  zl_x_session "$display"
  export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
  log="$home/midi.log"; export ZEMBRIO_MIDI_LOG="$log"
  "$build/zembrio-lumo" >"$out/program.log" 2>&1 &
  app=$!
  for _ in $(seq 200); do win "$setup" >/dev/null && [ -n "$(win "$setup")" ] && break; sleep 0.1; done
  sleep 2
}
stop() {
  kill -9 "$app" 2>/dev/null; wait "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  cp "$log" "$out/$1.log" 2>/dev/null
  rm -rf "$home"
}
trap 'kill -9 "${app:-}" 2>/dev/null; kill "${wm:-}" "${xvfb:-}" 2>/dev/null' EXIT

# export_sounds.sh sources this file for its session, clicks and judge only.
[ -n "${ZL_EXPORT_HELPERS_ONLY:-}" ] && return 0

: >"$out/results.txt"
for try in $(seq "$tries"); do
  echo "== try $try"
  start
  track 2
  press "$main" 396 78; press "$main" 371 123                 # the chord list: Minor
  command 131; press "$main" 243 102                          # Set Polynotes on Right-Click
  note 0 48 4; note 4 53 4; note 8 55 4; note 12 50 4
  for c in "0 48" "4 53" "8 55" "12 50"; do
    set -- $c
    w=$(win "$main"); origin "$w"
    xdotool mousemove $((X + $(grid_x "$1"))) $((Y + $(grid_y "$2"))); sleep 0.1; xdotool click 3; sleep 0.3
  done
  play right-click
  save_as "$home/right-click.mid"
  judge right-click "$home/right-click.mid"
  [ "$try" = 1 ] && import -window root "$out/right-click.png"
  save_as "$home/piece.sng" score
  open_score "$home/piece.sng"
  play reopened
  save_as "$home/reopened.mid"
  judge reopened "$home/reopened.mid"
  stop "right-click-$try"

  start
  press "$setup" 213 37                                      # the Polyphonics tab
  press "$setup" 168 88                                      # track 3's Chord box
  track 3
  note 2 60 3; note 6 65 2
  play chord-box
  save_as "$home/chord-box.mid"
  judge chord-box "$home/chord-box.mid"
  [ "$try" = 1 ] && import -window root "$out/chord-box.png"
  stop "chord-box-$try"

  start
  /usr/bin/python3 "$here/music_score.py" "$home/music.sng" 40 100
  open_score "$home/music.sng"
  play music
  save_as "$home/music.mid"
  judge music "$home/music.mid"
  stop "music-$try"
done
echo "== $(grep -c '^OK' "$out/results.txt") of $(grep -c -E '^(OK|FAIL)' "$out/results.txt") exports hold what the play sounds"
