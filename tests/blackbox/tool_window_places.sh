#!/usr/bin/env bash
# Opens the Setup, Editing and Recording toolbars and the tutorial at their
# first-start places on a real X server (Xvfb) of 1366x768, 1600x1200 and
# 1920x1080 and checks, from the windows' own geometry, that each lies wholly
# on the screen and over none of the others. Then, on the last screen, it
# stacks the four in two orders by pressing on their title strips, opens and
# cancels the main window's Open dialog, and checks that they come back in
# the order they had. Not part of ctest: it takes about a minute.
#
# usage: tests/blackbox/tool_window_places.sh BUILD_DIR [OUTPUT_DIR]
#
# Prints "ok <what>" or "FAIL <what>", leaves a screenshot per screen in
# OUTPUT_DIR (default /tmp/zl-tool-window-places) and exits non-zero when a
# check failed.
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-tool-window-places}
program="$build/zembrio-lumo"
mkdir -p "$out"
rm -f "$out"/*.png

display=${ZL_DISPLAY:-:$((60 + RANDOM % 30))}
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/x_session.sh"

app="" xvfb=""
stop_session() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ -n "${home:-}" ] && rm -rf "$home"
  app="" xvfb=""
}
trap stop_session EXIT

names=("Setup Toolbar" "Editing Toolbar" "Sound Recorder" "Zembrio Wizard")
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() { for _ in $(seq 200); do [ -n "$(window "$1")" ] && return 0; sleep 0.1; done; return 1; }
# Presses and releases the left button at x y inside window $1, moving there
# first as a user does, so the hover buttons show.
press_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2 - 2)) $((Y + $3 - 2)); sleep 0.4
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.4
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.8
}
# The tool windows that are shown, topmost first: the server lists the
# root's children (the program's windows among them) top down.
stacking() {
  local tree n w line
  tree=$(xwininfo -root -children)
  for n in "${names[@]}"; do
    w=$(window "$n")
    [ -n "$w" ] || continue
    line=$(echo "$tree" | grep -n "$(printf '0x%x ' "$w")" | head -1 | cut -d: -f1)
    [ -n "$line" ] && echo "$line $n"
  done | sort -n | cut -d' ' -f2- | tr '\n' '|'
}

for size in 1366x768 1600x1200 1920x1080; do
  echo "== $size"
  zl_x_session "$display" "$size"
  export ZEMBRIO_MIDI_LOG="$home/midi.log"
  "$program" >"$out/program-$size.log" 2>&1 &
  app=$!
  # The main window comes after the start-up window's five seconds, with
  # the Setup toolbar; the command bar's buttons 10, 11 and 12 open the
  # Editing toolbar, the Recording toolbar and the tutorial.
  wait_window "Setup Toolbar" || fail "$size: the Setup toolbar shows at the first start"
  sleep 1
  main=$(window "Zembrio Lumo")
  for left in 314 343 403; do press_in "$main" "$left" 49; done
  xdotool mousemove 1 1; sleep 0.5
  import -window root "$out/places-$size.png"
  boxes=()
  for n in "${names[@]}"; do
    w=$(window "$n")
    if [ -z "$w" ]; then fail "$size: $n shows"; continue; fi
    eval "$(xdotool getwindowgeometry --shell "$w")"
    boxes+=("$n:$X:$Y:$WIDTH:$HEIGHT")
    echo "     $n at $X,$Y size ${WIDTH}x$HEIGHT"
  done
  sw=${size%x*} sh=${size#*x}
  for i in "${!boxes[@]}"; do
    IFS=: read -r n x y w h <<<"${boxes[$i]}"
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ]; then
      ok "$size: $n lies wholly on the screen"
    else
      fail "$size: $n lies wholly on the screen"
    fi
    for j in "${!boxes[@]}"; do
      [ "$j" -gt "$i" ] || continue
      IFS=: read -r m a b c d <<<"${boxes[$j]}"
      if [ "$x" -lt $((a + c)) ] && [ "$a" -lt $((x + w)) ] && [ "$y" -lt $((b + d)) ] && [ "$b" -lt $((y + h)) ]; then
        fail "$size: $n and $m lie apart"
      else
        ok "$size: $n and $m lie apart"
      fi
    done
  done
  [ "$size" = 1920x1080 ] && break
  stop_session
done

echo "== the stacking order after a dialog"
for order in "Sound Recorder;Setup Toolbar;Zembrio Wizard;Editing Toolbar" \
             "Editing Toolbar;Zembrio Wizard;Setup Toolbar;Sound Recorder"; do
  IFS=';' read -ra pressed <<<"$order"
  for n in "${pressed[@]}"; do press_in "$(window "$n")" 150 8; done
  before=$(stacking)
  # The main window's Open button hides the tool windows around its dialog.
  for _ in 1 2 3; do press_in "$main" 71 48; [ -n "$(window "Open Score File")" ] && break; done
  [ -n "$(window "Open Score File")" ] || fail "the Open dialog shows"
  [ -z "$(stacking)" ] && ok "the tool windows hide while the dialog is up" \
    || fail "the tool windows hide while the dialog is up"
  xdotool key Escape; sleep 1.5
  after=$(stacking)
  echo "     before: $before"
  echo "     after:  $after"
  [ -n "$before" ] && [ "$before" = "$after" ] && ok "they come back in the order they had" \
    || fail "they come back in the order they had"
done
import -window root "$out/after-dialog.png"

echo "screenshots in $out"
[ "$failures" -eq 0 ]
