#!/usr/bin/env bash
# Times a play from outside: starts the program under Xvfb with the MIDI log,
# opens a score with a note in every column through the open command, plays
# it and reports how steady the note starts are (analyze.py).
#
# usage: bench/play_timing/run.sh [BUILD_DIR] [COLUMNS] [TEMPO]
# needs: Xvfb, xdotool, python3 (scripts/deps.sh installs them)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
columns=${2:-200}
tempo=${3:-100}
program=$(cd "$build" && pwd)/zembrio-lumo
work=$(mktemp -d)
trap 'kill "${app:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/run"
chmod 700 "$work/run"
python3 "$here/make_score.py" "$work/timing.sng" "$columns" "$tempo"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run \
  ZEMBRIO_MIDI_LOG=$work/midi.log ZEMBRIO_AUDIO=none "$program" >"$work/out.log" 2>&1 &
app=$!

# The main window's command bar: open is the second button, play the sixth.
wait_for_log() { for _ in $(seq 150); do grep -q "$1" "$work/midi.log" 2>/dev/null && return 0; sleep 0.1; done; return 1; }
wait_for_log "open" || { echo "the program did not start"; exit 1; }
# The main window opens the output as it loads, after the start-up window.
sleep 3
xdotool mousemove 78 61 click 1
sleep 1.5
xdotool type --delay 5 "$work/timing.sng"
xdotool key Return
sleep 2
# Start the play, again if a late activation stopped it.
for _ in 1 2 3; do
  : >"$work/midi.log"
  xdotool mousemove 198 61 click 1
  if wait_for_log "short 9"; then break; fi
done
# The page length: the main window shows (inner width - 70) / 12 - 1 columns
# after the first, and the play turns the page on the column after them.
width=$(xdotool search --onlyvisible --name '^Zembrio Lumo$' getwindowgeometry 2>/dev/null |
        sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' | sort -n | tail -1)
page=$(( ${width:-0} > 0 ? (width - 70) / 12 : 0 ))
# The whole-score play's step: 300 / tempo * 0.046 seconds.
step_ms=$(python3 -c "print(300.0 / $tempo * 46.0)")
# The play's length plus a margin, then whatever arrived.
for _ in $(seq $((columns * 2 + 20))); do
  [ "$(grep -c 'short 9' "$work/midi.log")" -ge "$columns" ] && break
  sleep 0.2
done
python3 "$here/analyze.py" "$work/midi.log" "$step_ms" "$page"
