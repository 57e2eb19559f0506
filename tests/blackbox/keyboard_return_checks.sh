# Sourced by tool_window_places.sh, with its helpers (ok, fail, window,
# wait_window, press_in, stop_session, start_with, end_program) and
# $program, $out and $display; the helpers of window_stacking_checks.sh
# (fresh_start, has_keyboard, tip_shown, wait_tip) come from there. Where
# the keyboard is when the user has another application at hand (an
# `xmessage` right of the main window, which is made narrower for it on a
# 1600x1000 screen: a manager raises a tool window's owner with it, and the
# main window would cover an application over it):
#
# - Five times in one start: a press on the other application, then on the
#   Setup toolbar's title strip, then its Inst, then the chooser's Cancel:
#   the Setup toolbar has the keyboard 0.2 s and 2 s after.
# - Five starts: the tutorial's step 1 clicked, then a press on the other
#   application 0.2 s later (both from one process, so that a busy
#   machine's slow process starts move neither): when the step's tip shows,
#   the other application keeps the keyboard (0.5 s and 2 s after the tip
#   showed), and the tip is there.
# - Five starts (with a window manager): the same with Alt+Tab 0.2 s after
#   the step instead of the press: the user left by keys, and the other
#   application keeps the keyboard when the tip shows.
# - Three starts: the Editing toolbar's Save As, the name of a file that is
#   there, Return, then Escape on the "replace?" box (No): the file dialog
#   has the keyboard, and the next Escape closes it.
#
# ZL_PARTS (any of: chooser tip alttab replace) runs only those.
declare -F has_keyboard >/dev/null || ZL_PARTS=none source "$(dirname "$0")/window_stacking_checks.sh"
part() { [ -z "${ZL_PARTS:-}" ] || [[ " $ZL_PARTS " == *" $1 "* ]]; }

# A new session and a fresh start of the program on a 1600x1000 screen, its
# main window and the Setup toolbar shown.
wide_start() {
  zl_x_session "$display" 1600x1000
  export ZEMBRIO_MIDI_LOG="$home/midi.log"
  start_with
  wait_window "Setup Toolbar"
  xdotool windowsize "$main" 1300 900
  sleep 1
}
# Another application's window right of the main window, brought to the
# front (a manager may map it below the window that has the keyboard); sets
# $other. It takes the keyboard when pressed, as most applications do: an
# Xt program's window refuses it unless told otherwise, and metacity
# honours that.
other_application() {
  xmessage -xrm "*input: true" -title "Other Application" -geometry 180x80+1410+300 "another application" &
  other_pid=$!
  wait_window "Other Application"
  other=$(window "Other Application")
  xdotool windowraise "$other" 2>/dev/null
  [ -n "${ZL_WM:-}" ] && xdotool windowactivate --sync "$other" 2>/dev/null
  sleep 0.5
}
# The other application, the program and the session go.
leave() { [ -n "${other_pid:-}" ] && kill "$other_pid" 2>/dev/null; end_program; stop_session; }
# A press (held 0.1 s) at x y of window $1, the pointer coming there first.
press_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $(($X + $2)) $(($Y + $3)); sleep 0.3
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
}
# A click at $1 $2 (screen), then one at $3 $4 released $5 s after the first.
two_clicks() {
  python3 - "$(dirname "$0")" "$@" <<'PY'
import sys, time
sys.path.insert(0, sys.argv[1])
from x_click import Pointer
x1, y1, x2, y2, gap = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])
pointer = Pointer()
pointer.click(x1, y1)
pointer.click(x2, y2, release_at=time.time() + gap)
pointer.close()
PY
}
# "ok" when $1 of $2 tries came out right, else "FAIL"; $3 says what.
verdict() { if [ "$1" -eq "$2" ]; then ok "$1 of $2: $3"; else fail "$1 of $2: $3"; fi; }
# "yes/yes" when window $1 has the keyboard $2 s and then $3 s later.
keyboard_at() {
  local first=no last=no
  sleep "$2"; has_keyboard "$1" && first=yes
  sleep "$3"; has_keyboard "$1" && last=yes
  echo "$first/$last"
}

if part chooser; then
echo "== the Setup toolbar's chooser reached from another application"
wide_start
other_application
setup=$(window "Setup Toolbar")
good=0
for try in 1 2 3 4 5; do
  press_at "$other" 90 40; sleep 0.5
  press_at "$setup" 200 8; sleep 0.5
  press_at "$setup" 390 239
  wait_window "Instruments" || { echo "     try $try: no chooser"; continue; }
  sleep 0.5
  press_at "$(window "Instruments")" 369 306
  got=$(keyboard_at "$setup" 0.2 1.8)
  [ "$try" = 1 ] && import -window root "$out/chooser-from-another-application.png"
  echo "     try $try: the Setup toolbar has the keyboard after Cancel (0.2 s/2 s) $got"
  [ "$got" = yes/yes ] && good=$((good + 1))
  [ -z "$(window "Instruments")" ] || { echo "     try $try: the chooser is still up"; break; }
