#!/usr/bin/env bash
# Opens the Setup, Editing and Recording toolbars and the tutorial at their
# first-start places on a real X server (Xvfb) of 800x600, 1024x768,
# 1152x864, 1366x768, 1600x1200 and 1920x1080 and checks, from the windows'
# own geometry, that each lies wholly on the screen and clear of the main
# window's command bar and inside no other; that from 1024x768 up none covers
# the title strip of one opened before it, and from 1366x768 up none lies
# over another; and at 800x600 that each title strip shows at least four
# fifths of itself under the windows opened after it. Then, on the last
# screen, it stacks the four in two orders by pressing on their title strips,
# opens (with one press) and cancels the main window's Open dialog, and
# checks that they come back in the order they had; and it visits the
# synthesizer (the Keyboard button, then the synthesizer's Composer button)
# and checks that the main window and the four come back in the order they
# had.
#
# At 1024x768 it then starts the program with each of 99999999, 600000,
# 300000000, -300000000 and 1e30 stored as the main window's left, top,
# width and height in turn and checks that the main window shows wholly on
# the screen at once, at its first-start place for a value the window system
# refuses or a place off the screen; that a place stored on a 2560x1440
# screen is fitted to this one; and that a start with a huge stored size
# stays under 600 MB. It opens the Recording Log from the Recording toolbar,
# clicks on the grid and checks that the log stays above the toolbar and the
# tutorial; and it plays a selection with the Editing toolbar's Play five
# times and checks from the MIDI log that every play sounds all its notes.
# Then (window_stacking_checks.sh) the first press on Open and Save As after
# a fresh start, the tool windows after a visit to the synthesizer and with
# the main window minimised, stored heights too small to use, the
# keyboard after a tool window of the synthesizer closes, the keyboard after
# each of the program's own modal windows closes, two tutorial steps
# clicked in quick succession, a press on another window right after a
# modal window closed, and the keyboard after the recorder's Open File.
# Then (keyboard_return_checks.sh) the keyboard when another application
# was used: the Setup toolbar's chooser reached from it, a tip shown after a
# press on it, and the file dialog's "replace?" box answered No.
# Not part of ctest: it takes about twelve minutes.
#
# usage: [ZL_WM=openbox|metacity] [ZL_SECTIONS="places main stacking keyboard"]
#        tests/blackbox/tool_window_places.sh BUILD_DIR [OUTPUT_DIR]
#
# With ZL_WM the session runs under that window manager; without it there is
# none, and the program drags its windows itself. ZL_SECTIONS runs only the
# parts named: places (the first-start places and the stacking order after a
# dialog and the synthesizer), main (main_window_places.sh), stacking
# (window_stacking_checks.sh), keyboard (keyboard_return_checks.sh).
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
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ -n "${home:-}" ] && rm -rf "$home"
  app="" xvfb=""
}
trap stop_session EXIT

