#!/usr/bin/env bash
# Plays the keyboard synthesizer for minutes with random real input on an X
# server (Xvfb), then reads the MIDI log: every note-on must have been ended
# by a note-off of its note on its channel, or by a reset of the output, and
# no later than 2 s after the action that played it was over (so a note left
# sounding is caught even when a later note-off of the same note or a reset
# happens to end it). Not part of ctest: it takes as long as it plays.
#
# usage: tests/blackbox/synth_random_play.sh BUILD_DIR [OUTPUT_DIR]
#   ZL_DISPLAY       the X display to start (default :63)
#   ZL_PLAY_SECONDS  how long to play (default 240)
#   ZL_SEED          the random seed (default: a new one, printed); the same
#                    seed plays the same actions in the same order
#
# The play, one action after another with short random pauses: the mode
# boxes 1, 2 and 3, the Strum box, a chord type and a strum delay picked on
# their sliders (now and then the strum slider's right-button reset), taps
# and holds of computer keys, two or three keys overlapping at random
# intervals of a few milliseconds, chords with the space bar held (let go
# before or after the key, or two keys overlapping under it), mouse presses
# held on the on-screen keys and quick clicks (press and release together),
# the mouse and computer keys together, keys held while another X client (an
# xmessage window) takes the keyboard and let go there, the channel and volume
# sliders (tab "Sound 1") dragged during a strum, and the Composer button
# clicked during a strum with its key held (the key let go over the main
# window, whose keyboard button then brings the synthesizer back). The
# pointer never crosses the panic bar, whose reset would end every note
# whatever the keys did.
#
# Prints what it played, the counts of note-ons, note-offs and resets, and
# "ok" or "FAIL" with every note left sounding (its log line and the action
# that was playing then). OUTPUT_DIR (default /tmp/zl-synth-random-play)
# keeps the MIDI log, the actions with the times each began and ended, and a
# screenshot. Exits non-zero on a failure.
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-synth-random-play}
program="$build/zembrio-lumo"
mkdir -p "$out"

display=${ZL_DISPLAY:-:63}
seconds=${ZL_PLAY_SECONDS:-240}
seed=${ZL_SEED:-$(( $(date +%s) % 100000 ))}
RANDOM=$seed
echo "seed $seed, $seconds s on display $display"

source "$(dirname "$0")/x_session.sh"
zl_x_session "$display"
zl_start_synth "$program" "$out"

# ---- where things are (screen pixels, the synthesizer at its first place)

# On-screen keys: x of white keys (lower half) and black keys (upper half).
white_x=(73 117 162 208 270 315 360 420 466 512 572 618 662 708 768)
black_x=(65 112 220 265 312 415 460 567 612 655 765)
white_y=210
black_y=135
mode_x=(542 574 605)  # boxes 1, 2, 3
boxes_y=315
strum_box_x=663
chord_track=(530 605 348)  # left, right, y
strum_track=(530 573 377)
# The control strip's Composer button; the tabs "Setup" and "Sound 1"; on
# "Sound 1" the channel and volume tracks (left, right, y).
composer=(121 58)
setup_tab=(67 280)
sound1_tab=(213 280)
channel_track=(140 276 357)
volume_track=(140 274 382)
# The main window's keyboard button, where the Composer button leaves it.
keyboard_button=(380 61)
# Computer keys of the built-in scheme, as xdotool names them.
keys=(z s x d c v g b h n j m comma q w e r t y u i o p 1 2 3 4 5 6 7 8 9 0)

actions="$out/actions.log"
: >"$actions"
declare -A played=()

