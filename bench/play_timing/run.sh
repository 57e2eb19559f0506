#!/usr/bin/env bash
# Times a play from outside: starts the program under Xvfb with the MIDI log,
# opens a score with a note in every column through the open command, plays
# it and reports how steady the note starts are (analyze.py).
#
# usage: bench/play_timing/run.sh [--busy N] [--display :N] [--user UID]
#                                  [--realtime-kit] [BUILD_DIR] [COLUMNS] [TEMPO]
#   --busy N     N processes that only spin run during the play, in a session
#                of their own (as a build in another terminal would), and are
#                ended by their process group; the load average is printed
#   --display :N the Xvfb display to use (default: a random one from :90)
#   --user UID   (run as root) the program runs as that ordinary user, with
#                no supplementary groups and RLIMIT_RTPRIO 0, from a copy in
#                a folder of its own, as a desktop user would run it
#   --realtime-kit (run as root) the RealtimeKit stand-in the build makes
#                (tests/realtime_kit_standin) serves as root on a private bus
#                that the program takes for its system bus; the requests it
#                answered are printed
# The program's MIDI delivery asks for real-time scheduling; with
# ZEMBRIO_REALTIME=0 (or ZEMBRIO_MIDI_REALTIME=0) in the environment it does
# not. The report says
# the scheduling class its threads had during the play (FF or RR:
# real-time) and how often it said it runs at normal priority.
# needs: Xvfb, xdotool, python3, setpriv (scripts/deps.sh installs them)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
busy=0
user=
realtime_kit=
display=:$((90 + RANDOM % 100))
while [ $# -gt 0 ]; do
  case $1 in
    --busy) busy=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --user) user=$2; shift 2 ;;
    --realtime-kit) realtime_kit=1; shift ;;
    *) break ;;
  esac
done
build=${1:-build}
columns=${2:-200}
tempo=${3:-100}
build=$(cd "$build" && pwd)
program=$build/zembrio-lumo
work=$(mktemp -d)
source "$here/play_steps.sh"
# Only the processes started here, each by its id (an unset one is skipped:
# "kill 0" would end the script's whole process group).
stop_started() { for p in ${app:-} ${xvfb:-} ${service:-}; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap 'zl_stop_spinners; stop_started; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/run"
chmod 700 "$work/run"
python3 "$here/make_score.py" "$work/timing.sng" "$columns" "$tempo"
: >"$work/midi.log"
run_as=()
if [ -n "$user" ]; then
  # The user's own copy of the program and of everything it writes.
  cp "$program" "$work/zembrio-lumo"
  program=$work/zembrio-lumo
  chmod 755 "$work"
  chown -R "$user:$user" "$work"
  run_as=(setpriv --reuid="$user" --regid="$user" --clear-groups)
fi
extra_env=()
if [ -n "$realtime_kit" ]; then
  mkdir -p "$work/bus"
  "$build/tests/realtime_kit_standin" "$work/bus" >"$work/realtime_kit.log" 2>"$work/realtime_kit.err" &
  service=$!
  for _ in $(seq 100); do grep -q '^DBUS_SYSTEM_BUS_ADDRESS=' "$work/realtime_kit.log" && break; sleep 0.1; done
  address=$(sed -n 's/^DBUS_SYSTEM_BUS_ADDRESS=//p' "$work/realtime_kit.log")
  [ -n "$address" ] || { echo "the RealtimeKit stand-in did not start:"; cat "$work/realtime_kit.err"; exit 1; }
  extra_env=(DBUS_SYSTEM_BUS_ADDRESS="$address")
fi

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"${run_as[@]}" env "${extra_env[@]}" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work/run" ZEMBRIO_MIDI_LOG="$work/midi.log" ZEMBRIO_AUDIO=none "$program" \
  >"$work/out.log" 2>&1 &
app=$!

# The main window's command bar: open is the second button, play the sixth.
wait_for_log() { for _ in $(seq 150); do grep -q "$1" "$work/midi.log" 2>/dev/null && return 0; sleep 0.1; done; return 1; }
wait_for_log "open" || { echo "the program did not start"; exit 1; }
# The main window opens the output as it loads, after the start-up window.
sleep 3
zl_open_score "$work/timing.sng"
zl_start_spinners "$busy"
echo "load before the play: $(cut -d' ' -f1-3 /proc/loadavg) (busy processes: $busy)"
# Start the play, again if a late activation stopped it.
for _ in 1 2 3; do
  : >"$work/midi.log"
  zl_press_play
  if wait_for_log "short 9"; then break; fi
done
# The page length: the main window shows (inner width - 70) / 12 - 1 columns
# after the first, and the play turns the page on the column after them.
width=$(xdotool search --onlyvisible --name '^Zembrio Lumo$' getwindowgeometry 2>/dev/null |
        sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' | sort -n | tail -1)
page=$(( ${width:-0} > 0 ? (width - 70) / 12 : 0 ))
# The whole-score play's step: 300 / tempo * 0.046 seconds.
step_ms=$(python3 -c "print(300.0 / $tempo * 46.0)")
# The scheduling class of each of the program's threads during the play.
classes=$(ps -L -o cls= -p "$app" 2>/dev/null | sort | uniq -c | tr -s ' \n' ' ')
# The play's length plus a margin, then whatever arrived.
for _ in $(seq $((columns * 2 + 20))); do
  [ "$(grep -c 'short 9' "$work/midi.log")" -ge "$columns" ] && break
  sleep 0.2
done
echo "load after the play: $(cut -d' ' -f1-3 /proc/loadavg)"
zl_stop_spinners
echo "runs as: $(ps -o user= -p "$app" 2>/dev/null || echo "?") (RLIMIT_RTPRIO $(awk '/^Max realtime priority/ {print $4}' "/proc/$app/limits" 2>/dev/null)), threads by scheduling class:${classes:- ?}"
echo "said it runs at normal priority: $(grep -c "runs at normal priority" "$work/out.log") time(s)"
if [ -n "$realtime_kit" ]; then
  echo "RealtimeKit stand-in: $(grep -v '^DBUS_SYSTEM_BUS_ADDRESS=' "$work/realtime_kit.log" | tr '\n' ';')"
fi
if grep -q "real-time scheduling refused" "$work/out.log"; then
  echo "MIDI delivery: normal priority ($(grep -o 'refused: [^)]*' "$work/out.log" | head -1))"
elif [ "${ZEMBRIO_REALTIME:-}" = 0 ] || [ "${ZEMBRIO_MIDI_REALTIME:-}" = 0 ]; then
  echo "MIDI delivery: normal priority (real-time turned off in the environment)"
else
  echo "MIDI delivery: real-time"
fi
python3 "$here/analyze.py" "$work/midi.log" "$step_ms" "$page"
