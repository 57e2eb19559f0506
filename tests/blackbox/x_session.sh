# Sourced by the black-box scripts: an X server and a private user for the
# program under test.
#
# zl_x_session DISPLAY [WIDTHxHEIGHT] starts Xvfb there (a 1600x1000 screen
# unless a size is given) and waits until it answers, then makes a private
# home; it sets $xvfb (the server's process), $home and the XDG folders the
# program reads.
zl_x_session() {
  Xvfb "$1" -screen 0 "${2:-1600x1000}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$1
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  home=$(mktemp -d)
  export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
