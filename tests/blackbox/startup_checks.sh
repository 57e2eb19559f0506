#!/usr/bin/env bash
# Black-box checks of the start-up, the single-instance rule and the sample
# songs on a real X server (Xvfb), driving the built program with xdotool and
# leaving screenshots to look at. Not part of ctest: it takes a few minutes.
#
# usage: tests/blackbox/startup_checks.sh BUILD_DIR [OUTPUT_DIR]
#
# Each scenario prints "ok <what>" or "FAIL <what>"; the script exits non-zero
# when any check failed. Screenshots go to OUTPUT_DIR (default
# /tmp/zl-startup-checks).
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-startup-checks}
program="$build/zembrio-lumo"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -f "$out"/*.png

display=${ZL_DISPLAY:-:59}
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

# ---- an X server and a private user

source "$(dirname "$0")/x_session.sh"
zl_x_session "$display"
export ZEMBRIO_AUDIO=none
midilog="$home/midi.log"
export ZEMBRIO_MIDI_LOG="$midilog"
programdir="$XDG_DATA_HOME/zembrio-lumo"
media="$programdir/media"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  kill "$xvfb" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

# The pointer's current cursor through XFixes: prints its name and size and,
# given a file name, writes its picture there (PAM, for ImageMagick). Empty
# when the helper cannot be built.
cursor_tool="$home/cursor_shot"
cat >"$home/cursor_shot.c" <<'EOF'
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    XFixesCursorImage* c = XFixesGetCursorImage(d);
    if (!c) return 1;
    printf("%s %dx%d\n", c->name ? c->name : "(no name)", c->width, c->height);
    if (argc > 1) {
        FILE* f = fopen(argv[1], "wb");
        if (!f) return 1;
        fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", c->width, c->height);
        for (int i = 0; i < c->width * c->height; ++i) {
            unsigned long p = c->pixels[i];
            unsigned char px[4] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p,
                                   (unsigned char)(p >> 24)};
            fwrite(px, 1, 4, f);
        }
        fclose(f);
    }
    return 0;
}
EOF
cc -o "$cursor_tool" "$home/cursor_shot.c" -lX11 -lXfixes 2>/dev/null || cursor_tool=""
# Writes the cursor's picture, enlarged, to OUTPUT_DIR/$1.png.
cursor_shot() {
  [ -n "$cursor_tool" ] || return 1
  "$cursor_tool" "$home/$1.pam" | sed 's/^/     cursor: /'
  convert "$home/$1.pam" -background '#808080' -flatten -scale 400% "$out/$1.png"
  echo "     cursor picture $out/$1.png"
}

shot() { import -window root "$out/$1.png"; echo "     screenshot $out/$1.png"; }
# Waits up to $2 seconds for a window named exactly $1 (of process $3 when
# given); prints its id.
wait_window() {
  local name=$1 limit=$2 pid=${3:-} w
  for _ in $(seq $((limit * 10))); do
    if [ -n "$pid" ]; then w=$(xdotool search --all --pid "$pid" --name "^$name\$" 2>/dev/null | head -1)
    else w=$(xdotool search --name "^$name\$" 2>/dev/null | head -1); fi
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
window_shown() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
alive() { kill -0 "$1" 2>/dev/null; }
wait_gone() { for _ in $(seq $(($2 * 10))); do alive "$1" || return 0; sleep 0.1; done; return 1; }
# Clicks at a point inside window $1: x y (moving there first, as a user
# does, so hover looks appear).
click_in() {
  local geo x y
  geo=$(xdotool getwindowgeometry --shell "$1")
  x=$(echo "$geo" | sed -n 's/^X=//p'); y=$(echo "$geo" | sed -n 's/^Y=//p')
  xdotool mousemove $((x + $2)) $((y + $3)); sleep 0.3
  xdotool mousemove $((x + $2 + 1)) $((y + $3)); sleep 0.3
  xdotool click 1
}
# The command bar's button n of the main window (its place in pixels: the
# menu strip at 26, 33; the main strip at 4, 2 inside it).
command_button() {
  local main=$1 n=$2 left
  case $n in
    2) left=$((4 + 29)) ;; 6) left=$((4 + 148)) ;; 12) left=$((4 + 363)) ;; 14) left=$((434 + 3)) ;;
  esac
  click_in "$main" $((26 + left + 13)) $((33 + 2 + 1 + 13))
}
midi_calls() { sed 's/^[^ ]* //' "$midilog" 2>/dev/null; }

echo "== start-up with empty settings"
: >"$midilog"
"$program" >"$home/first.out" 2>&1 &
first=$!; pids+=("$first")
opener=$(wait_window "Zembrio " 10 "$first") && ok "the start-up window shows" || fail "the start-up window shows"
sleep 1
shot 01-startup-window
xdotool mousemove 800 500; sleep 0.3
cursor_shot 01-cursor-during-startup
check "no main window during the start-up" test -z "$(xdotool search --onlyvisible --name '^Zembrio Lumo$' 2>/dev/null)"
check "no MIDI output opened during the start-up" test ! -s "$midilog"
main=$(wait_window "Zembrio Lumo" 15 "$first") && ok "the main window follows" || fail "the main window follows"
sleep 1.5
check "the start-up window is gone" bash -c "! xwininfo -id $opener 2>/dev/null | grep -q IsViewable"
shot 02-main-window
if cursor_shot 02-cursor-after-startup; then
  check "the pointer during the start-up is another than after it" \
    bash -c "! cmp -s '$home/01-cursor-during-startup.pam' '$home/02-cursor-after-startup.pam'"
fi
check "Songs exists" test -d "$programdir/Songs"
check "media is not made at start-up" test ! -e "$media"
check "the MIDI output is open" grep -q '^open' <(midi_calls)

echo "== a second start while the first runs"
"$program" >"$home/second.out" 2>&1 &
second=$!; pids+=("$second")
box=$(wait_window "Zembrio Lumo" 15 "$second") && ok "the second start shows a message box" || fail "the second start shows a message box"
sleep 0.5
shot 03-already-running
check "the second start shows no start-up window" test -z "$(xdotool search --all --pid "$second" --name '^Zembrio $' 2>/dev/null)"
xdotool key --window "$box" Return 2>/dev/null || xdotool key Return
check "the second start ends after its message" wait_gone "$second" 10
wait "$second"; check "the second start exits with 0" test $? -eq 0
check "the first instance runs on" alive "$first"
check "the first instance's main window is still shown" window_shown "$main"

echo "== sample songs: the tutorial writes them"
command_button "$main" 12
for _ in $(seq 50); do [ "$(ls "$media" 2>/dev/null | wc -l)" -ge 12 ] && break; sleep 0.1; done
sleep 0.5
shot 04-tutorial-open
expected="101.sng 372
102.sng 640
103.sng 912
104.sng 1128
104a.sng 1128
104b.sng 1128
105.sng 3156
201.sng 196
202.sng 268
203.sng 332
301.sng 412
333.mid 1308"
listing=$(cd "$media" 2>/dev/null && for f in *; do echo "$f $(stat -c %s "$f")"; done | sort)
check "media holds exactly the twelve files at their sizes" test "$listing" = "$expected"
[ "$listing" = "$expected" ] || echo "$listing" | sed 's/^/     /'
check "333.mid reads back in mido" bash -c "/usr/bin/python3 '$here/../tools/check_midi.py' '$media/333.mid' >/dev/null"

echo "== each sample opens and plays"
for song in ${ZL_SONGS:-101 102 103 104 104a 104b 105 201 202 203 301}; do
  : >"$midilog"
  command_button "$main" 2
  dialog=$(wait_window "Open Score File" 10 "$first") || { fail "$song.sng: the open dialog"; continue; }
  sleep 0.5
  # Keys go where the input focus is: on a loaded machine the first dialog
  # can show before it has it.
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  # The name box may still hold the last name picked: replace it whole.
  xdotool key ctrl+a; xdotool type --delay 20 "$media/$song.sng"; xdotool key Return
  for _ in $(seq 50); do window_shown "$dialog" || break; sleep 0.1; done
  sleep 0.5
  # Give the main window the activation first (a click on an empty part of
  # its menu strip): an activation stops every playback.
  click_in "$main" $((26 + 900)) $((33 + 5))
  sleep 1
  : >"$midilog"
  command_button "$main" 6
  # The song plays to its end: the player resets the output after its last
  # note (the reset of the window's activation comes before any note).
  for _ in $(seq 400); do
    midi_calls | awk '/^short 9/ { played = 1 } played && /^reset$/ { done = 1 } END { exit !done }' && break
    sleep 0.1
  done
  channels=$(midi_calls | awk '$1 == "short" && substr($2, 1, 1) == "9" { print substr($2, 2, 1) }' | sort -u | tr -d '\n')
  case $song in
    101) want=0 ;; 102) want=01 ;; 103) want=012 ;; 104 | 104a | 104b | 105) want=0129 ;;
    201 | 202 | 203) want=9 ;; 301) want=19 ;;
  esac
  check "$song.sng plays on channels $want" test "$channels" = "$want"
  [ "$channels" = "$want" ] || midi_calls | head -30 | sed 's/^/     log: /'
  # The percussion sounds (keys on channel 10) and the programs of the parts.
  drums=$(midi_calls | awk '$1 == "short" && $2 == "99" { print $3 }' | sort -u | tr '\n' ' ')
  programs=$(midi_calls | awk '$1 == "short" && substr($2, 1, 1) == "C" && $2 != "C9" { print $2 "=" $3 }' | sort -u | tr '\n' ' ')
  case $song in
    101) want="programs C0=18 " ;; 102) want="programs C0=18 C1=18 " ;;
    103) want="programs C0=18 C1=18 C2=18 " ;; 104 | 104a | 104b | 105) want="programs C0=18 C1=18 C2=18 drums 23 " ;;
    201) want="drums 23 " ;; 202) want="drums 23 3C " ;; 203) want="drums 23 26 3C " ;;
    301) want="programs C1=1A drums 27 " ;;
  esac
  got="${programs:+programs $programs}${drums:+drums $drums}"
  check "$song.sng: $want" test "$got" = "$want"
  [ "$song" = 104 ] && shot 05-104-played
done

echo "== the tutorial's load writes the demo songs afresh and keeps the others"
printf 'changed\r\n' >"$media/101.sng"
printf 'changed\r\n' >"$media/201.sng"
rm "$media/102.sng"
command_button "$main" 12   # the tutorial is open: showing it again changes nothing
sleep 1
# The search matches more windows of the process than the name says; the
# tutorial is the one whose own name is exactly its caption.
win=
for w in $(xdotool search --onlyvisible --pid "$first" --name '^Zembrio Wizard$' 2>/dev/null); do
  [ "$(xdotool getwindowname "$w")" = "Zembrio Wizard" ] && win=$w && break
done
# Close the tutorial with its title strip's close box (13 pixels square,
# 5 from the right edge, 3 from the top) and open it again: its load deletes
# the five demo songs 101-105 and writes every missing sample from the program.
if [ -n "$win" ]; then
  width=$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^WIDTH=//p')
  click_in "$win" $((width - 12)) 9
fi
sleep 0.5
command_button "$main" 12
sleep 1
check "the extraction ran again" test "$(stat -c %s "$media/102.sng" 2>/dev/null)" = 640
check "the changed 101.sng is written afresh" test "$(stat -c %s "$media/101.sng" 2>/dev/null)" = 372
check "the changed 201.sng is kept" cmp -s "$media/201.sng" <(printf 'changed\r\n')

echo "== the main window's unload removes the samples"
command_button "$main" 14
check "the program ends" wait_gone "$first" 20
wait "$first"; check "the program exits with 0" test $? -eq 0
check "media is empty" test -z "$(ls -A "$media" 2>/dev/null)"
check "media itself stays" test -d "$media"

echo "== after a kill -9 the next start works"
"$program" >"$home/third.out" 2>&1 &
third=$!; pids+=("$third")
main=$(wait_window "Zembrio Lumo" 20 "$third") || fail "the start after a clean exit"
kill -9 "$third"; wait "$third" 2>/dev/null
ls "$XDG_RUNTIME_DIR"/zembrio-lumo.lock >/dev/null 2>&1 && echo "     the killed process left its lock file behind"
"$program" >"$home/fourth.out" 2>&1 &
fourth=$!; pids+=("$fourth")
main=$(wait_window "Zembrio Lumo" 20 "$fourth") && ok "the start after a kill -9 reaches the main window" \
  || fail "the start after a kill -9 reaches the main window"
sleep 1
shot 06-after-kill
check "no message box after the kill" test -z "$(xdotool search --all --pid "$fourth" --name '^Zembrio Lumo$' 2>/dev/null | sed -n 2p)"
kill -9 "$fourth"; wait "$fourth" 2>/dev/null

echo "== Exit during the start-up"
rm -f "$XDG_RUNTIME_DIR"/zembrio-lumo.lock
: >"$midilog"
"$program" >"$home/fifth.out" 2>&1 &
fifth=$!; pids+=("$fifth")
opener=$(wait_window "Zembrio " 10 "$fifth") || fail "the start-up window shows"
sleep 0.5
shot 07-before-exit
click_in "$opener" $((384 + 36)) $((258 + 13))
check "Exit ends the program during the start-up" wait_gone "$fifth" 3
wait "$fifth"; check "Exit exits with 0" test $? -eq 0
check "no main window was made" test ! -s "$midilog"

echo
if [ "$failures" -eq 0 ]; then echo "all checks passed"; else echo "$failures checks failed"; fi
[ "$failures" -eq 0 ]
