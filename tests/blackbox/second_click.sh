#!/usr/bin/env bash
# Clicks as a person makes them: the pointer moved once onto a command bar
# button and left at rest there, then clicks in place (xdotool click 1, no
# move in between). Each check runs TRIES times in one program session:
#   play       a score that looks like music (music_score.py, tempo 300);
#              Play, and once the song has ended, Play again in place: each
#              click plays (note-ons in the MIDI log after it)
#   save-as    Save As, Escape, Save As in place: the dialog opens each time
#   recorder   the Sound Recorder's Open File, Escape, Open File in place:
#              the dialog opens each time
#   loop       the Editing toolbar's Loop song clicked twice in place: the
#              first click turns it on (the button's picture changes), the
#              second turns it off again (the picture is back)
#   cut        a melody of one note per column (columns 0 to 9, keys 60 to
#              76); in the select mode a drag from the middle of column 1 to
#              the middle of column 4; the screen's blue tint must lie over
#              columns 1 to 4 and no other; Cut on the Editing toolbar, Save
#              As a MIDI file: the file (read with mido) holds the melody
#              without columns 1 to 4, the rest moved left by four
# Prints OK or FAIL per try and "== N of M"; exits non-zero on a failure.
#
# usage: tests/blackbox/second_click.sh BUILD_DIR OUT_DIR CHECK [TRIES]
# ZL_DISPLAY names the X display to start (default one of :60..:89); with
# ZL_WM=openbox (or metacity) the session has a window manager.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd); out=$2; check=$3; tries=${4:-5}
mkdir -p "$out"
display=${ZL_DISPLAY:-:$((60 + RANDOM % 30))}
source "$here/x_session.sh"
zl_x_session "$display"
trap 'kill -9 "${app:-}" 2>/dev/null; kill "${wm:-}" "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
log="$home/midi.log"; export ZEMBRIO_MIDI_LOG="$log"
"$build/zembrio-lumo" >"$out/program.log" 2>&1 &
app=$!
for _ in $(seq 300); do xdotool search --onlyvisible --name '^Setup Toolbar$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2

main='^Zembrio Lumo$'; edit='^Editing Toolbar$'; recorder='^Sound Recorder$'
win() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# origin WINDOW-NAME: X and Y of that window's inside on the screen (under a
# window manager xdotool's own figure may count the title bar twice).
origin() {
  local info; info=$(xwininfo -id "$(win "$1")")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
}
# press WINDOW-NAME X Y: a click at a place inside that window, moving there
# first (the checks' own set-up, not what they measure).
press() {
  origin "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.3
  xdotool click 1; sleep 0.6
}
# rest_on WINDOW-NAME X Y: the pointer moved there once and left at rest.
rest_on() {
  origin "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.8
}
# shows WINDOW-NAME: true once that window shows (5 seconds at most).
shows() {
  for _ in $(seq 50); do [ -n "$(win "$1")" ] && return 0; sleep 0.1; done
  return 1
}
gone() {
  for _ in $(seq 50); do [ -z "$(win "$1")" ] && return 0; sleep 0.1; done
  return 1
}
wait_quiet() { zl_log_quiet; }  # until the log has been quiet for a second
note_ons_after() {  # LINE: the note-ons logged after that line
  tail -n +$(($1 + 1)) "$log" | awk '$2 == "short" && substr($3, 1, 1) == "9" && $5 != "00"' | wc -l
}
open_score() {  # PATH: the Open command, the path typed in
  press "$main" 71 48; sleep 1.5
  xdotool type --delay 5 "$1"; xdotool key Return; sleep 2
}
ok=0; all=0
result() {  # VERDICT TEXT
  all=$((all + 1))
  [ "$1" = OK ] && ok=$((ok + 1))
  echo "$1 $check $2" | tee -a "$out/results.txt"
}
# dialog_again TITLE: one click in place must open that dialog, Escape closes it.
dialog_again() {
  xdotool click 1
  if shows "$1"; then result OK "try $try: the click in place opens \"$1\""
  else result FAIL "try $try: no \"$1\" after the click in place"; import -window root "$out/$check-$try.png"; fi
  xdotool key Escape; gone "$1"; sleep 0.5
}
# open_tool X WINDOW-NAME WHAT: the main window's command bar button at X opens
# a tool window; the check ends when it does not show.
open_tool() {
  press "$main" "$1" 49
  shows "$2" || { echo "FAIL $3 did not open"; exit 1; }
  sleep 1
}
# crop_button NAME: the Loop song button's face above the pointer (clear of
# the tooltip that a resting pointer brings up below it).
crop_button() {
  import -window root -crop "24x20+$((X + 291 - 12))+$((Y + 40 - 14))" +repage "$home/$1.png"
}

# A melody of one note per column, columns 0 to 9, for the cut check.
melody() {
  /usr/bin/python3 - "$1" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(os.environ["ZL_REPO"], "bench", "play_timing"))
from make_score import write_score
song = 32
notes = [["-1"] * song for _ in range(13)]
instruments = [["0"] * song for _ in range(13)]
for c, key in enumerate([60, 62, 64, 65, 67, 69, 71, 72, 74, 76]):
    notes[0][c] = str(127 - key)
