# Sourced by tool_window_places.sh after its own checks, with its helpers
# (ok, fail, window, wait_window, press_in, stacking, stop_session,
# start_with, end_program, geometry) and $program, $out and $display: what a
# user meets at 1024x768 when dialogs open, the main window comes back from
# the synthesizer, a stored size is too small to use and a tool window
# closes.
#
# - The first press after a fresh start on the command bar's Open or Save As,
#   a quick click (four starts each): the dialog stands above the main window and has the
#   keyboard; once it is cancelled the Setup toolbar stands above the main
#   window again.
# - Five starts with every tool window open and the Recording Log: after a
#   visit to the synthesizer (Keyboard, then Composer) and a click on the
#   grid, every one of them stands above the main window; with a window
#   manager they go when the main window is minimised and come back above
#   it when it is restored.
# - A stored height of 0, 15, 300 or -3000 twips for the synthesizer and
#   the main window: each opens at its rescue place, high enough to show
#   what it is for (the main window rows of its grid, at least 283 pixels;
#   the synthesizer its keyboard, at least 262), with its title strip on the
#   screen, and the synthesizer's Composer button brings the main window
#   back; at Exit the main window stores a height as large.
# - Three starts: with the synthesizer showing, a press on the help window
#   it opened and then on its close box gives the keyboard back to the
#   synthesizer, whose "z" key then plays; the same with the Recording
#   toolbar gives it the keyboard (its unload closes the program's MIDI
#   output, which only the main window opens again, so no note is looked
#   for there).
#
# - Three starts: the keyboard after each of the program's own modal
#   windows closes: the synthesizer's instrument chooser ("Sound 1", Select)
#   closed by Ok and by Cancel, the Setup toolbar's instrument chooser, and
#   the tutorial's tip pop-up closed by its close image. Each time the
#   window with the keyboard (xdotool getwindowfocus) is one of the
#   program's, and after the synthesizer's chooser "z" plays with the
#   pointer outside every window (the window manager's focus rule plays no
#   part), judged from the MIDI log. Then the first two steps of the
#   tutorial's first lesson clicked 0.3, 0.45 and 0.6 s apart: the first
#   step's tip shows, then the second step's, each its own height at its own
#   place beside its step, and no empty pop-up at the pop-up's designed
#   place; a screenshot of each tip.
#
# - Two starts with the Editing toolbar open: the Setup toolbar's Inst, the
#   chooser's Cancel, then a press on the main window's grid 0.2, 0.4, 0.6
#   and 0.8 s after it: the main window has the keyboard 0.2 s and 1.7 s
#   after the press, every time; a press on the Editing toolbar's title
#   strip 0.3 and 0.8 s after it: the toolbar has the keyboard; no press:
#   the Setup toolbar has it.
# - Three starts each: the Recording toolbar's folder image, its "Open File"
#   closed by Escape and by Cancel: the Recording toolbar, hidden for the
#   dialog and shown again, has the keyboard 0.2 s and 1.7 s after.
#
# - Three starts each, a window visited and left as a user does: the
#   synthesizer's Recording toolbar, its Composer button, then the main
#   window's Recording toolbar button, "Notes (SNG)" and Start Recording:
#   the score (47 columns, five notes) plays into a take saved in Songs.
#   The Setup toolbar hidden, the tutorial's Polyphonics step 5 (its tip
#   closed), the tutorial closed, a press on the grid: the toolbar stands
#   above the main window, which owns it (WM_TRANSIENT_FOR). The Percussion
#   lesson's steps 1 and b, then step 4 and, 3.5 s later while it
#   duplicates, step 5: its play sounds as many percussion notes as the
#   whole piece does (measured first in a start where step 5 comes once
#   step 4 is done).
#
# ZL_PARTS (any of: dialogs synthesizer sizes keyboard modal choice
# recorder visits) runs only those.
part() { [ -z "${ZL_PARTS:-}" ] || [[ " $ZL_PARTS " == *" $1 "* ]]; }

