# Sourced by tool_window_places.sh after its own checks, with its helpers
# (ok, fail, window, wait_window, press_in, stacking, stop_session,
# start_with, end_program, geometry) and
# $program, $out and $display: the main window's stored places and the
# stacking and activation that clicks on the main window and the tool windows
# make, at 1024x768.

echo "== the main window's stored places at 1024x768"
zl_x_session "$display" 1024x768
export ZEMBRIO_MIDI_LOG="$home/midi.log"
first="7,13 1011x741"  # 100, 200, the screen less 200 and 400 (twips)
normal=("form1%20left=1500" "form1%20top=750" "form1%20width=7680" "form1%20Height=5760")
keys=("form1%20left" "form1%20top" "form1%20width" "form1%20Height")
for k in 0 1 2 3; do
  for value in 99999999 600000 300000000 -300000000 1e30; do
    settings=("${normal[@]}")
    settings[$k]="${keys[$k]}=$value"
    start_with "${settings[@]}"
    what="${keys[$k]/\%20/ } = $value"
    if [ -z "$main" ]; then fail "$what: the main window shows"; end_program; continue; fi
    sleep 0.5
    at=$(geometry "$main")
    read -r xy wh <<<"$at"
    IFS=, read -r x y <<<"$xy"
    IFS=x read -r w h <<<"$wh"
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ]; then
      ok "$what: the main window lies wholly on the screen ($at)"
    else
      fail "$what: the main window lies wholly on the screen ($at)"
    fi
    # Only a large stored size is kept, fitted to the screen; every other
    # value gives the first start's place.
    if [ "$k" -lt 2 ] || [ "$value" = 300000000 ] || [ "$value" = -300000000 ] || [ "$value" = 1e30 ]; then
      [ "$at" = "$first" ] && ok "$what: at the first start's place" || fail "$what: at the first start's place ($at)"
    fi
    end_program
  done
done

# Placed on a 2560x1440 screen: 7,13 in 2547x1413.
start_with "form1%20left=105" "form1%20top=195" "form1%20width=38205" "form1%20Height=21195"
at=$([ -n "$main" ] && geometry "$main")
import -window root "$out/main-fitted.png"
[ "$at" = "0,0 1024x768" ] && ok "a place stored on a larger screen is fitted to this one" \
  || fail "a place stored on a larger screen is fitted to this one ($at)"
end_program

# A huge stored size, a few seconds after the window shows.
start_with "form1%20width=99999999" "form1%20Height=99999999"
sleep 5
kb=$(awk '/VmHWM/ {print $2}' "/proc/$app/status" 2>/dev/null)
[ -n "$main" ] && ok "a huge stored size opens the main window ($(geometry "$main"))" \
  || fail "a huge stored size opens the main window"
[ -n "$kb" ] && [ "$kb" -lt $((600 * 1024)) ] && ok "the start with a huge stored size peaks at $((kb / 1024)) MB" \
  || fail "the start with a huge stored size peaks under 600 MB (${kb:-?} kB)"
end_program
stop_session

echo "== the recorder's log after a click on the grid"
zl_x_session "$display" 1024x768
export ZEMBRIO_MIDI_LOG="$home/midi.log"
start_with
wait_window "Setup Toolbar"
sleep 1
# The command bar's Recording toolbar and tutorial buttons, the recorder's
# Preferences tab and its Show Log button.
for left in 343 403; do press_in "$main" "$left" 49; done
recorder=$(window "Sound Recorder")
press_in "$recorder" 146 37
press_in "$recorder" 302 196
log=$(xdotool search --onlyvisible --name 'Log' 2>/dev/null | head -1)
lognames=("Sound Recorder" "Zembrio Wizard")
if [ -z "$log" ]; then
  fail "the Recording Log shows"
else
  logname=$(xdotool getwindowname "$log")
  # The grid's top band, clear of the tool windows.
  press_in "$main" 693 147
  order=$(stacking "$logname" "${lognames[@]}")
  echo "     top down: $order"
  [ "${order%%|*}" = "$logname" ] && ok "the Recording Log stays above the recorder and the tutorial" \
    || fail "the Recording Log stays above the recorder and the tutorial"
  import -window root "$out/log-after-grid-click.png"
fi
end_program
stop_session

echo "== Play on the Editing toolbar after a selection"
zl_x_session "$display" 1024x768
export ZEMBRIO_MIDI_LOG="$home/midi.log"
start_with
wait_window "Setup Toolbar"
sleep 1
press_in "$main" 314 49
editing=$(window "Editing Toolbar")
# Six notes in a row, then the Editing toolbar's Draw/Select button.
for left in 73 97 121 145 169 193; do press_in "$main" "$left" 247; done
press_in "$editing" 319 40
for round in 1 2 3 4 5; do
  # A selection dragged across the six notes, then one quick click on Play.
  xdotool mousemove 70 262; sleep 0.3; xdotool mousedown 1; sleep 0.3
  for x in $(seq 75 5 240); do xdotool mousemove "$x" 265; sleep 0.03; done
  sleep 0.3; xdotool mouseup 1; sleep 0.8
  from=$(($(wc -l <"$ZEMBRIO_MIDI_LOG") + 1))
  eval "$(xdotool getwindowgeometry --shell "$editing")"
  xdotool mousemove $((X + 113)) $((Y + 40)); sleep 0.4; xdotool click 1; sleep 2.5
  notes=$(tail -n +"$from" "$ZEMBRIO_MIDI_LOG" | grep -c ' short 9[0-9A-F] [0-9A-F]* [1-9A-F]')
  [ "$notes" -eq 6 ] && ok "play $round sounds its six notes" || fail "play $round sounds its six notes ($notes)"
done
import -window root "$out/after-plays.png"
end_program
stop_session
