#!/usr/bin/env bash
# Encode File on WAVs as other programs write them, through the Recording
# toolbar with real clicks and typing on a real X server (Xvfb): 16-bit PCM
# WAVs (made by sox) with a LIST/INFO chunk of 9 KB and of 4.1 KB before
# their data encode to MP3s that mpg123 decodes to the source's length (plus
# the encoder's delay and the rest of its last frame: the MP3 carries no
# tag that would say how long the source was); an immutable WAV (chattr +i)
# encodes likewise and stays; with "Delete WAV file" unticked by a click, RF64
# and BW64 WAVs of 3 s (sizes in a ds64 chunk, sox reads them) encode to the
# right length and stay byte for byte; a WAV in a folder of 70 characters and
# one with a name of 104 characters in a folder this user cannot write are
# refused and kept; A-law and mu-law WAVs are refused and kept. With
# "Delete WAV file" ticked: a WAV whose data chunk has an odd size finishes
# and goes; a WAV whose MP3 name is a symbolic link to it is refused before
# any "replace?" question and kept byte for byte, the link a link; a
# 32-bit writer's long take (its data size wrapped to 3 s, the data chunk
# last, the file 4 GiB longer: a sparse file) encodes whole, 6.8 hours, and
# goes (ZL_LONG_TAKE=0 leaves it out: it takes minutes). The status line of
# each is left as a screenshot to look at ("Permission denied", the format
# named, the link refused). Run it as an ordinary user (root may write into any folder),
# or as root with ZL_USER=UID: the files are then made as root (the
# immutable one only so) and the program runs as that user. Not part of
# ctest.
#
# usage: [ZL_WM=openbox] [ZL_USER=UID] tests/blackbox/encode_file_wavs.sh BUILD_DIR [OUTPUT_DIR]
#
# Prints "ok <what>", "skip <what>" or "FAIL <what>" and exits non-zero when
# a check failed; screenshots (the toolbar after each file, and the screen
# with the status line's tooltip) go to OUTPUT_DIR (default
# /tmp/zl-encode-file-wavs).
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
skip() { echo "skip $*"; }
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/recording_toolbar.sh"
zl_x_session "$display"
export ZEMBRIO_MIDI_LOG="$home/midi.log"
app=""
trap 'kill -9 "$app" 2>/dev/null; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; chattr -i "$home/files/immutable take.wav" 2>/dev/null; chmod -R u+w "$home" 2>/dev/null; rm -rf "$home"' EXIT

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
# RF64 and BW64 copies of a 3 s chord: the 32-bit sizes 0xFFFFFFFF, the
# true ones in a ds64 chunk first after "WAVE"; the BW64 one has a LIST
# chunk after its data.
sox -n -r 44100 -c 2 -b 16 "$files/three.wav" synth 3 pluck C4 pluck E4 pluck G4 fade 0 3 0.3 norm -3
as_rf64() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
src, dst, tag = sys.argv[1], sys.argv[2], sys.argv[3].encode()
raw = open(src, "rb").read()
fmt, data, at = None, None, 12
while at + 8 <= len(raw):
    name, n = raw[at:at + 4], struct.unpack("<I", raw[at + 4:at + 8])[0]
    if name == b"fmt ":
        fmt = raw[at:at + 8 + n]
    if name == b"data":
        data = raw[at + 8:at + 8 + n]
        break
    at += 8 + n + (n & 1)
align = struct.unpack("<H", fmt[20:22])[0]
after = b"LIST" + struct.pack("<I", 10) + b"INFOISFT\0\0" if tag == b"BW64" else b""
riff = 4 + 36 + len(fmt) + 8 + len(data) + len(after)
ds64 = b"ds64" + struct.pack("<IQQQI", 28, riff, len(data), len(data) // align, 0)
out = tag + b"\xff\xff\xff\xff" + b"WAVE" + ds64 + fmt + b"data\xff\xff\xff\xff" + data + after
open(dst, "wb").write(out)
PY
}
as_rf64 "$files/three.wav" "$files/rf64 take.wav" RF64
as_rf64 "$files/three.wav" "$files/bw64 take.wav" BW64
three_samples=$(soxi -s "$files/three.wav")
# The fixtures are what other programs read: sox reads the RF64 one; it
# knows no BW64 tag (Debian 12's sox: "RIFF header not found"), so the BW64
# one is read with its first four bytes made "RF64", which is all that
# tells the two apart.
for name in "rf64 take" "bw64 take"; do
  cp "$files/$name.wav" "$home/$name.copy"
  { printf 'RF64'; tail -c +5 "$files/$name.wav"; } >"$home/as-rf64.wav"
  got=$(soxi -s "$home/as-rf64.wav" 2>/dev/null || echo 0)
  [ "$got" = "$three_samples" ] && ok "sox reads $name.wav: $got samples" || fail "sox reads $name.wav: $got samples for $three_samples"