# The random helpers set globals rather than print, since a command
# substitution's subshell draws from a fresh seed: $pick, $r, $sec.
pick() { local -n list=$1; pick=${list[RANDOM % ${#list[@]}]}; }
rand() { r=$(( $1 + RANDOM % ($2 - $1 + 1) )); }
# A random time from $1 to $2 ms, as xdotool's seconds.
randsec() { rand "$1" "$2"; printf -v sec '%d.%03d' $(( r / 1000 )) $(( r % 1000 )); }
# Runs one xdotool chain, noting the clock when it began and ended.
act() {
  local what=$1 began; shift
  played[$what]=$(( ${played[$what]:-0} + 1 ))
  began=$(date +%s.%N)
  xdotool "$@"
  echo "$began $(date +%s.%N) $what: $*" >>"$actions"
}

mode() { rand 1 3; act mode mousemove "${mode_x[r - 1]}" $boxes_y click 1; }
strum_box() { act strum-box mousemove $strum_box_x $boxes_y click 1; }
chord_type() {
  rand "${chord_track[0]}" "${chord_track[1]}"
  act chord-type mousemove "$r" "${chord_track[2]}" mousedown 1 sleep 0.05 mouseup 1
}
strum_delay() {
  if (( RANDOM % 4 == 0 )); then
    act strum-reset mousemove "${strum_track[0]}" "${strum_track[2]}" click 3
  else
    rand "${strum_track[0]}" "${strum_track[1]}"
    act strum-delay mousemove "$r" "${strum_track[2]}" mousedown 1 sleep 0.05 mouseup 1
  fi
}
tap() {
  pick keys; randsec 5 300
  act tap keydown "$pick" sleep "$sec" keyup "$pick"
}
hold() {
  pick keys; randsec 500 2000
  act hold keydown "$pick" sleep "$sec" keyup "$pick"
}
# Two keys, each let go after the other went down, a few ms apart.
overlap() {
  local a b t1 t2 t3
  pick keys; a=$pick; pick keys; b=$pick
  [ "$a" = "$b" ] && return
  randsec 0 80; t1=$sec; randsec 0 80; t2=$sec; randsec 0 80; t3=$sec
  act overlap keydown "$a" sleep "$t1" keydown "$b" sleep "$t2" keyup "$a" sleep "$t3" keyup "$b"
}
# A quick run of three keys, each down before the one before it is up.
run3() {
  local a b c t=()
  pick keys; a=$pick; pick keys; b=$pick; pick keys; c=$pick
  [ "$a" = "$b" ] || [ "$b" = "$c" ] || [ "$a" = "$c" ] && return
  for _ in 1 2 3 4 5; do randsec 0 40; t+=("$sec"); done
  act run3 keydown "$a" sleep "${t[0]}" keydown "$b" sleep "${t[1]}" keyup "$a" sleep "${t[2]}" \
    keydown "$c" sleep "${t[3]}" keyup "$b" sleep "${t[4]}" keyup "$c"
}
# A chord with the space bar held; the space bar let go before or after the key.
space_chord() {
  local k t1 t2 t3
  pick keys; k=$pick
  randsec 10 100; t1=$sec
  if (( RANDOM % 2 )); then
    randsec 50 600; t2=$sec; randsec 0 100; t3=$sec
    act space-chord keydown space sleep "$t1" keydown "$k" sleep "$t2" keyup "$k" sleep "$t3" keyup space
  else
    randsec 50 400; t2=$sec; randsec 0 200; t3=$sec
    act space-first-up keydown space sleep "$t1" keydown "$k" sleep "$t2" keyup space sleep "$t3" keyup "$k"
  fi
}
# Two keys overlapping while the space bar is held.
space_overlap() {
  local a b t=()
  pick keys; a=$pick; pick keys; b=$pick
  [ "$a" = "$b" ] && return
  for _ in 1 2 3 4 5; do randsec 0 80; t+=("$sec"); done
  act space-overlap keydown space sleep "${t[0]}" keydown "$a" sleep "${t[1]}" keydown "$b" sleep "${t[2]}" \
    keyup "$a" sleep "${t[3]}" keyup "$b" sleep "${t[4]}" keyup space
}
# An on-screen key: $spot_x, $spot_y.
key_spot() {
  if (( RANDOM % 2 )); then
    pick white_x; spot_x=$pick; spot_y=$white_y
  else
    pick black_x; spot_x=$pick; spot_y=$black_y
  fi
}
mouse_press() {
  key_spot; randsec 20 900
  act mouse-press mousemove "$spot_x" "$spot_y" mousedown 1 sleep "$sec" mouseup 1
}
quick_click() {
  key_spot
  act quick-click mousemove "$spot_x" "$spot_y" click 1
}
# An on-screen key held with the mouse while a computer key is pressed and
# let go, or the computer key held while the mouse presses and lets go.
mouse_and_key() {
  local k t=()
  key_spot; pick keys; k=$pick
  for _ in 1 2 3; do randsec 10 300; t+=("$sec"); done
  if (( RANDOM % 2 )); then
    act mouse-and-key mousemove "$spot_x" "$spot_y" mousedown 1 sleep "${t[0]}" keydown "$k" sleep "${t[1]}" \
      keyup "$k" sleep "${t[2]}" mouseup 1
  else
    act key-and-mouse mousemove "$spot_x" "$spot_y" keydown "$k" sleep "${t[0]}" mousedown 1 sleep "${t[1]}" \
      mouseup 1 sleep "${t[2]}" keyup "$k"
  fi
}
# A key held (now and then under the space bar) while the other X client
# takes the keyboard, at once or after a while, so often during a strum; the
# key is let go there, then the synthesizer gets the keyboard back.
focus_away() {
  local k t=()
  pick keys; k=$pick
  for _ in 1 2 3; do randsec 0 300; t+=("$sec"); done
  if (( RANDOM % 2 )); then
    act focus-away keydown "$k" sleep "${t[0]}" windowfocus "$other" sleep "${t[1]}" keyup "$k" sleep "${t[2]}" \
      windowfocus "$synth"
  else
    act focus-away-space keydown space sleep 0.02 keydown "$k" sleep "${t[0]}" windowfocus "$other" \
      sleep "${t[1]}" keyup "$k" keyup space sleep "${t[2]}" windowfocus "$synth"
  fi
}
# The channel or the volume slider dragged to a random place while a key's
# chord is strummed, the key let go before or after the drag.
slider_in_strum() {
  local k from to t=() name=channel_track
  (( RANDOM % 2 )) && name=volume_track
  local -n track=$name
  pick keys; k=$pick
  rand "${track[0]}" "${track[1]}"; from=$r; rand "${track[0]}" "${track[1]}"; to=$r
  for _ in 1 2; do randsec 0 150; t+=("$sec"); done
  if (( RANDOM % 2 )); then
    act slider-in-strum mousemove "${sound1_tab[@]}" click 1 keydown "$k" sleep "${t[0]}" \
      mousemove "$from" "${track[2]}" mousedown 1 mousemove "$to" "${track[2]}" mouseup 1 sleep "${t[1]}" \
      keyup "$k" mousemove "${setup_tab[@]}" click 1
  else
    act slider-after-up mousemove "${sound1_tab[@]}" click 1 keydown "$k" sleep "${t[0]}" \
      mousemove "$from" "${track[2]}" mousedown 1 keyup "$k" mousemove "$to" "${track[2]}" sleep "${t[1]}" \
      mouseup 1 mousemove "${setup_tab[@]}" click 1
  fi
}
# The Composer button clicked while a key's chord is strummed with the key
# held: the synthesizer hides, the key is let go over the main window, whose
# keyboard button brings the synthesizer back.
composer_in_strum() {
  local k
  pick keys; k=$pick; randsec 0 120
  act composer-in-strum keydown "$k" sleep "$sec" mousemove "${composer[@]}" click 1 sleep 0.3 keyup "$k"
  # The click is handled in the program's own time (inside the strum): the
  # synthesizer hides, and the main window may take a while to come up on a
  # busy machine; its button is clicked until the synthesizer shows again.
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Zembrio Keyboard$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  for _ in $(seq 40); do
    xdotool search --onlyvisible --name '^Zembrio Keyboard$' >/dev/null 2>&1 && break
    xdotool search --onlyvisible --name '^Zembrio Lumo$' >/dev/null 2>&1 &&
      xdotool mousemove "${keyboard_button[@]}" click 1
    sleep 0.5
  done
  # Without a window manager a window shown again may stay below the main
  # window: raised, it takes the clicks again. The Composer button has the
  # keyboard focus then, and the space bar would click it: mode box 1,
  # clicked twice to keep its value, takes the focus off it.
  xdotool windowraise "$synth" windowfocus --sync "$synth" 2>/dev/null
  xdotool mousemove "${mode_x[0]}" $boxes_y click 1 sleep 0.4 click 1
}

# Weighted: keys most, then the mouse, then the controls.
choices=(tap tap tap overlap overlap overlap run3 run3 space_chord space_chord space_overlap space_overlap hold
  mouse_press mouse_press quick_click quick_click quick_click mode mode strum_box chord_type chord_type strum_delay
  mouse_and_key mouse_and_key focus_away focus_away slider_in_strum slider_in_strum composer_in_strum)
# Another X client to take the keyboard, in a corner the play never uses.
xmessage -geometry +1250+880 "another application" >/dev/null 2>&1 &
for _ in $(seq 150); do
  other=$(xdotool search --onlyvisible --classname xmessage 2>/dev/null | head -1)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || { echo "FAIL the other X client did not open"; exit 1; }
xdotool windowfocus --sync "$synth" 2>/dev/null
# The log counts seconds from the program's start: a first click tells how
# that clock stands to ours (it is late by the click's way through X, which
# only gives the checks below more room).
calibration_line=$(wc -l <"$log")
calibration_clock=$(date +%s.%N)
xdotool mousemove "${white_x[0]}" $white_y click 1
sleep 0.5

end=$(( $(date +%s) + seconds ))
while (( $(date +%s) < end )); do
  kill -0 "$app" 2>/dev/null || break
  pick choices
  "$pick"
  randsec 20 400
  sleep "$sec"
done

# Strums still going end within half a second; then read the log while the
# program still runs (closing it resets the output, which would hide
# everything).
sleep 2
import -window root "$out/synth.png" 2>/dev/null
cp "$log" "$out/midi.log"
summary=""
for what in "${!played[@]}"; do summary+=" $what ${played[$what]},"; done
echo "played:${summary%,}"
if ! kill -0 "$app" 2>/dev/null; then
  echo "FAIL the program ended while it was played"
  exit 1
fi
python3 - "$out/midi.log" "$actions" "$calibration_line" "$calibration_clock" <<'EOF'
import bisect, sys

# A note may sound on after its action ended while a strum sends its last
# tones (four tones 110 ms apart at most) and the program catches up on a
# busy machine; one still sounding later than this was left behind.
GRACE = 2.0

log_path, actions_path = sys.argv[1], sys.argv[2]
calibration_line, calibration_clock = int(sys.argv[3]), float(sys.argv[4])
calls = []  # (log line, seconds, call fields)
for number, line in enumerate(open(log_path), 1):
    fields = line.split()
    calls.append((number, float(fields[0]), fields[1:]))
first_on = next((t for n, t, c in calls if n > calibration_line and c[:1] == ["short"] and c[1].startswith("9")), None)
if first_on is None:
    print("FAIL the first click sounded nothing")
    sys.exit(1)
offset = first_on - calibration_clock  # our clock + offset = the log's clock

began, ended, texts = [], [], []
for line in open(actions_path):
    b, e, text = line.rstrip("\n").split(" ", 2)
    began.append(float(b) + offset)
    ended.append(float(e) + offset)
    texts.append(text)


def action_at(t):
    i = bisect.bisect_right(began, t) - 1
    return (texts[i], ended[i]) if i >= 0 else ("the first click", first_on)


sounding = {}  # (channel, note) -> (log line, time, action, deadline)
ons = offs = resets = ended_by_reset = 0
failures = []


def end_note(key, t):
    number, t_on, action, deadline = sounding.pop(key)
    if t > deadline:
        failures.append(f"channel {key[0] + 1} note {key[1]} sounded {t - t_on:.2f} s: "
                        f"note-on at log line {number}, during {action}")


for number, t, call in calls:
    if call[:1] == ["reset"]:
        resets += 1
        ended_by_reset += len(sounding)
        for key in list(sounding):
            end_note(key, t)
        continue
    if len(call) != 4 or call[0] != "short":
        continue
    status, note, velocity = int(call[1], 16), call[2], int(call[3], 16)
    kind, channel = status & 0xF0, status & 0x0F
    if kind == 0x90 and velocity > 0:
        ons += 1
        if (channel, note) not in sounding:
            action, action_end = action_at(t)
            sounding[(channel, note)] = (number, t, action, max(action_end, t) + GRACE)
    elif kind in (0x80, 0x90):
        offs += 1
        if (channel, note) in sounding:
            end_note((channel, note), t)

print(f"{ons} note-ons, {offs} note-offs, {resets} resets ({ended_by_reset} notes sounding at a reset)")
for (channel, note), (number, t_on, action, _) in sorted(sounding.items(), key=lambda kv: kv[1][0]):
    failures.append(f"channel {channel + 1} note {note} still sounds: note-on at log line {number}, during {action}")
for f in failures:
    print("FAIL " + f)
if failures:
    sys.exit(1)
print(f"ok   every note-on was ended by its note-off or a reset, within {GRACE:.0f} s of its action's end")
EOF
