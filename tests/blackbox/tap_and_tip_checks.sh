#!/usr/bin/env bash
# Quick presses as a touchpad tap or `xdotool click` sends them (press and
# release with no pause), on a real X server (Xvfb) of 1024x768:
#
# - taps: five taps on the main window's title strip, five on its bottom
#   band, five on the Setup toolbar's and five on the tutorial's title
#   strip, each followed by a 200-pixel move of the pointer: the window
#   stays where it was (a move the window manager started for a press
#   already released would make it follow the pointer until the next
#   click); then a press held while the pointer moves 200 pixels still
#   drags the main window.
# - tips: three fresh starts; the tutorial's first lesson, step 1, then
#   step 2 0.3 s later, with as many busy processes as cores: step 1's tip
#   shows, then, once it is closed and step 1 has run, step 2's, each at its
#   place beside its step and as tall as its text, and no further pop-up
#   after them.
#
# Not part of ctest: it takes about three minutes.
#
# usage: [ZL_WM=openbox|metacity] [ZL_DISPLAY=:N] [ZL_PARTS="taps tips"] [ZL_BUSY=N]
#        tests/blackbox/tap_and_tip_checks.sh BUILD_DIR [OUTPUT_DIR]
#
# ZL_BUSY sets the number of busy processes (the number of cores unless
# told). Prints "ok <what>" or "FAIL <what>", leaves screenshots in OUTPUT_DIR
# (default /tmp/zl-tap-and-tip) and exits non-zero when a check failed.
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-tap-and-tip}
program="$build/zembrio-lumo"
mkdir -p "$out"
rm -f "$out"/*.png

display=${ZL_DISPLAY:-:$((60 + RANDOM % 30))}
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
part() { [ -z "${ZL_PARTS:-}" ] || [[ " $ZL_PARTS " == *" $1 "* ]]; }
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/x_session.sh"

app="" xvfb="" busy=()
stop_busy() {
  local p
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${busy[@]}"; do wait "$p" 2>/dev/null; done
  busy=()
}
stop_session() {
  stop_busy
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ -n "${home:-}" ] && rm -rf "$home"
  app="" xvfb="" wm=""
}
trap stop_session EXIT

window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() { for _ in $(seq 300); do [ -n "$(window "$1")" ] && return 0; sleep 0.1; done; return 1; }
geometry() { local X Y WIDTH HEIGHT SCREEN WINDOW; eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }

# A fresh session and start of the program; sets $app and $main.
fresh_start() {
  zl_x_session "$display" 1024x768
  "$program" >>"$out/program.log" 2>&1 &
  app=$!
  main=""
  wait_window "Zembrio Lumo" && main=$(window "Zembrio Lumo")
  sleep 1.5
}

# Five taps at (rx, ry) inside window $1, named $2, each followed by a
# 200-pixel move of the pointer: the window must stay where it was.
taps_stay() {
  local win=$1 name=$2 rx=$3 ry=$4 still=0 n s x0 y0 x1 y1
  for n in 1 2 3 4 5; do
    read -r x0 y0 _ _ <<<"$(geometry "$win")"
    xdotool mousemove $((x0 + rx)) $((y0 + ry)); sleep 0.4
    xdotool click 1; sleep 0.4
    # The pointer travels 200 pixels in small steps, as a hand moves it.
    for s in $(seq 1 10); do xdotool mousemove $((x0 + rx - s * 20)) $((y0 + ry + s * 4)); sleep 0.03; done
    sleep 1
    read -r x1 y1 _ _ <<<"$(geometry "$win")"
    [ "$n" = 1 ] && import -window root "$out/tap-${name// /-}.png"
    echo "     $name, tap $n: window at $x0,$y0 before, $x1,$y1 after the pointer's move"
    if [ "$x1,$y1" = "$x0,$y0" ]; then
      still=$((still + 1))
    else
      # A move left running ends at the next click; the window goes back.
      xdotool click 1; sleep 0.5
      xdotool windowmove "$win" "$x0" "$y0"; sleep 0.5
    fi
  done
  [ "$still" -eq 5 ] && ok "$still of 5 taps on the $name leave the window where it was" \
    || fail "$still of 5 taps on the $name leave the window where it was"
}

if part taps; then
echo "== taps on the windows' drag strips${ZL_WM:+ under $ZL_WM}"
fresh_start
if [ -z "$main" ]; then
  fail "the main window did not show"
else
  read -r mx my mw mh <<<"$(geometry "$main")"
  # Inside the window: the title strip right of the caption, and the bottom
  # band right of the Setup toolbar, which covers its left part.
  taps_stay "$main" "main window's title strip" $((mw / 2)) 8
  taps_stay "$main" "main window's bottom band" $((mw * 3 / 4)) $((mh - 8))
  setup=$(window "Setup Toolbar")
  read -r _ _ sw _ <<<"$(geometry "$setup")"
  taps_stay "$setup" "Setup toolbar's title strip" $((sw / 2)) 8
  xdotool mousemove $((mx + 405)) $((my + 48)); sleep 0.4; xdotool click 1  # the tutorial
  wait_window "Zembrio Wizard"
  sleep 1.5
  wizard=$(window "Zembrio Wizard")
  read -r _ _ ww _ <<<"$(geometry "$wizard")"
  taps_stay "$wizard" "tutorial's title strip" $((ww / 2)) 8
  # A held press still drags, by the title strip.
  read -r x0 y0 _ _ <<<"$(geometry "$main")"
  xdotool mousemove $((x0 + mw / 2)) $((y0 + 8)); sleep 0.4
  xdotool mousedown 1; sleep 0.15
  for s in $(seq 1 10); do xdotool mousemove $((x0 + mw / 2 - s * 20)) $((y0 + 8 + s * 4)); sleep 0.05; done
  sleep 0.3
  xdotool mouseup 1; sleep 1
  read -r x1 y1 _ _ <<<"$(geometry "$main")"
  echo "     held press on the title strip: window at $x0,$y0 before, $x1,$y1 after"
  # A window manager may keep the window's top edge on the screen.
  [ $((x0 - x1)) -ge 150 ] && ok "a held press on the title strip drags the window" \
    || fail "a held press on the title strip drags the window"
fi
stop_session
fi

if part tips; then
echo "== two tutorial steps clicked 0.3 s apart beside ${ZL_BUSY:-$(nproc)} busy processes${ZL_WM:+ under $ZL_WM}"
good=0
for run in 1 2 3; do
  fresh_start
  read -r mx my _ _ <<<"$(geometry "$main")"
  xdotool mousemove $((mx + 405)) $((my + 48)); sleep 0.4; xdotool click 1  # the tutorial
  wait_window "Zembrio Wizard"
  sleep 1.5
  wizard=$(window "Zembrio Wizard")
  read -r wx wy _ _ <<<"$(geometry "$wizard")"
  for _ in $(seq "${ZL_BUSY:-$(nproc)}"); do (while :; do :; done) & busy+=($!); done
  sleep 1
  # Both clicks from one process, so that a busy machine cannot stretch
  # the gap between them (a process started late would click after the
  # tip came up under the pointer, on the tip).
  python3 - "$(dirname "$0")" $((wx + 96)) $((wy + 127)) $((wx + 96)) $((wy + 147)) <<'PY'
import sys, time
sys.path.insert(0, sys.argv[1])
from x_click import Pointer
x1, y1, x2, y2 = map(int, sys.argv[2:6])
p = Pointer()
p.click(x1, y1)
time.sleep(0.3 - 0.08)  # release to release 0.3 s (each click moves, then holds 30 ms)
p.click(x2, y2)
p.close()
PY
  seen=()
  for n in 1 2; do
    tip=""
    for _ in $(seq 300); do tip=$(tip_shown) && break; sleep 0.1; done
    [ -n "$tip" ] || { seen+=("none"); break; }
    sleep 0.5
    read -r tip tx ty tw th <<<"$(tip_shown)"
    seen+=("$tx,$ty ${tw}x$th")
    import -window root "$out/tips-start-$run-tip-$n.png"
    xdotool mousemove $((tx + 348)) $((ty + 10)); sleep 0.3; xdotool click 1  # its close image
    for _ in $(seq 100); do tip_shown >/dev/null || break; sleep 0.1; done
  done
  sleep 3
  extra=no
  tip_shown >/dev/null && extra=yes
  stop_busy
  # Step 1's tip beside its label (23 pixels down its panel), then step 2's
  # (42 down), each 500 twips left of the wizard and 1500 below the label;
  # a pop-up without its text is one line high (26 pixels).
  want1="$((wx - 33)),$((wy + 23 + 100))" want2="$((wx - 33)),$((wy + 42 + 100))"
  this=yes
  [ "${#seen[@]}" = 2 ] || this=no
  [ "${seen[0]%% *}" = "$want1" ] && [ "${seen[1]%% *}" = "$want2" ] || this=no
  for s in "${seen[@]}"; do [ "${s##*x}" -gt 40 ] 2>/dev/null || this=no; done
  [ "$extra" = no ] || this=no
  echo "     start $run: tips at ${seen[*]} (wanted $want1, then $want2), another pop-up after them $extra"
  [ "$this" = yes ] && good=$((good + 1))
  stop_session
done
[ "$good" -eq 3 ] && ok "$good of 3 starts show both steps' tips, each at its place" \
  || fail "$good of 3 starts show both steps' tips, each at its place"
fi

exit $((failures > 0))