done
leave
verdict "$good" 5 "the Setup toolbar reached from another application keeps the keyboard after the chooser's Cancel"
fi

# A fresh start with the tutorial open and another application beside it;
# sets $main, $other and the tutorial's place $wx $wy.
tutorial_beside_other() {
  wide_start
  main=$(window "Zembrio Lumo")
  press_in "$main" 405 48  # the tutorial
  wait_window "Zembrio Wizard"
  sleep 1
  other_application
  read -r wx wy <<<"$(geometry "$(window "Zembrio Wizard")" | tr ',x' '  ' | cut -d' ' -f1,2)"
}
# judge_tip PICTURE: once a tip showed, the other application must keep the
# keyboard 0.5 s and 2 s after it; counts a good start in $good and keeps a
# screenshot of the first start.
judge_tip() {
  local kept there=no took=no tip
  kept=$(keyboard_at "$other" 0.5 1.5)
  read -r tip _ <<<"$(tip_shown)" && there=yes
  [ -n "$tip" ] && has_keyboard "$tip" && took=yes
  [ "$run" = 1 ] && import -window root "$out/$1.png"
  echo "     start $run: the other application keeps the keyboard (0.5 s/2 s after the tip) $kept; the tip is there $there, has the keyboard $took"
  [ "$kept$there" = yes/yesyes ] && good=$((good + 1))
  return 0
}

if part tip; then
echo "== a tip shown after a press on another application"
good=0
for run in 1 2 3 4 5; do
  tutorial_beside_other
  read -r ox oy <<<"$(geometry "$other" | tr ',x' '  ' | cut -d' ' -f1,2)"
  two_clicks $((wx + 96)) $((wy + 127)) $((ox + 90)) $((oy + 40)) 0.2  # step 1, then the other application
  if ! wait_tip 100; then
    echo "     start $run: no tip showed"
  else
    judge_tip tip-after-another-application
  fi
  leave
done
verdict "$good" 5 "a tip shown after a press on another application leaves it the keyboard"
fi

if part alttab && [ -n "${ZL_WM:-}" ]; then
echo "== a tip shown after Alt+Tab to another application"
good=0
for run in 1 2 3 4 5; do
  tutorial_beside_other
  # Step 1, which takes the keyboard from the other application (the
  # window manager's Alt+Tab then goes back to it), then Alt+Tab 0.2 s
  # later, from one process; 0.3 s on, before the tip, the other
  # application must have the keyboard.
  xdotool mousemove $((wx + 96)) $((wy + 127)) sleep 0.3 mousedown 1 sleep 0.05 mouseup 1 sleep 0.2 key alt+Tab sleep 0.3
  left=no; has_keyboard "$other" && left=yes
  if ! wait_tip 100; then
    echo "     start $run: no tip showed"
  elif [ "$left" = no ]; then
    echo "     start $run: Alt+Tab did not reach the other application (the keyboard: $(ours_focused))"
  else
    judge_tip tip-after-alt-tab
  fi
  leave
done
verdict "$good" 5 "a tip shown after Alt+Tab to another application leaves it the keyboard"
fi

if part replace; then
echo "== the file dialog's \"replace?\" box answered No"
good=0
for run in 1 2 3; do
  fresh_start
  touch "$XDG_DATA_HOME/zembrio-lumo/Songs/taken.mid"
  main=$(window "Zembrio Lumo")
  press_in "$main" 314 49  # the Editing toolbar
  wait_window "Editing Toolbar"
  sleep 1
  press_in "$(window "Editing Toolbar")" 77 40  # its Save As
  wait_window "Save music file" || { echo "     start $run: no Save As"; end_program; stop_session; continue; }
  sleep 1
  dialog=$(window "Save music file")
  xdotool type --delay 50 taken; xdotool key Return
  for _ in $(seq 50); do [ "$(xdotool getwindowname "$(xdotool getwindowfocus)" 2>/dev/null)" != "Save music file" ] && break; sleep 0.1; done
  sleep 0.5
  [ "$run" = 1 ] && import -window root "$out/replace-box.png"
  xdotool key Escape
  got=$(keyboard_at "$dialog" 0.5 1.5)
  xdotool key Escape; sleep 1
  closed=no
  [ -z "$(window "Save music file")" ] && closed=yes
  echo "     start $run: the file dialog has the keyboard after No (0.5 s/2 s) $got, the next Escape closes it $closed"
  [ "$got$closed" = yes/yesyes ] && good=$((good + 1))
  end_program
  stop_session
done
verdict "$good" 3 "the \"replace?\" box's No gives the keyboard back to the file dialog"
fi
