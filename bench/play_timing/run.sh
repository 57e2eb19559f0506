#!/usr/bin/env bash
# Times a play from outside: starts the program under Xvfb with the MIDI log,
# opens a score with a note in every column through the open command, plays
# it and reports how steady the note starts are (analyze.py).
#
# usage: bench/play_timing/run.sh [--busy N] [--display :N] [BUILD_DIR] [COLUMNS] [TEMPO]
#   --busy N     N processes that only spin run during the play, in a session
#                of their own (as a build in another terminal would), and are
#                ended by their process group; the load average is printed
#   --display :N the Xvfb display to use (default: a random one from :90)
# The program's MIDI delivery asks for real-time scheduling; with
# ZEMBRIO_MIDI_REALTIME=0 in the environment it does not, and the report says
# which it was.
# needs: Xvfb, xdotool, python3 (scripts/deps.sh installs them)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
busy=0
display=:$((90 + RANDOM % 100))
while [ $# -gt 0 ]; do
  case $1 in
    --busy) busy=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    *) break ;;
  esac
done
build=${1:-build}
columns=${2:-200}
tempo=${3:-100}
program=$(cd "$build" && pwd)/zembrio-lumo
work=$(mktemp -d)
stop_busy() { [ -n "${spinners:-}" ] && kill -- -"$spinners" 2>/dev/null; spinners=; }
trap 'stop_busy; kill "${app:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/run"
chmod 700 "$work/run"
python3 "$here/make_score.py" "$work/timing.sng" "$columns" "$tempo"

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
# The busy processes: setsid makes the background shell the leader of a new
# session and process group, so one kill of the group ends them all.
if [ "$busy" -gt 0 ]; then
  setsid bash -c 'for _ in $(seq '"$busy"'); do (while :; do :; done) & done; wait' </dev/null >/dev/null 2>&1 &
  spinners=$!
  sleep 2
fi
echo "load before the play: $(cut -d' ' -f1-3 /proc/loadavg) (busy processes: $busy)"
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
echo "load after the play: $(cut -d' ' -f1-3 /proc/loadavg)"
stop_busy
if grep -q "real-time scheduling refused" "$work/out.log"; then
  echo "MIDI delivery: normal priority ($(grep -o 'refused: [^)]*' "$work/out.log" | head -1))"
elif [ "${ZEMBRIO_MIDI_REALTIME:-}" = 0 ]; then
  echo "MIDI delivery: normal priority (ZEMBRIO_MIDI_REALTIME=0)"
else
  echo "MIDI delivery: real-time"
fi
python3 "$here/analyze.py" "$work/midi.log" "$step_ms" "$page"