done
rm -f "$home/as-rf64.wav"
locked="$home/l"
locked="$locked/$(printf '%*s' $((70 - ${#locked} - 1)) '' | tr ' ' 'x')"
mkdir -p "$locked"
cp "$files/source.wav" "$locked/take 1.wav"
chmod 555 "$locked"
# A name of 104 characters, extension included, in a folder this user
# cannot write: the status line must still show the reason.
long_name="rehearsal of the brass band and the choir at the old town hall, second evening, with us all (take 2).wav"
[ ${#long_name} -eq 104 ] || fail "the long name has ${#long_name} characters"
mkdir -p "$home/live at the old town"
cp "$files/source.wav" "$home/live at the old town/$long_name"
source_samples=$(soxi -s "$files/source.wav")
# A WAV whose data chunk has an odd size: the chord and one byte more,
# which is no whole sample.
python3 - "$files/source.wav" "$files/odd take.wav" <<'PY'
import struct, sys
raw = bytearray(open(sys.argv[1], "rb").read())
at = 12
while raw[at:at + 4] != b"data":
    at += 8 + struct.unpack("<I", raw[at + 4:at + 8])[0]
size = struct.unpack("<I", raw[at + 4:at + 8])[0]
raw[at + 4:at + 8] = struct.pack("<I", size + 1)
raw += b"\x01"
raw[4:8] = struct.pack("<I", len(raw) - 8)
open(sys.argv[2], "wb").write(raw)
PY
# A WAV whose MP3 name is a symbolic link to it.
cp "$files/source.wav" "$files/linked take.wav"
ln -s "linked take.wav" "$files/linked take.mp3"
cp "$files/source.wav" "$home/linked take.copy"
# A 32-bit writer's long take: the 3 s chord's header (data chunk last)
# with the file running on exactly 4 GiB past its data, as a sparse file.
long_take=""
if [ "${ZL_LONG_TAKE:-1}" != 0 ]; then
  long_take="$files/long take.wav"
  cp "$files/three.wav" "$long_take"
  truncate -s +4G "$long_take"
  long_samples=$((three_samples + (1 << 30)))
fi
run_as=()
if [ -n "${ZL_USER:-}" ]; then
  chmod 755 "$home"; chown -R "$ZL_USER:$ZL_USER" "$home"
  run_as=(setpriv --reuid="$ZL_USER" --regid="$ZL_USER" --clear-groups)
fi
chmod 555 "$home/live at the old town"
# An immutable WAV (as a backup tool or an administrator leaves one): only
# root can make it, and only on a file system that keeps the flag.
immutable=""
cp "$files/source.wav" "$files/immutable take.wav"
if [ "$(id -u)" -eq 0 ] && [ -n "${ZL_USER:-}" ] && chattr +i "$files/immutable take.wav" 2>/dev/null &&
   lsattr "$files/immutable take.wav" 2>/dev/null | cut -d' ' -f1 | grep -q i; then
  immutable="$files/immutable take.wav"
  ok "the file system keeps the immutable flag ($(stat -f -c %T "$files"))"
else
  skip "an immutable WAV: needs root with ZL_USER and a file system that keeps chattr +i"
fi

# ---- the program, its Recording toolbar
zl_open_recorder "$program" "$out"

# Types the path into the file box, presses Encode File (start_encode), waits until the
# MP3 is written and the WAV gone ("Delete WAV file" is ticked at the first
# start; with a third argument "kept" the WAV is to stay) or 20 s have
# passed, and leaves screenshots NAME.png (the toolbar) and NAME-tip.png
# (the screen with the status line's tooltip).
# A fourth argument gives the seconds to wait (default 20).
encode() {
  start_encode "$1"
  for _ in $(seq $((${4:-20} * 10))); do
    [ -s "${1%.wav}.mp3" ] && { [ "${3:-}" = kept ] || [ ! -e "$1" ]; } && break
    sleep 0.1
  done
  sleep 1.5
  screenshots "$2"
}
for name in "list 9k" "list 4k1"; do
  encode "$files/$name.wav" "${name// /-}"
  decoded_length "$files/$name.mp3" "$source_samples"
done
encode "$files/odd take.wav" odd-take
[ ! -e "$files/odd take.wav" ] && ok "odd take.wav (an odd data size) is deleted" || fail "odd take.wav (an odd data size) is deleted"
decoded_length "$files/odd take.mp3" "$source_samples"

# The linked MP3 name: refused at once.
refused_at_once "$files/linked take.wav" linked-take

# mp3_samples MP3: the samples its frames hold (1152 each), walked frame
# by frame: a decode of hours of sound would fill the disk.
mp3_samples() {
  python3 - "$1" <<'PY'
import sys
kbps = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
rates = [44100, 48000, 32000]
frames, at = 0, 0
with open(sys.argv[1], "rb") as f:
    b = f.read()
while at + 4 <= len(b) and b[at] == 0xFF and (b[at + 1] & 0xE0) == 0xE0:
    frames += 1
    at += 144 * kbps[b[at + 2] >> 4] * 1000 // rates[(b[at + 2] >> 2) & 3] + ((b[at + 2] >> 1) & 1)
print(frames * 1152 if at == len(b) else -1)
PY
}
if [ -n "$long_take" ]; then
  started=$(date +%s)
  encode "$long_take" long-take "" 1800
  took=$(( $(date +%s) - started ))
  [ ! -e "$long_take" ] && ok "long take.wav (4 GiB past its 3 s header) is deleted after ${took} s" ||
    fail "long take.wav (4 GiB past its 3 s header) is deleted (${took} s)"
  got=$(mp3_samples "${long_take%.wav}.mp3")
  if [ "$got" -ge $((long_samples + 1105)) ] && [ "$got" -lt $((long_samples + 1105 + 1152)) ]; then
    ok "long take.mp3 holds $got samples for $long_samples ($((long_samples / 44100)) s)"
  else
    fail "long take.mp3 holds $got samples for $long_samples"
  fi
fi
if [ -n "$immutable" ]; then
  encode "$immutable" immutable kept
  decoded_length "${immutable%.wav}.mp3" "$source_samples"
  cmp -s "$immutable" "$files/source.wav" && ok "the immutable WAV stays whole" || fail "the immutable WAV stays whole"
fi
# "Delete WAV file" unticked with a click on the Preferences page.
press_in "$rec" 146 37
press_in "$rec" 28 189
xdotool mousemove 1 1; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$rec")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/preferences.png"
press_in "$rec" 50 37
for name in "rf64 take" "bw64 take"; do
  encode "$files/$name.wav" "${name// /-}" kept
  decoded_length "$files/$name.mp3" "$three_samples"
  cmp -s "$files/$name.wav" "$home/$name.copy" && ok "$name.wav stays byte for byte" || fail "$name.wav stays byte for byte"
done
for name in "$home/live at the old town/${long_name%.wav}" "$locked/take 1" "$files/alaw" "$files/ulaw"; do
  shot=$(basename "${name// /-}"); shot=${shot:0:40}
  encode "$name.wav" "$shot"
  if [ -e "$name.wav" ] && [ ! -e "$name.mp3" ]; then ok "$name.wav is refused and kept"; else fail "$name.wav is refused and kept"; fi
done
echo "look at $out/rehearsal-of-*.png and take-1.png (\"Permission denied\"), alaw.png and ulaw.png (the format named), preferences.png (\"Delete WAV file\" unticked), linked-take.png (refused), odd-take.png and long-take.png (finished)"
exit $((failures > 0))
