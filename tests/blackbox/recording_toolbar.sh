# Sourced by the black-box scripts of the Recording toolbar, after
# x_session.sh has made the session: the program started, its toolbar opened
# with a click, and the clicks and typing a user makes on it.

# window TITLE: the visible window of exactly that title.
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }

# press_in WINDOW X Y: presses and releases the left button at x y inside
# the window, moving there first as a user does.
press_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2 - 2)) $((Y + $3 - 2)); sleep 0.3
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.3
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.6
}

# zl_open_recorder PROGRAM OUT: starts the program (through ${run_as[@]}
# when set) and opens the Recording toolbar with the command bar's button
# 11. Sets $app and $rec; exits with a failure when the toolbar does not
# open.
zl_open_recorder() {
  ${run_as[@]+"${run_as[@]}"} "$1" >"$2/program.log" 2>&1 &
  app=$!
  disown "$app"
  for _ in $(seq 300); do [ -n "$(window "Setup Toolbar")" ] && break; sleep 0.1; done
  sleep 1
  press_in "$(window "Zembrio Lumo")" 343 49
  for _ in $(seq 100); do [ -n "$(window "Sound Recorder")" ] && break; sleep 0.1; done
  rec=$(window "Sound Recorder")
  [ -n "$rec" ] || { import -window root "$2/no-recorder.png"; echo "FAIL the Recording toolbar opens"; exit 1; }
  sleep 1
}

# start_encode PATH: types the path into the file box and presses Encode
# File.
start_encode() {
  press_in "$rec" 196 189
  xdotool key ctrl+a; sleep 0.2
  xdotool type --delay 15 "$1"; sleep 0.3
  press_in "$rec" 289 116
}

# screenshots NAME: the toolbar as NAME.png and the screen with the status
# line's tooltip as NAME-tip.png, in $out.
screenshots() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  xdotool mousemove 1 1; sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$rec")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"
  xdotool mousemove $((X + 60)) $((Y + 266)); sleep 0.4
  xdotool mousemove $((X + 62)) $((Y + 267)); sleep 2.5
  import -window root "$out/$1-tip.png"
  xdotool mousemove 1 1; sleep 0.5
}

# decoded_length MP3 SAMPLES: the MP3 decodes (mpg123) to the source's
# SAMPLES frames; the encoder's delay (1105 samples) and the rest of the
# last frame of 1152 samples come on top. Reports through ok and fail.
decoded_length() {
  if [ ! -s "$1" ]; then fail "$(basename "$1") is written"; return; fi
  mpg123 -q -w "$home/decoded.wav" "$1" 2>/dev/null
  local decoded; decoded=$(soxi -s "$home/decoded.wav" 2>/dev/null || echo 0)
  if [ "$decoded" -ge $(($2 + 1105)) ] && [ "$decoded" -lt $(($2 + 1105 + 1152)) ]; then
    ok "$(basename "$1") decodes to $decoded samples for $2"
  else
    fail "$(basename "$1") decodes to $decoded samples for $2"
  fi
}

# refused_at_once WAV SHOT: Encode File on WAV, whose MP3 name is a symbolic
# link to it, is refused with no "already exists ... replace?" question (a
# message box: a window of the program's title other than the main one;
# should one show, it is closed with Escape); the toolbar is left as
# SHOT.png, the WAV must stay as $home/<its name>.copy holds it and the
# link a link. Reports through ok and fail.
refused_at_once() {
  local main box name link
  name=$(basename "$1" .wav)
  link=$(readlink "${1%.wav}.mp3")
  main=$(window "Zembrio Lumo")
  start_encode "$1"
  box=""
  for _ in $(seq 30); do
    box=$(xdotool search --onlyvisible --name '^Zembrio Lumo$' 2>/dev/null | grep -vx "$main" | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    fail "no replace question before the refusal"
    import -window root "$out/$2-question.png"
    xdotool key --window "$box" Escape; sleep 1
  else
    ok "no replace question before the refusal"
  fi
  sleep 1
  screenshots "$2"
  cmp -s "$1" "$home/$name.copy" && ok "$name.wav stays byte for byte" || fail "$name.wav stays byte for byte"
  [ "$(readlink "${1%.wav}.mp3")" = "$link" ] && ok "$name.mp3 is still the link" || fail "$name.mp3 is still the link"
}
