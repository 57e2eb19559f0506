#!/usr/bin/env bash
# Holds computer keys on the keyboard synthesizer as a player does, on a real
# X server (Xvfb) with the server's own auto-repeat, and reads the MIDI log:
# every hold must give exactly one note-on and one note-off. Not part of
# ctest: it takes about half a minute.
#
# usage: tests/blackbox/synth_key_holds.sh BUILD_DIR [OUTPUT_DIR]
# (ZL_DISPLAY names the X display to start; default one of :60..:89)
#
# The holds: "z" 2 s, "z" 2 s again, then "x" 2 s (each with xdotool keydown,
# sleep, keyup). Prints "ok <what>" or "FAIL <what>" per hold, leaves the log
# and a screenshot in OUTPUT_DIR (default /tmp/zl-synth-key-holds) and exits
# non-zero when a check failed.
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-synth-key-holds}
program="$build/zembrio-lumo"
mkdir -p "$out"

display=${ZL_DISPLAY:-:$((60 + RANDOM % 30))}
failures=0
source "$(dirname "$0")/x_session.sh"
zl_x_session "$display"
zl_start_synth "$program" "$out"

# One hold: note-ons and note-offs of `hex` in the log written meanwhile.
hold() {
  local key=$1 hex=$2
  : >"$log"
  xdotool keydown "$key"
  sleep 2
  xdotool keyup "$key"
  sleep 0.5
  local ons offs
  ons=$(grep -c "short 90 $hex 64" "$log")
  offs=$(grep -c "short 80 $hex 00" "$log")
  cp "$log" "$out/hold-$3.log"
  if [ "$ons" -eq 1 ] && [ "$offs" -eq 1 ]; then
    echo "ok   hold $3 ($key): 1 note-on, 1 note-off"
  else
    echo "FAIL hold $3 ($key): $ons note-ons, $offs note-offs"
    failures=$((failures + 1))
  fi
}
hold z 24 1
hold z 24 2
hold x 26 3
import -window root "$out/synth.png" 2>/dev/null
exit $((failures > 0))