names=("Setup Toolbar" "Editing Toolbar" "Sound Recorder" "Zembrio Wizard")
strip=24  # a window's title strip, in pixels
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# Whether the boxes x y w h and a b c d overlap.
overlap() { [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]; }
wait_window() { for _ in $(seq 200); do [ -n "$(window "$1")" ] && return 0; sleep 0.1; done; return 1; }
# Whether box x y w h lies wholly inside box a b c d.
inside() {
  [ "$1" -ge "$5" ] && [ "$2" -ge "$6" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ]
}
# The percentage of the title strip of box x y w h that none of the boxes
# given after it as x:y:w:h covers, counted pixel by pixel.
strip_shown() {
  python3 - "$strip" "$@" <<'PY'
import sys
strip, x, y, w, h = map(int, sys.argv[1:6])
over = [tuple(map(int, a.split(":"))) for a in sys.argv[6:]]
shown = sum(1 for i in range(x, x + w) for j in range(y, y + strip)
            if not any(a <= i < a + c and b <= j < b + d for a, b, c, d in over))
print(100 * shown // (w * strip))
PY
}
# Presses and releases the left button at x y inside window $1, moving there
# first as a user does, so the hover buttons show.
press_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2 - 2)) $((Y + $3 - 2)); sleep 0.4
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.4
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.8
}
# The windows named (the tool windows unless told) that are shown, topmost
# first. Without a window manager the server lists the root's children (the
# program's windows among them) top down; a window manager puts each window
# in a frame of its own and lists the windows bottom up in
# _NET_CLIENT_LIST_STACKING.
stacking() {
  local order n w line
  [ $# -gt 0 ] || set -- "${names[@]}"
  if [ -n "${ZL_WM:-}" ]; then
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tac)
  else
    order=$(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*')
  fi
  for n in "$@"; do
    w=$(window "$n")
    [ -n "$w" ] || continue
    line=$(echo "$order" | grep -n "$(printf '0x%x$' "$w")" | head -1 | cut -d: -f1)
    [ -n "$line" ] && echo "$line $n"
  done | sort -n | cut -d' ' -f2- | tr '\n' '|'
}

settings_file() { echo "$XDG_CONFIG_HOME/Zembrio LumoTesk 2.3.1.ini"; }
# Starts the program with the settings given as key=value lines (keys
# escaped the INI way: a blank as %20) and waits for its main window; sets
# $app and $main.
start_with() {
  mkdir -p "$XDG_CONFIG_HOME"
  printf '[Settings]\n' >"$(settings_file)"
  printf '%s\n' "$@" >>"$(settings_file)"
  "$program" >>"$out/program-places.log" 2>&1 &
  app=$!
  main=""
  for _ in $(seq 300); do
    main=$(window "Zembrio Lumo")
    [ -n "$main" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
}
end_program() { [ -n "$app" ] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null; app=""; }
geometry() { local X Y WIDTH HEIGHT SCREEN WINDOW; eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X,$Y ${WIDTH}x$HEIGHT"; }

# ZL_SECTIONS picks parts by name (any of: places main stacking keyboard); all
# by default.
want() { [ -z "${ZL_SECTIONS:-}" ] || [[ " $ZL_SECTIONS " == *" $1 "* ]]; }

if want places; then
for size in 800x600 1024x768 1152x864 1366x768 1600x1200 1920x1080; do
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
  # The command bar strip: 26 pixels in from the main window's left, 33 down,
  # 62 high and 50 narrower than the window.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  bar="$((X + 26)):$((Y + 33)):$((WIDTH - 50)):62"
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
    IFS=: read -r a b c d <<<"$bar"
    if overlap "$x" "$y" "$w" "$h" "$a" "$b" "$c" "$d"; then
      fail "$size: $n leaves the command bar clear"
    else
      ok "$size: $n leaves the command bar clear"
    fi
    above=()
    for j in "${!boxes[@]}"; do
      [ "$j" -gt "$i" ] || continue
      IFS=: read -r m a b c d <<<"${boxes[$j]}"
      above+=("$a:$b:$c:$d")
    done
    shown=$(strip_shown "$x" "$y" "$w" "$h" "${above[@]}")
    if [ "$shown" -ge 80 ]; then
      ok "$size: $shown% of the title strip of $n shows under the windows opened after it"
    else
      fail "$size: $shown% of the title strip of $n shows under the windows opened after it"
    fi
    for j in "${!boxes[@]}"; do
      [ "$j" -ne "$i" ] || continue
      IFS=: read -r m a b c d <<<"${boxes[$j]}"
      if inside "$x" "$y" "$w" "$h" "$a" "$b" "$c" "$d"; then
        fail "$size: $n lies inside $m"
      else
        ok "$size: $n lies inside no other ($m)"
      fi
      [ "$j" -lt "$i" ] || continue
      [ "${size%x*}" -ge 1024 ] || continue
      # $n opened after $m: it leaves $m's title strip showing.
      if overlap "$x" "$y" "$w" "$h" "$a" "$b" "$c" "$strip"; then
        fail "$size: $n leaves the title strip of $m showing"
      else
        ok "$size: $n leaves the title strip of $m showing"
      fi
      [ "${size%x*}" -ge 1366 ] || continue
      if overlap "$x" "$y" "$w" "$h" "$a" "$b" "$c" "$d"; then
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
  # The main window's Open button hides the tool windows around its dialog;
  # one press opens it, also right after the presses on the title strips.
  press_in "$main" 71 48
  for _ in $(seq 20); do [ -n "$(window "Open Score File")" ] && break; sleep 0.1; done
  [ -n "$(window "Open Score File")" ] && ok "one press on Open opens the dialog" \
    || fail "one press on Open opens the dialog"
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

echo "== the stacking order after a visit to the synthesizer"
before=$(stacking "Zembrio Lumo" "${names[@]}")
# The command bar's Keyboard button; the synthesizer hides the main window
# (and with it the windows it owns) until its Composer button brings it back.
press_in "$main" 373 48
wait_window "Zembrio Keyboard" || fail "the synthesizer shows"
sleep 1
synth=$(window "Zembrio Keyboard")
import -window root "$out/synthesizer.png"
[ -n "$synth" ] && press_in "$synth" 115 46
wait_window "Zembrio Lumo" || fail "the main window comes back"
sleep 1.5
after=$(stacking "Zembrio Lumo" "${names[@]}")
echo "     before: $before"
echo "     after:  $after"
[ -n "$before" ] && [ "$before" = "$after" ] && ok "they come back in the order they had" \
  || fail "they come back in the order they had"
import -window root "$out/after-synthesizer.png"
stop_session
fi

want main && source "$(dirname "$0")/main_window_places.sh"
want stacking && source "$(dirname "$0")/window_stacking_checks.sh"
want keyboard && source "$(dirname "$0")/keyboard_return_checks.sh"

echo "screenshots in $out"
[ "$failures" -eq 0 ]
