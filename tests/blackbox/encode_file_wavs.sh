#!/usr/bin/env bash
# Encode File on WAVs as other programs write them, through the Recording
# toolbar with real clicks and typing on a real X server (Xvfb): 16-bit PCM
# WAVs (made by sox) with a LIST/INFO chunk of 9 KB and of 4.1 KB before
# their data encode to MP3s that mpg123 decodes to the source's length (plus
# the encoder's delay and the rest of its last frame: the MP3 carries no
# tag that would say how long the source was); a WAV in a folder of 70
# characters that this user cannot write is refused and kept; A-law and
# mu-law WAVs are refused and kept. The status line of each is left as a
# screenshot to look at ("Permission denied", the format named). Run it as
# an ordinary user: root may write into any folder. Not part of ctest.
#
# usage: [ZL_WM=openbox] tests/blackbox/encode_file_wavs.sh BUILD_DIR [OUTPUT_DIR]
#
# Prints "ok <what>" or "FAIL <what>" and exits non-zero when a check failed;
# screenshots (the toolbar after each file, and the screen with the status
# line's tooltip) go to OUTPUT_DIR (default /tmp/zl-encode-file-wavs).
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-encode-file-wavs}
program="$build/zembrio-lumo"
mkdir -p "$out"
rm -f "$out"/*.png

display=${ZL_DISPLAY:-:$((60 + RANDOM % 30))}
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/x_session.sh"
zl_x_session "$display"
export ZEMBRIO_MIDI_LOG="$home/midi.log"
app=""
trap 'kill -9 "$app" 2>/dev/null; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; chmod -R u+w "$home" 2>/dev/null; rm -rf "$home"' EXIT

# ---- the files: a plucked chord, then copies with a LIST/INFO chunk of
# the given size put before the data chunk.
files="$home/files"
mkdir -p "$files"
sox -n -r 44100 -c 2 -b 16 "$files/source.wav" synth 6 pluck G3 pluck B3 pluck D4 fade 0 6 0.3 norm -3
with_list() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
src, dst, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
raw = open(src, "rb").read()
chunks, at = [], 12
while at + 8 <= len(raw):
    tag, n = raw[at:at + 4], struct.unpack("<I", raw[at + 4:at + 8])[0]
    chunks.append((tag, raw[at + 8:] if tag == b"data" else raw[at + 8:at + 8 + n]))
    if tag == b"data":
        break
    at += 8 + n + (n & 1)
isft = b"black-box\0\0\0"
text = size - 4 - 8 - len(isft) - 8
icmt = (b"take notes " * (text // 11 + 1))[:text - 1] + b"\0"
body = b"INFO" + b"ISFT" + struct.pack("<I", len(isft)) + isft + b"ICMT" + struct.pack("<I", len(icmt)) + icmt
out = b""
for tag, data in chunks:
    if tag == b"data":
        out += b"LIST" + struct.pack("<I", len(body)) + body + b"\0" * (len(body) & 1)
    out += tag + struct.pack("<I", len(data)) + data + (b"\0" * (len(data) & 1) if tag != b"data" else b"")
open(dst, "wb").write(b"RIFF" + struct.pack("<I", 4 + len(out)) + b"WAVE" + out)
PY
}
with_list "$files/source.wav" "$files/list 9k.wav" 9216
with_list "$files/source.wav" "$files/list 4k1.wav" 4200
sox "$files/source.wav" -e a-law -b 8 "$files/alaw.wav"
sox "$files/source.wav" -e u-law -b 8 "$files/ulaw.wav"
locked="$home/l"
locked="$locked/$(printf '%*s' $((70 - ${#locked} - 1)) '' | tr ' ' 'x')"
mkdir -p "$locked"
cp "$files/source.wav" "$locked/take 1.wav"
chmod 555 "$locked"
source_samples=$(soxi -s "$files/source.wav")

# ---- the program, its Recording toolbar (the command bar's button 11)
"$program" >"$out/program.log" 2>&1 &
app=$!
disown "$app"
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
for _ in $(seq 300); do [ -n "$(window "Setup Toolbar")" ] && break; sleep 0.1; done
sleep 1
# Presses and releases the left button at x y inside window $1, moving there
# first as a user does.
press_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2 - 2)) $((Y + $3 - 2)); sleep 0.3
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.3
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.6
}
press_in "$(window "Zembrio Lumo")" 343 49
for _ in $(seq 100); do [ -n "$(window "Sound Recorder")" ] && break; sleep 0.1; done
rec=$(window "Sound Recorder")
[ -n "$rec" ] || { import -window root "$out/no-recorder.png"; echo "FAIL the Recording toolbar opens"; exit 1; }
sleep 1

# Types the path into the file box, presses Encode File, waits until the
# MP3 is written and the WAV gone ("Delete WAV file" is ticked at the first
# start) or 20 s have passed, and leaves screenshots NAME.png (the toolbar)
# and NAME-tip.png (the screen with the status line's tooltip).
encode() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  press_in "$rec" 196 189
  xdotool key ctrl+a; sleep 0.2
  xdotool type --delay 15 "$1"; sleep 0.3
  press_in "$rec" 289 116
  for _ in $(seq 200); do
    [ -s "${1%.wav}.mp3" ] && [ ! -e "$1" ] && break
    sleep 0.1
  done
  sleep 1.5
  xdotool mousemove 1 1; sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$rec")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2.png"
  xdotool mousemove $((X + 60)) $((Y + 266)); sleep 0.4
  xdotool mousemove $((X + 62)) $((Y + 267)); sleep 2.5
  import -window root "$out/$2-tip.png"
  xdotool mousemove 1 1; sleep 0.5
}

for name in "list 9k" "list 4k1"; do
  encode "$files/$name.wav" "${name// /-}"
  mp3="$files/$name.mp3"
  if [ ! -s "$mp3" ]; then fail "$name.wav encodes"; continue; fi
  mpg123 -q -w "$home/decoded.wav" "$mp3" 2>/dev/null
  decoded=$(soxi -s "$home/decoded.wav" 2>/dev/null || echo 0)
  # The encoder's delay (1105 samples) and the rest of the last frame of
  # 1152 samples come on top of the source.
  if [ "$decoded" -ge $((source_samples + 1105)) ] && [ "$decoded" -lt $((source_samples + 1105 + 1152)) ]; then
    ok "$name.wav encodes to an MP3 of $decoded samples for $source_samples"
  else
    fail "$name.wav encodes to an MP3 of $decoded samples for $source_samples"
  fi
done
for name in "$locked/take 1" "$files/alaw" "$files/ulaw"; do
  encode "$name.wav" "$(basename "${name// /-}")"
  if [ -e "$name.wav" ] && [ ! -e "$name.mp3" ]; then ok "$name.wav is refused and kept"; else fail "$name.wav is refused and kept"; fi
done
echo "look at $out/take-1.png (\"Permission denied\"), alaw.png and ulaw.png (the format named)"
exit $((failures > 0))