# The window that has the keyboard is `1`, or one of its own.
has_keyboard() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$focus" = "$1" ] && return 0
  xwininfo -root -tree 2>/dev/null | awk -v w="$(printf '0x%x' "$1")" -v f="$(printf '0x%x' "$focus")" '
    $1 == w { inside = 1; depth = index($0, $1); next }
    inside && index($0, $1) <= depth { inside = 0 }
    inside && $1 == f { found = 1 }
    END { exit !found }'
}
# The window with the keyboard 0.2 s and 1.7 s after a press: "yes" twice
# when it is $1 (or one of its own) both times.
keyboard_after_press() {
  local first=no last=no
  sleep 0.2; has_keyboard "$1" && first=yes
  sleep 1.5; has_keyboard "$1" && last=yes
  echo "$first/$last"
}
# A new session and a fresh start of the program, its main window and the
# Setup toolbar shown.
fresh_start() {
  zl_x_session "$display" 1024x768
  export ZEMBRIO_MIDI_LOG="$home/midi.log"
  start_with
  wait_window "Setup Toolbar"
  sleep 1
}
# Whether the window with the keyboard is one of the program's: its name
# on stdout.
ours_focused() {
  local f
  f=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xdotool getwindowname "$f" 2>/dev/null
  [ "$(xdotool getwindowpid "$f" 2>/dev/null)" = "$app" ]
}
# Whether a held "z" sounds a note (the MIDI log) with the pointer outside
# every window, in the screen's corner.
z_plays() {
  local from
  xdotool mousemove 1023 767; sleep 0.5
  from=$(($(wc -l <"$ZEMBRIO_MIDI_LOG") + 1))
  xdotool keydown z; sleep 0.4; xdotool keyup z; sleep 0.5
  tail -n +"$from" "$ZEMBRIO_MIDI_LOG" | grep -q ' short 9[0-9A-F] [0-9A-F]* [1-9A-F]'
}
wait_tip() { for _ in $(seq "${1:-150}"); do tip_shown >/dev/null && return 0; sleep 0.1; done; return 1; }

