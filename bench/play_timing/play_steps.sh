# Sourced by the play scripts: the steps of a play driven from outside, on
# the program's main window as it first shows on a 1600x1000 Xvfb screen.

# Opens the score file $1 with the command bar's open button (the second)
# and waits for it to load.
zl_open_score() {
  xdotool mousemove 78 61 click 1
  sleep 1.5
  xdotool type --delay 5 "$1"
  xdotool key Return
  sleep 2
}

# Presses the command bar's play button (the sixth).
zl_press_play() { xdotool mousemove 198 61 click 1; }
# Presses the command bar's stop button (the seventh).
zl_press_stop() { xdotool mousemove 228 61 click 1; }

# Starts $1 processes that only spin, as a build in another terminal would;
# sets $spinners. setsid makes the background shell the leader of a new
# session and process group, so one kill of the group (zl_stop_spinners)
# ends them all.
zl_start_spinners() {
  [ "$1" -gt 0 ] || return 0
  setsid bash -c 'for _ in $(seq '"$1"'); do (while :; do :; done) & done; wait' </dev/null >/dev/null 2>&1 &
  spinners=$!
  sleep 2
}
zl_stop_spinners() { [ -n "${spinners:-}" ] && kill -- -"$spinners" 2>/dev/null || true; spinners=; }