write_score(sys.argv[1], notes, instruments, 100, song)
PY
}
export ZL_REPO="$here/../.."

case $check in
  play)
    /usr/bin/python3 "$here/music_score.py" "$home/music.sng" 24 300
    open_score "$home/music.sng"
    rest_on "$main" 191 48
    xdotool click 1; sleep 1; wait_quiet
    for try in $(seq "$tries"); do
      n=$(wc -l <"$log")
      xdotool click 1; sleep 1; wait_quiet
      ons=$(note_ons_after "$n")
      if [ "$ons" -gt 0 ]; then result OK "try $try: Play after the song ended plays again ($ons note-ons)"
      else result FAIL "try $try: Play after the song ended plays nothing"; fi
    done ;;
  save-as)
    rest_on "$main" 101 48
    xdotool click 1; shows '^Save music file$' && { xdotool key Escape; gone '^Save music file$'; sleep 0.5; }
    for try in $(seq "$tries"); do dialog_again '^Save music file$'; done ;;
  recorder)
    open_tool 343 "$recorder" "the Sound Recorder"
    rest_on "$recorder" 27 157
    xdotool click 1; shows '^Open File$' && { xdotool key Escape; gone '^Open File$'; sleep 0.5; }
    for try in $(seq "$tries"); do dialog_again '^Open File$'; done ;;
  loop)
    open_tool 314 "$edit" "the Editing toolbar"
    rest_on "$edit" 291 40
    crop_button before
    for try in $(seq "$tries"); do
      xdotool click 1; sleep 1; crop_button on
      xdotool click 1; sleep 1; crop_button off
      changed=$(compare -metric AE "$home/before.png" "$home/on.png" null: 2>&1)
      back=$(compare -metric AE "$home/before.png" "$home/off.png" null: 2>&1)
      if [ "${changed%% *}" != 0 ] && [ "${back%% *}" = 0 ]; then
        result OK "try $try: both clicks in place toggle Loop song"
      else
        result FAIL "try $try: Loop song after two clicks in place (pixels changed by the first: $changed, left changed after the second: $back)"
        cp "$home/on.png" "$out/loop-$try-on.png"; cp "$home/off.png" "$out/loop-$try-off.png"
        cp "$home/before.png" "$out/loop-before.png"
      fi
    done ;;
  cut)
    melody "$home/melody.sng"
    press "$main" 314 49
    shows "$edit" || { echo "FAIL the Editing toolbar did not open"; exit 1; }
    press "$edit" 318 40                  # the select state: the edit buttons work
    for try in $(seq "$tries"); do
      open_score "$home/melody.sng"
      press "$main" 681 48                # the select mode
      origin "$main"
      xdotool mousemove $((X + 63 + 12)) $((Y + 217)); sleep 0.2
      xdotool mousedown 1; sleep 0.1
      for c in 2 3 4; do xdotool mousemove $((X + 63 + 12 * c)) $((Y + 217)); sleep 0.1; done
      sleep 0.1; xdotool mouseup 1; sleep 0.6
      xdotool mousemove $((X + 63 + 12 * 8)) $((Y + 400)); sleep 0.3
      import -window root "$out/cut-$try.png"
      # Blue over red by more than 50 in both halves of a column: tinted.
      tinted=""
      for c in 0 1 2 3 4 5 6; do
        t=1
        for dx in -4 4; do
          px=$(convert "$out/cut-$try.png" -crop "1x1+$((X + 63 + 12 * c + dx))+$((Y + 217))" -depth 8 txt:- | tail -1)
          rgb=$(sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \3/p' <<<"$px")
          read -r r b <<<"$rgb"
          [ -n "$r" ] && [ $((b - r)) -gt 50 ] || t=0
        done
        [ "$t" = 1 ] && tinted="$tinted $c"
      done
      press "$edit" 50 75                 # Cut
      press "$main" 101 48                # Save As, the MIDI filter
      shows '^Save music file$' || { result FAIL "try $try: no Save As dialog"; continue; }
      xdotool type --delay 5 "$home/cut-$try.mid"; xdotool key Return; sleep 1.5
      left=$(/usr/bin/python3 - "$home/cut-$try.mid" <<'PY'
import sys, mido
f = mido.MidiFile(sys.argv[1])
ons = []
for track in f.tracks:
    t = 0
    for m in track:
        t += m.time
        if m.type == "note_on" and m.velocity > 0 and m.channel == 0:
            ons.append((t // 12, m.note))
print(" ".join(f"{c}:{k}" for c, k in sorted(ons)))
PY
)
      want="0:60 1:69 2:71 3:72 4:74 5:76"
      if [ "$tinted" = " 1 2 3 4" ] && [ "$left" = "$want" ]; then
        result OK "try $try: tint over columns$tinted; the file holds $left"
      else
        result FAIL "try $try: tint over columns${tinted:- none} (want 1 2 3 4); the file holds ${left:-nothing} (want $want)"
      fi
    done ;;
  *) echo "unknown check $check"; exit 2 ;;
esac
echo "== $check: $ok of $all (${ZL_WM:-no window manager})"
[ "$ok" = "$all" ]