# Whether window $1 is the topmost of the names given after it ("|"-joined
# top down by `stacking`).
on_top_of() { local order; order=$(stacking "$@"); [ "${order%%|*}" = "$1" ]; }
# Whether the main window lies below every one of the windows named, all
# shown.
main_lowest() {
  local order
  order=$(stacking "Zembrio Lumo" "$@")
  [ "${order%Zembrio Lumo|}" != "$order" ] && [ "$(printf '%s' "$order" | tr -cd '|' | wc -c)" -eq $(($# + 1)) ]
}

if part dialogs; then
echo "== a dialog opened by the first press after a start"
for button in "71:Open Score File" "101:Save music file"; do
  IFS=: read -r left title <<<"$button"
  good=0
  for run in 1 2 3 4; do
    fresh_start
    # One quick click, the pointer coming straight from elsewhere: its
    # activation of the main window reaches the program after the dialog
    # showed.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + left)) $((Y + 48)) click 1
    wait_window "$title"
    sleep 1  # what the window system reports late comes meanwhile
    dialog=$(window "$title")
    [ "$run" = 1 ] && import -window root "$out/first-press-${title// /-}.png"
    above=no keys=no setup=no
    [ -n "$dialog" ] && on_top_of "$title" "Zembrio Lumo" && above=yes
    [ -n "$dialog" ] && has_keyboard "$dialog" && keys=yes
    xdotool key Escape; sleep 1.5
    on_top_of "Setup Toolbar" "Zembrio Lumo" && setup=yes
    echo "     $title, start $run: dialog on top $above, keyboard $keys, Setup toolbar above afterwards $setup"
    [ "$above$keys$setup" = yesyesyes ] && good=$((good + 1))
    end_program
    stop_session
  done
  [ "$good" -eq 4 ] && ok "$title: $good of 4 first presses show the dialog on top with the keyboard" \
    || fail "$title: $good of 4 first presses show the dialog on top with the keyboard"
done

fi

if part synthesizer; then
echo "== the tool windows after a visit to the synthesizer"
tools=("Setup Toolbar" "Editing Toolbar" "Sound Recorder" "Zembrio Wizard")
good=0 along=0
for run in 1 2 3 4 5; do
  fresh_start
  for left in 314 343 403; do press_in "$main" "$left" 49; done
  recorder=$(window "Sound Recorder")
  # The recorder's Preferences tab and its Show Log button.
  press_in "$recorder" 146 37
  press_in "$recorder" 302 196
  shown=("${tools[@]}")
  log=$(xdotool search --onlyvisible --name 'Log' 2>/dev/null | head -1)
  [ -n "$log" ] && shown+=("$(xdotool getwindowname "$log")")
  # Keyboard, then the synthesizer's Composer button.
  press_in "$main" 373 48
  wait_window "Zembrio Keyboard"
  sleep 1
  press_in "$(window "Zembrio Keyboard")" 115 46
  wait_window "Zembrio Lumo"
  sleep 1.5
  # The grid's top band, clear of the tool windows.
  press_in "$main" 693 147
  order=$(stacking "Zembrio Lumo" "${shown[@]}")
  echo "     start $run, top down: $order"
  [ "$run" = 1 ] && import -window root "$out/after-synthesizer-grid-click.png"
  if main_lowest "${shown[@]}" && [ "${#shown[@]}" -eq 5 ]; then good=$((good + 1)); fi
  if [ -n "${ZL_WM:-}" ]; then
    xdotool windowminimize "$main"; sleep 1.5
    left_out=0
    for n in "${shown[@]}"; do [ -n "$(window "$n")" ] && left_out=$((left_out + 1)); done
    [ "$run" = 1 ] && import -window root "$out/main-window-minimised.png"
    xdotool windowactivate "$main" 2>/dev/null; sleep 1.5
    back=0
    for n in "${shown[@]}"; do [ -n "$(window "$n")" ] && back=$((back + 1)); done
    echo "     minimised: $left_out of ${#shown[@]} left on the desktop; restored: $back back, top down: $(stacking "Zembrio Lumo" "${shown[@]}")"
    [ "$left_out" -eq 0 ] && [ "$back" -eq "${#shown[@]}" ] && main_lowest "${shown[@]}" && along=$((along + 1))
  fi
  end_program
  stop_session
done
[ "$good" -eq 5 ] && ok "$good of 5: every tool window and the log above the main window after the synthesizer" \
  || fail "$good of 5: every tool window and the log above the main window after the synthesizer"
if [ -n "${ZL_WM:-}" ]; then
  [ "$along" -eq 5 ] && ok "$along of 5: they go and come back with the minimised main window" \
    || fail "$along of 5: they go and come back with the minimised main window"
fi

fi

if part sizes; then
echo "== a stored height too small to use"
for h in 0 15 300 -3000; do
  zl_x_session "$display" 1024x768
  export ZEMBRIO_MIDI_LOG="$home/midi.log"
  start_with "form1%20left=1500" "form1%20top=750" "form1%20width=9000" "form1%20Height=$h" \
             "formS%20left=1500" "formS%20top=750" "formS%20width=12000" "formS%20Height=$h"
  if [ -z "$main" ]; then fail "height $h: the main window shows"; end_program; stop_session; continue; fi
  sleep 1
  read -r xy wh <<<"$(geometry "$main")"
  [ "${wh#*x}" -ge 283 ] && ok "height $h: the main window opens $wh at $xy" || fail "height $h: the main window opens $wh at $xy"
  [ "$h" = 0 ] && import -window root "$out/main-window-height-$h.png"
  press_in "$main" 373 48
  wait_window "Zembrio Keyboard"
  sleep 1
  synth=$(window "Zembrio Keyboard")
  read -r xy wh <<<"$(geometry "$synth")"
  import -window root "$out/synthesizer-height-$h.png"
  IFS=, read -r x y <<<"$xy"
  if [ "${wh#*x}" -ge 262 ] && [ "$y" -ge 0 ] && [ "$y" -le $((768 - 24)) ]; then
    ok "height $h: the synthesizer opens $wh at $xy"
  else
    fail "height $h: the synthesizer opens $wh at $xy"
  fi
  press_in "$synth" 115 46
  wait_window "Zembrio Lumo" && ok "height $h: Composer brings the main window back" \
    || fail "height $h: Composer brings the main window back"
  # Exit (the command bar's last button) stores the main window's height.
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$main")"
  press_in "$main" 475 48
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  stored=$(grep -i '^form1%20Height=' "$(settings_file)" | cut -d= -f2)
  [ "${stored%.*}" -ge $((283 * 15)) ] 2>/dev/null && ok "height $h: Exit stores a height of $stored twips" \
    || fail "height $h: Exit stores a height of $stored twips"
  end_program
  stop_session
done

fi

if part keyboard; then
echo "== the keyboard after a tool window of the synthesizer closes"
for tool in "175:Zembrio Lumo Help" "145:Sound Recorder"; do
  IFS=: read -r left title <<<"$tool"
  good=0
  for run in 1 2 3; do
    fresh_start
    press_in "$main" 373 48
    wait_window "Zembrio Keyboard"
    sleep 1
    synth=$(window "Zembrio Keyboard")
    # The synthesizer's Help or Recording toolbar button, a press on the
    # window it opens, then on that window's close box.
    press_in "$synth" "$left" 46
    wait_window "$title"
    opened=$(window "$title")
    press_in "$opened" 150 8
    eval "$(xdotool getwindowgeometry --shell "$opened")"
    press_in "$opened" $((WIDTH - 12)) 9
    sleep 1
    gone=no keys=no plays=-
    [ -z "$(window "$title")" ] && gone=yes
    has_keyboard "$synth" && keys=yes
    if [ "$title" != "Sound Recorder" ]; then
      plays=no
      from=$(($(wc -l <"$ZEMBRIO_MIDI_LOG") + 1))
      xdotool keydown z; sleep 0.4; xdotool keyup z; sleep 0.5
      tail -n +"$from" "$ZEMBRIO_MIDI_LOG" | grep -q ' short 9[0-9A-F] [0-9A-F]* [1-9A-F]' && plays=yes
    fi
    [ "$run" = 1 ] && import -window root "$out/after-closing-${title// /-}.png"
    echo "     $title, start $run: closed $gone, synthesizer has the keyboard $keys, z plays $plays"
    [ "$gone$keys" = yesyes ] && [ "$plays" != no ] && good=$((good + 1))
    end_program
    stop_session
  done
  [ "$good" -eq 3 ] && ok "$title: $good of 3 closes leave the synthesizer with the keyboard" \
    || fail "$title: $good of 3 closes leave the synthesizer with the keyboard"
done
fi

if part modal; then
echo "== the keyboard after one of the program's own modal windows closes"
synth_ok=0 synth_cancel=0 setup_good=0 tip_good=0 nested_good=0
gaps=(0.3 0.45 0.6)
for run in 1 2 3; do
  fresh_start
  press_in "$main" 373 48
  wait_window "Zembrio Keyboard"
  sleep 1
  synth=$(window "Zembrio Keyboard")
  press_in "$synth" 206 267  # the "Sound 1" tab
  for answer in "279:Ok" "369:Cancel"; do
    IFS=: read -r left name <<<"$answer"
    press_in "$synth" 282 311  # Select
    wait_window "Instruments"
    chooser=$(window "Instruments")
    press_in "$chooser" "$left" 306
    sleep 0.5
    focus=$(ours_focused) && keys=yes || keys=no
    z_plays && plays=yes || plays=no
    echo "     start $run, the synthesizer's chooser, $name: keyboard with \"$focus\" ($keys), z plays $plays"
    if [ "$keys$plays" = yesyes ]; then
      [ "$name" = Ok ] && synth_ok=$((synth_ok + 1)) || synth_cancel=$((synth_cancel + 1))
    fi
  done
  press_in "$synth" 115 46  # Composer
  wait_window "Zembrio Lumo"
  sleep 1
  setup=$(window "Setup Toolbar")
  press_in "$setup" 390 239  # the melodic instrument's Inst
  wait_window "Instruments"
  press_in "$(window "Instruments")" 369 306
  sleep 0.5
  focus=$(ours_focused) && keys=yes || keys=no
  echo "     start $run, the Setup toolbar's chooser, Cancel: keyboard with \"$focus\" ($keys)"
  [ "$keys" = yes ] && setup_good=$((setup_good + 1))

  press_in "$main" 405 48  # the tutorial
  wait_window "Zembrio Wizard"
  sleep 1
  wizard=$(window "Zembrio Wizard")
  eval "$(xdotool getwindowgeometry --shell "$wizard")"
  wx=$X wy=$Y
  press_in "$wizard" 96 127  # step 1
  wait_tip
  [ "$run" = 1 ] && import -window root "$out/tip-of-step-1.png"
  if wait_tip 1; then
    read -r tip tx ty tw th <<<"$(tip_shown)"
    press_in "$tip" 348 10  # its close image
    sleep 0.5
    focus=$(ours_focused) && keys=yes || keys=no
    tip_shown >/dev/null && keys=no  # it did not close
    echo "     start $run, the tip pop-up, its close image: keyboard with \"$focus\" ($keys)"
    [ "$keys" = yes ] && tip_good=$((tip_good + 1))
  else
    echo "     start $run, the tip pop-up: no tip showed"
  fi
  sleep 4  # step 1 clears the grid, with the pop-up closed

  # Steps 1 and 2 clicked in quick succession: the pop-up loads (a second)
  # for step 1 when step 2's click arrives.
  gap=${gaps[$((run - 1))]}
  xdotool mousemove $((wx + 96)) $((wy + 127)); sleep 0.4
  xdotool click 1; sleep "$gap"
  xdotool mousemove $((wx + 96)) $((wy + 147)); xdotool click 1
  seen=()
  for n in 1 2; do
    if ! wait_tip 200; then seen+=("none"); break; fi
    sleep 0.5
    read -r tip tx ty tw th <<<"$(tip_shown)"
    seen+=("$tx,$ty ${tw}x$th")
    import -window root "$out/nested-tips-start-$run-tip-$n.png"
    xdotool mousemove $((tx + 348)) $((ty + 10)); sleep 0.3; xdotool click 1
    for _ in $(seq 50); do tip_shown >/dev/null || break; sleep 0.1; done
  done
  sleep 1
  extra=no
  tip_shown >/dev/null && extra=yes
  # Step 1's tip beside its label (23 pixels down its panel), then step 2's
  # (42 down), each 500 twips left of the wizard and 1500 below the label;
  # an empty pop-up is one line high (26 pixels).
  want1="$((wx - 33)),$((wy + 23 + 100))" want2="$((wx - 33)),$((wy + 42 + 100))"
  good=yes
  [ "${#seen[@]}" = 2 ] || good=no
  [ "${seen[0]%% *}" = "$want1" ] && [ "${seen[1]%% *}" = "$want2" ] || good=no
  for s in "${seen[@]}"; do [ "${s##*x}" -gt 40 ] 2>/dev/null || good=no; done
  [ "$extra" = no ] || good=no
  echo "     start $run, steps 1 and 2 $gap s apart: tips at ${seen[*]} (wanted $want1, then $want2), another pop-up after them $extra"
  [ "$good" = yes ] && nested_good=$((nested_good + 1))
  end_program
  stop_session
done
for c in "synth_ok:the synthesizer's chooser closed by Ok gives the keyboard back and z plays" \
         "synth_cancel:the synthesizer's chooser closed by Cancel gives the keyboard back and z plays" \
         "setup_good:the Setup toolbar's chooser gives the keyboard back to a window of the program" \
         "tip_good:the tip pop-up gives the keyboard back to a window of the program" \
         "nested_good:two steps clicked in quick succession show both tips, each at its place"; do
  IFS=: read -r var what <<<"$c"
  [ "${!var}" -eq 3 ] && ok "${!var} of 3: $what" || fail "${!var} of 3: $what"
done
fi

if part choice; then
echo "== the user's choice of window right after a modal window closed"
# The Setup toolbar's Inst, then the chooser's Cancel released; the pointer
# stays on Cancel.
inst_then_cancel() {
  local X Y WIDTH HEIGHT SCREEN WINDOW chooser
  press_in "$setup" 390 239
  wait_window "Instruments" || return 1
  sleep 0.5
  chooser=$(window "Instruments")
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + 369)) $((Y + 306)); sleep 0.4
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
}
grid_good=0 grid_tries=0 title_good=0 stay_good=0
for run in 1 2; do
  fresh_start
  press_in "$main" 314 49  # the Editing toolbar
  wait_window "Editing Toolbar"
  sleep 1
  setup=$(window "Setup Toolbar") editing=$(window "Editing Toolbar")
  press_in "$setup" 200 8  # its title strip: on top, clear of the Editing toolbar
  eval "$(xdotool getwindowgeometry --shell "$main")"
  mx=$X my=$Y
  i=0
  for delay in 0.2 0.4 0.6 0.8; do
    inst_then_cancel || { echo "     start $run: no chooser"; continue; }
    # A press on the grid's top band, a column further each time.
    sleep "$delay"; xdotool mousemove $((mx + 640 + 24 * i)) $((my + 147)) click 1
    got=$(keyboard_after_press "$main")
    i=$((i + 1)) grid_tries=$((grid_tries + 1))
    [ "$got" = yes/yes ] && grid_good=$((grid_good + 1))
    echo "     start $run, a press on the grid $delay s after Cancel: the main window has the keyboard (0.2 s/1.7 s after) $got"
    [ "$run$delay" = 10.4 ] && import -window root "$out/grid-press-after-cancel.png"
  done
  for delay in 0.3 0.8; do
    inst_then_cancel || continue
    eval "$(xdotool getwindowgeometry --shell "$editing")"
    sleep "$delay"; xdotool mousemove $((X + 60)) $((Y + 8)) mousedown 1; sleep 0.1; xdotool mouseup 1
    got=$(keyboard_after_press "$editing")
    [ "$got" = yes/yes ] && title_good=$((title_good + 1))
    echo "     start $run, a press on the Editing toolbar's title strip $delay s after Cancel: it has the keyboard $got"
  done
  for try in 1 2; do
    inst_then_cancel || continue
    sleep 0.3; xdotool mousemove 1023 767
    got=$(keyboard_after_press "$setup")
    [ "$got" = yes/yes ] && stay_good=$((stay_good + 1))
    echo "     start $run, no press after Cancel: the Setup toolbar has the keyboard (0.5 s/2 s after) $got"
  done
  end_program
  stop_session
done
[ "$grid_good" -eq 8 ] && [ "$grid_tries" -eq 8 ] && ok "$grid_good of 8: a press on the grid 0.2-0.8 s after the chooser's Cancel keeps the keyboard on the main window" \
  || fail "$grid_good of $grid_tries (of 8): a press on the grid 0.2-0.8 s after the chooser's Cancel keeps the keyboard on the main window"
[ "$title_good" -eq 4 ] && ok "$title_good of 4: a press on the Editing toolbar's title strip after Cancel keeps the keyboard there" \
  || fail "$title_good of 4: a press on the Editing toolbar's title strip after Cancel keeps the keyboard there"
[ "$stay_good" -eq 4 ] && ok "$stay_good of 4: without a press the keyboard goes back to the Setup toolbar" \
  || fail "$stay_good of 4: without a press the keyboard goes back to the Setup toolbar"
fi

if part recorder; then
echo "== the keyboard after the recorder's Open File"
for how in Escape Cancel; do
  good=0
  for run in 1 2 3; do
    fresh_start
    press_in "$main" 343 49  # the Recording toolbar
    wait_window "Sound Recorder"
    sleep 1
    recorder=$(window "Sound Recorder")
    press_in "$recorder" 27 160  # its folder image
    wait_window "Open File" || { echo "     $how, start $run: no Open File"; end_program; stop_session; continue; }
    sleep 1
    dialog=$(window "Open File")
    [ "$run" = 1 ] && import -window root "$out/recorder-open-file.png"
    if [ "$how" = Escape ]; then
      xdotool key Escape
    else
      # The server's own word on where the dialog lies (inside a window
      # manager's frame too), its Cancel button in the bottom right corner.
      read -r X Y WIDTH HEIGHT <<<"$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')"
      xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 22)); sleep 0.4
      xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
    fi
    got=$(keyboard_after_press "$recorder")
    focus=$(ours_focused)
    shown=no; [ -n "$(window "Sound Recorder")" ] && shown=yes
    [ -z "$(window "Open File")" ] || got="$got (the dialog is still up)"
    echo "     $how, start $run: the Recording toolbar shows $shown, has the keyboard (0.2 s/1.7 s after) $got; the keyboard with \"$focus\""
    [ "$got" = yes/yes ] && good=$((good + 1))
    [ "$run" = 1 ] && import -window root "$out/recorder-after-open-file-$how.png"
    end_program
    stop_session
  done
  [ "$good" -eq 3 ] && ok "$good of 3: the Recording toolbar has the keyboard after Open File closed by $how" \
    || fail "$good of 3: the Recording toolbar has the keyboard after Open File closed by $how"
