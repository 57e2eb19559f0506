# Sourced by the black-box scripts: an X server and a private user for the
# program under test.
#
# zl_x_session DISPLAY [WIDTHxHEIGHT] starts Xvfb there (a 1600x1000 screen
# unless a size is given) and waits until it answers, then makes a private
# home; it sets $xvfb (the server's process), $home and the XDG folders the
# program reads.
zl_x_session() {
  export DISPLAY=$1
  # A display another live server holds would answer for ours, and the
  # checks would drive someone else's session: refuse it.
  local lock="/tmp/.X${1#:}-lock" holder
  holder=$(tr -dc '0-9' 2>/dev/null <"$lock" || true)
  if [ -n "$holder" ] && kill -0 "$holder" 2>/dev/null; then
    echo "FAIL display $1 is held by another X server (process $holder); choose another (ZL_DISPLAY)" >&2
    exit 1
  fi
  # A server started right after the last one on this display ended may
  # find the display still held and give up: it is started again then.
  local try
  for try in 1 2 3; do
    Xvfb "$1" -screen 0 "${2:-1600x1000}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do
      kill -0 "$xvfb" 2>/dev/null || break
      xdpyinfo >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null && break 2
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  done
  kill -0 "$xvfb" 2>/dev/null || { echo "FAIL no X server started on $1" >&2; exit 1; }
  home=$(mktemp -d)
  export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  wm=""
  zl_window_manager
}

# With ZL_WM set (openbox, say) starts that window manager on the session's
# display and waits until it has taken the screen; sets $wm (its process).
zl_window_manager() {
  [ -n "${ZL_WM:-}" ] || return 0
  "$ZL_WM" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

# zl_start_synth PROGRAM OUT starts the program on the session's display with
# the silent output and a MIDI log ($log), waits for its main window, opens
# the synthesizer with the command bar's keyboard button and gives it the
# focus. Sets $app (the program's process) and $synth (its window); kills the
# program, the server and the home at exit. Exits with a failure when the
# synthesizer does not open.
zl_start_synth() {
  export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
  log="$home/midi.log"
  export ZEMBRIO_MIDI_LOG="$log"
  "$1" >"$2/program.log" 2>&1 &
  app=$!
  disown "$app"
  trap 'kill -9 "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT
  # The main window comes after the start-up window's five seconds.
  zl_find_window 'Zembrio Lumo' 200 >/dev/null
  sleep 1
  zl_open_synth || { import -window root "$2/no-synth.png" 2>/dev/null; echo "FAIL the synthesizer did not open"; exit 1; }
  sleep 1
}

# zl_find_window TITLE LOOKS: prints the id of a shown window titled exactly
# TITLE, looked for LOOKS times a tenth of a second apart; nothing (and a
# failure) when none showed.
zl_find_window() {
  local id=
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
  [ -n "$id" ]
}

# zl_open_synth: opens the keyboard synthesizer with the command bar's
# button and gives it the focus; it fills the screen at its first start on a
# 1600x1000 screen. Sets $synth (empty, and a failure, when it did not open).
zl_open_synth() {
  xdotool mousemove 380 61 click 1
  synth=$(zl_find_window 'Zembrio Keyboard' 100) || return 1
  xdotool windowactivate --sync "$synth" 2>/dev/null || xdotool windowfocus --sync "$synth"
}

# The tip pop-up shown (a window of the program 360 pixels wide with no
# title of its own, so only the program's name), as "id x y w h"; nothing
# when none shows.
tip_shown() {
  local w X Y WIDTH HEIGHT SCREEN WINDOW
  # The whole tree: a window manager puts each window in a frame of its own.
  for w in $(xwininfo -root -tree | awk '/"Zembrio Lumo": \(/ && / 360x/ { print $1 }'); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$w $X $Y $WIDTH $HEIGHT"
    return 0
  done
  return 1
}

# zl_log_quiet [SECONDS]: waits until the MIDI log ($log) has been quiet for a
# second, at most SECONDS (100) seconds: a play has ended, or a dialog's
# effects on the output have settled.
zl_log_quiet() {
  local n m
  for _ in $(seq "${1:-100}"); do
    n=$(wc -l <"$log"); sleep 1; m=$(wc -l <"$log")
    [ "$n" = "$m" ] && break
  done
}