done
fi

if part visits; then
# The middle of the tutorial's step label at twips top $1 of the current
# tab, down from the window's top (the tab's panel starts 104 pixels down).
step_y() { echo $((104 + $1 / 15)); }
# Percussion note-ons in the MIDI log from line $1 on, once the log has
# been quiet for 3 s (60 s at most).
drum_notes_after() {
  local before now quiet=0
  before=$(wc -l <"$ZEMBRIO_MIDI_LOG")
  for _ in $(seq 600); do
    sleep 0.1
    now=$(wc -l <"$ZEMBRIO_MIDI_LOG")
    if [ "$now" = "$before" ]; then quiet=$((quiet + 1)); else quiet=0 before=$now; fi
    [ "$quiet" -ge 30 ] && break
  done
  tail -n +"$1" "$ZEMBRIO_MIDI_LOG" | grep -c ' short 99 [0-9A-F]* [1-9A-F]'
}

echo "== the recorder after a visit to the synthesizer"
good=0
for run in 1 2 3; do
  zl_x_session "$display" 1024x768
  export ZEMBRIO_MIDI_LOG="$home/midi.log"
  start_with "NumNotes=47"
  wait_window "Setup Toolbar"; sleep 1
  # Five notes on three rows.
  for at in "100 300" "148 330" "196 300" "244 270" "292 330"; do press_in "$main" $at; done
  press_in "$main" 373 48  # Keyboard
  wait_window "Zembrio Keyboard"; sleep 1
  synth=$(window "Zembrio Keyboard")
  press_in "$synth" 145 46  # its Recording toolbar
  wait_window "Sound Recorder"
  press_in "$synth" 115 46  # its Composer button, back to the main window
  wait_window "Zembrio Lumo"; sleep 1.5
  press_in "$main" 343 49  # the main window's Recording toolbar button
  rec=$(window "Sound Recorder")
  [ "$run" = 1 ] && import -window root "$out/recorder-after-synthesizer.png"
  from=$(($(wc -l <"$ZEMBRIO_MIDI_LOG") + 1))
  press_in "$rec" 30 80   # "Notes (SNG)"
  press_in "$rec" 289 86  # Start Recording
  songs="$XDG_DATA_HOME/zembrio-lumo/Songs" take=""
  for _ in $(seq 600); do
    take=$(ls "$songs" 2>/dev/null | grep -E '^[0-9]+\.(wav|mp3)$' | head -1)
    [ -n "$take" ] && break
    sleep 0.1
  done
  sleep 3
  notes=$(tail -n +"$from" "$ZEMBRIO_MIDI_LOG" | grep -c ' short 9[0-8] [0-9A-F]* [1-9A-F]')
  [ "$run" = 1 ] && import -window root "$out/recorder-recorded-score.png"
  echo "     start $run: the recording ${take:-(none)}, the score's notes played into it: $notes"
  [ -n "$take" ] && [ "$notes" -ge 5 ] && good=$((good + 1))
  end_program
  stop_session
done
[ "$good" -eq 3 ] && ok "$good of 3: the recorder opened from the main window after the synthesizer records the score" \
  || fail "$good of 3: the recorder opened from the main window after the synthesizer records the score"

echo "== the Setup toolbar after the tutorial's Polyphonics step and its close"
good=0
for run in 1 2 3; do
  fresh_start
  setup=$(window "Setup Toolbar")
  eval "$(xdotool getwindowgeometry --shell "$setup")"
  press_in "$setup" $((WIDTH - 12)) 9  # hidden with its close box
  press_in "$main" 405 48  # the tutorial
  wait_window "Zembrio Wizard"; sleep 1
  wiz=$(window "Zembrio Wizard")
  press_in "$wiz" 152 55  # "Polyphonics"
  press_in "$wiz" 96 "$(step_y 1470)"  # "5. Enable Chord on Channel 1"
  if wait_tip 100; then
    read -r tip tx ty tw th <<<"$(tip_shown)"
    xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) sleep 0.3 click 1
  fi
  sleep 3
  press_in "$wiz" 348 9  # the tutorial's close image
  setup=$(window "Setup Toolbar")
  press_in "$main" 693 147  # the grid's top band
  sleep 1
  order=$(stacking "Setup Toolbar" "Zembrio Lumo")
  owner=$(xprop -id "$setup" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*')
  [ "$run" = 1 ] && import -window root "$out/setup-after-tutorial.png"
  echo "     start $run: top down $order; the toolbar's owner $owner (the main window $(printf '0x%x' "$main"))"
  [ "$order" = "Setup Toolbar|Zembrio Lumo|" ] && [ "$(printf '%d' "$owner")" = "$main" ] && good=$((good + 1))
  end_program
  stop_session
done
[ "$good" -eq 3 ] && ok "$good of 3: the Setup toolbar the tutorial showed stays above the main window, its owner" \
  || fail "$good of 3: the Setup toolbar the tutorial showed stays above the main window, its owner"

echo "== the Percussion lesson's step 5 clicked while step 4 runs"
good=0 whole=""
for run in 0 1 2 3; do
  fresh_start
  press_in "$main" 405 48
  wait_window "Zembrio Wizard"; sleep 1
  wiz=$(window "Zembrio Wizard")
  press_in "$wiz" 17 33    # tips off
  press_in "$wiz" 243 55   # "Percussion"
  press_in "$wiz" 96 "$(step_y 330)"; sleep 3   # 1. Open Percussion Channel 1
  press_in "$wiz" 96 "$(step_y 810)"; sleep 8   # b. Add Percussion notes
  read -r wx wy <<<"$(geometry "$wiz" | tr ',x' '  ' | cut -d' ' -f1,2)"
  from=$(($(wc -l <"$ZEMBRIO_MIDI_LOG") + 1))
  # 4. Duplicate the notes, then 5. Test: 3.5 s later while it duplicates,
  # or (run 0, the measure of the whole piece) once it is done.
  gap=3.5; [ "$run" = 0 ] && gap=15
  xdotool mousemove $((wx + 96)) $((wy + $(step_y 2490))) sleep 0.3 click 1 sleep "$gap" \
    mousemove $((wx + 96)) $((wy + $(step_y 2730))) sleep 0.1 click 1
  played=$(drum_notes_after "$from")
  if [ "$run" = 0 ]; then
    whole=$played
    echo "     the whole piece, step 5 clicked once step 4 is done: $whole percussion notes"
  else
    echo "     start $run, step 5 clicked 3.5 s into step 4: $played percussion notes"
    [ "$played" -ge "${whole:-1}" ] && [ "$played" -gt 0 ] && good=$((good + 1))
  fi
  end_program
  stop_session
done
[ "$good" -eq 3 ] && ok "$good of 3: step 5 clicked during step 4 plays the whole piece" \
  || fail "$good of 3: step 5 clicked during step 4 plays the whole piece"
fi
