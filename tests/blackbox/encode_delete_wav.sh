#!/usr/bin/env bash
# "Delete WAV file" (ticked at the first start) through the Recording
# toolbar with real clicks and typing on a real X server (Xvfb), judged by
# the files on disk: a plain sox WAV is encoded whole and deleted; two sox
# takes joined with cat are kept byte for byte (or both takes are in the
# MP3), ZL_RUNS times (default 3); a take saved over the WAV's name while it
# is encoded ("mv new.wav take.wav") is not deleted, ZL_RUNS times; a take
# another program appends to while it is encoded, its data size 0 ("never
# finished") or the size it will have, is kept or read whole; a WAV whose
# MP3 name is a symbolic link to it is refused before any question and kept
# byte for byte. Then, ZL_RUNS times each, sources whose name, header or
# file say something other than a plain take does, judged by whether every
# sound is kept (the WAV byte for byte, or an MP3 that mpg123 decodes to its
# sound, its length and its tone, before the WAV went) and no other file is
# touched: a name ending in a blank typed beside its namesake; a 24-bit
# take in 4-byte frames (the samples at the top of each container, as the
# WAVE rule puts them, and at the bottom, as some drivers hold them); a long
# take 119 s of which are written over in place while it is encoded, its
# modification time then put back (touch -d); a take never finished (RIFF
# and data sizes 0) whose first frame reads as a chunk header reaching to
# the file's end; a symbolic link put at the name while it is encoded. The
# status line of each is left as a screenshot to look at. Not part of
# ctest.
#
# usage: [ZL_WM=openbox] [ZL_RUNS=N] [ZL_USER=UID] tests/blackbox/encode_delete_wav.sh BUILD_DIR [OUTPUT_DIR]
#
# Prints "ok <what>" or "FAIL <what>" and a tally, and exits non-zero when a
# check failed; screenshots go to OUTPUT_DIR (default
# /tmp/zl-encode-delete-wav).
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
out=${2:-/tmp/zl-encode-delete-wav}
program="$build/zembrio-lumo"
runs=${ZL_RUNS:-3}
mkdir -p "$out"
rm -f "$out"/*.png

display=${ZL_DISPLAY:-:$((60 + RANDOM % 30))}
failures=0
declare -A passed tried
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# tally KIND RESULT: counts a run of a kind of check and whether it passed.
tally() { tried[$1]=$((${tried[$1]:-0} + 1)); [ "$2" = ok ] && passed[$1]=$((${passed[$1]:-0} + 1)); return 0; }
export ZEMBRIO_AUDIO=none QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/recording_toolbar.sh"
zl_x_session "$display"
export ZEMBRIO_MIDI_LOG="$home/midi.log"
app=""
trap 'kill -9 "$app" 2>/dev/null; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT

# ---- the takes
files="$home/files"
mkdir -p "$files"
sox -n -r 44100 -c 2 -b 16 "$files/a.wav" synth 2 pluck C4 pluck E4 fade 0 2 0.3 norm -3
sox -n -r 44100 -c 2 -b 16 "$files/b.wav" synth 2 pluck G3 pluck B3 fade 0 2 0.3 norm -3
sox -n -r 44100 -c 2 -b 16 "$files/new.wav" synth 3 sine 660 norm -6
# A long take, so an encoding lasts a few seconds.
sox -n -r 44100 -c 2 -b 16 "$files/long.wav" synth 240 sine 220 sine 330 norm -6
cp "$files/a.wav" "$files/linked take.wav"
cp "$files/a.wav" "$home/linked take.copy"
ln -s "linked take.wav" "$files/linked take.mp3"
a_samples=$(soxi -s "$files/a.wav")
b_samples=$(soxi -s "$files/b.wav")

# As root, ZL_USER=UID runs the program as that user, who owns the files.
run_as=()
if [ -n "${ZL_USER:-}" ]; then
  chmod 755 "$home"; chown -R "$ZL_USER:$ZL_USER" "$home"
  run_as=(setpriv --reuid="$ZL_USER" --regid="$ZL_USER" --clear-groups)
fi
zl_open_recorder "$program" "$out"

# scratch NAME: whether the encoder's scratch MP3 for NAME.mp3 is there,
# that is, whether the encoding of NAME.wav runs.
scratch() { compgen -G "$files/.$1.mp3.saving-*" >/dev/null; }
# encoded NAME [SECONDS]: waits until NAME.mp3 is written and no scratch is
# left (default 60 s), then for the deletion's moment.
encoded() {
  for _ in $(seq $((${2:-60} * 10))); do
    [ -e "$files/$1.mp3" ] && ! scratch "$1" && break
    sleep 0.1
  done
  sleep 1.5
}
# running NAME: waits until the encoding of NAME.wav runs; false after 20 s.
running() {
  for _ in $(seq 200); do scratch "$1" && return 0; sleep 0.05; done
  return 1
}

# ---- a plain sox WAV: encoded whole and deleted
cp "$files/a.wav" "$files/plain.wav"
start_encode "$files/plain.wav"
encoded plain
screenshots plain
[ ! -e "$files/plain.wav" ] && ok "plain.wav is deleted" || fail "plain.wav is deleted"
decoded_length "$files/plain.mp3" "$a_samples"

# ---- two takes joined with cat: kept, or both takes in the MP3
for run in $(seq "$runs"); do
  name="joined $run"
  cat "$files/a.wav" "$files/b.wav" >"$files/$name.wav"
  cp "$files/$name.wav" "$home/$name.copy"
  start_encode "$files/$name.wav"
  encoded "$name"
  screenshots "joined-$run"
  if [ -e "$files/$name.wav" ] && cmp -s "$files/$name.wav" "$home/$name.copy"; then
    ok "$name.wav is kept byte for byte"; tally joined ok
  else
    mpg123 -q -w "$home/decoded.wav" "$files/$name.mp3" 2>/dev/null
    got=$(soxi -s "$home/decoded.wav" 2>/dev/null || echo 0)
    if [ "$got" -ge $((a_samples + b_samples)) ]; then
      ok "$name.wav went, both takes in its MP3 ($got samples)"; tally joined ok
    else
      fail "$name.wav went with $got samples in its MP3 for $((a_samples + b_samples))"; tally joined fail
    fi
  fi
done

# ---- another take saved over the name while the WAV is encoded
for run in $(seq "$runs"); do
  name="over $run"
  cp "$files/long.wav" "$files/$name.wav"
  cp "$files/new.wav" "$files/new $run.wav"
  start_encode "$files/$name.wav"
  if ! running "$name"; then
    fail "the encoding of $name.wav was seen running"; tally over fail; encoded "$name"; continue
  fi
  sleep 0.5
  mv "$files/new $run.wav" "$files/$name.wav"
  mid=no; scratch "$name" && mid=yes
  encoded "$name" 120
  screenshots "over-$run"
  if [ "$mid" != yes ]; then
    fail "$name.wav was replaced only after its encoding ended"; tally over fail
  elif cmp -s "$files/$name.wav" "$files/new.wav"; then
    ok "the take saved over $name.wav mid-encode is kept byte for byte"; tally over ok
  else
    fail "the take saved over $name.wav mid-encode is kept byte for byte"; tally over fail
  fi
done

# ---- a take another program is still writing: 3 s appended while it is
# encoded; its header's data size 0, or the size it will have in the end
long_bytes=$(( $(stat -c %s "$files/long.wav") - 44 ))
added=$((3 * 176400))
for layout in unfinished sized; do
  name="growing $layout"
  size=0; [ "$layout" = sized ] && size=$((long_bytes + added))
  python3 - "$files/long.wav" "$files/$name.wav" "$size" <<'PY'
import struct, sys
raw = bytearray(open(sys.argv[1], "rb").read())
raw[40:44] = struct.pack("<I", int(sys.argv[3]))
raw[4:8] = struct.pack("<I", 0 if int(sys.argv[3]) == 0 else int(sys.argv[3]) + 36)
open(sys.argv[2], "wb").write(raw)
PY
  start_encode "$files/$name.wav"
  if ! running "$name"; then
    fail "the encoding of $name.wav was seen running"; tally growing fail; encoded "$name"; continue
  fi
  # Six pieces of half a second, as a recorder writes them.
  for _ in 1 2 3 4 5 6; do head -c $((added / 6)) "$files/new.wav" | tail -c $((added / 6)) >>"$files/$name.wav"; sleep 0.1; done
  mid=no; scratch "$name" && mid=yes
  encoded "$name" 120
  screenshots "growing-$layout"
  whole=$(( (long_bytes + added) / 4 ))
  if [ "$mid" != yes ]; then
    fail "$name.wav grew only after its encoding ended"; tally growing fail
  elif [ -e "$files/$name.wav" ] && [ "$(stat -c %s "$files/$name.wav")" -eq $((44 + long_bytes + added)) ]; then
    ok "$name.wav, grown by 3 s mid-encode, is kept whole"; tally growing ok
  else
    mpg123 -q -w "$home/decoded.wav" "$files/$name.mp3" 2>/dev/null
    got=$(soxi -s "$home/decoded.wav" 2>/dev/null || echo 0)
    if [ "$got" -ge "$whole" ]; then
      ok "$name.wav went, read whole ($got samples for $whole)"; tally growing ok
    else
      fail "$name.wav went with $got samples in its MP3 for $whole"; tally growing fail
    fi
  fi
done

# ---- a WAV whose MP3 name is a symbolic link to it: refused at once
refused_at_once "$files/linked take.wav" linked-take

# ---- sources whose name, header or file say something else
# crossings FILE [FROM SECONDS]: upward swings through a band around zero
# per second of the first channel of a 16-bit WAV (sox or mpg123 made),
# from FROM for SECONDS (the whole file by default); a tone gives its pitch,
# noise many more.
crossings() {
  python3 - "$@" <<'PY'
import struct, sys, wave
w = wave.open(sys.argv[1], "rb")
rate, ch = w.getframerate(), w.getnchannels()
start = int(float(sys.argv[2]) * rate) if len(sys.argv) > 2 else 0
w.setpos(min(start, w.getnframes()))
count = int(float(sys.argv[3]) * rate) if len(sys.argv) > 3 else w.getnframes() - start
raw = w.readframes(count)
n = len(raw) // (2 * ch)
low, swings = False, 0
for i in range(n):
    s = struct.unpack_from("<h", raw, i * 2 * ch)[0]
    if s < -3277: low = True
    if low and s > 3277: swings += 1; low = False
print(round(swings / max(n / rate, 1e-9)))
PY
}
# decoded MP3: decodes MP3 into $home/decoded.wav; prints its frames.
decoded() { rm -f "$home/decoded.wav"; mpg123 -q -w "$home/decoded.wav" "$1" 2>/dev/null; soxi -s "$home/decoded.wav" 2>/dev/null || echo 0; }
# sound_kept KIND NAME WAV COPY MP3 FRAMES HZ [FROM SECONDS]: WAV is still
# COPY byte for byte, or gone and MP3 decodes to at least FRAMES frames
# whose tone (from FROM for SECONDS) is HZ within 3%.
sound_kept() {
  local kind=$1 name=$2 wav=$3 copy=$4 mp3=$5 frames=$6 hz=$7
  if [ -e "$wav" ] || [ -L "$wav" ]; then
    if cmp -s "$wav" "$copy"; then ok "$name is kept byte for byte"; tally "$kind" ok
    else fail "$name is kept, but not byte for byte"; tally "$kind" fail; fi
    return
  fi
  local got tone
  got=$(decoded "$mp3")
  tone=$(crossings "$home/decoded.wav" "${8:-0}" "${9:-3600}" 2>/dev/null || echo 0)
  if [ "$got" -ge "$frames" ] && [ $((tone * 100)) -ge $((hz * 97)) ] && [ $((tone * 100)) -le $((hz * 103)) ]; then
    ok "$name went, its sound in its MP3 ($got frames for $frames, a tone of $tone Hz for $hz)"; tally "$kind" ok
  else
    fail "$name went, its MP3 holds $got frames for $frames, a tone of $tone Hz for $hz"; tally "$kind" fail
  fi
}

sox -n -r 44100 -c 2 -b 16 "$files/tone2.wav" synth 2 sine 440 norm -6
sox -n -r 44100 -c 2 -b 16 "$files/tone3.wav" synth 3 sine 660 norm -6
sox -n -r 44100 -c 2 -b 16 -t raw "$files/over.raw" synth 119 sine 880 norm -6
tone2_frames=$(soxi -s "$files/tone2.wav")
for run in $(seq "$runs"); do
  # A name ending in a blank, typed beside its namesake: only the named
  # take is encoded (2 s of 440 Hz), its namesake (3 s of 660 Hz) untouched.
  name="blank $run"
  cp "$files/tone2.wav" "$files/$name.wav "; cp "$files/tone2.wav" "$home/$name.blank-copy"
  cp "$files/tone3.wav" "$files/$name.wav"; cp "$files/tone3.wav" "$home/$name.copy"
  [ -n "${ZL_USER:-}" ] && chown "$ZL_USER:$ZL_USER" "$files/$name.wav " "$files/$name.wav"
  start_encode "$files/$name.wav "
  encoded "$name"
  screenshots "blank-$run"
  if cmp -s "$files/$name.wav" "$home/$name.copy"; then
    sound_kept blank "'$name.wav '" "$files/$name.wav " "$home/$name.blank-copy" "$files/$name.mp3" "$tone2_frames" 440
  else
    fail "its namesake $name.wav is untouched"; tally blank fail
  fi

  # 24 bits in 4-byte frames: at the top of each container (encoded from
  # there), or at the bottom (no such file: kept).
  for where in top bottom; do
    name="wide $where $run"
    python3 - "$files/tone2.wav" "$files/$name.wav" "$where" <<'PY'
import struct, sys
raw = open(sys.argv[1], "rb").read()
samples = raw[44:]
out = bytearray()
for i in range(0, len(samples) - 1, 2):
    lo, hi = samples[i], samples[i + 1]
    out += bytes([0, 0, lo, hi]) if sys.argv[3] == "top" else bytes([0x5A, lo, hi, 0xFF if hi & 0x80 else 0])
fmt = struct.pack("<HHIIHH", 1, 2, 44100, 352800, 8, 24)
body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(out)) + bytes(out)
open(sys.argv[2], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
    cp "$files/$name.wav" "$home/$name.copy"
    [ -n "${ZL_USER:-}" ] && chown "$ZL_USER:$ZL_USER" "$files/$name.wav"
    start_encode "$files/$name.wav"
    encoded "$name" 20
    screenshots "wide-$where-$run"
    sound_kept wide "$name.wav" "$files/$name.wav" "$home/$name.copy" "$files/$name.mp3" "$tone2_frames" 440
  done

  # A long take written over in place mid-encode (119 s of 880 Hz from its
  # first sample), its modification time put back: kept as it now is, or
  # its MP3 holds the new sound.
  name="rewritten $run"
  cp "$files/long.wav" "$files/$name.wav"
  [ -n "${ZL_USER:-}" ] && chown "$ZL_USER:$ZL_USER" "$files/$name.wav"
  old_time=$(stat -c %Y "$files/$name.wav")
  start_encode "$files/$name.wav"
  if ! running "$name"; then
    fail "the encoding of $name.wav was seen running"; tally rewritten fail; encoded "$name"; continue
  fi
  sleep 0.5
  dd if="$files/over.raw" of="$files/$name.wav" bs=1M seek=44 oflag=seek_bytes conv=notrunc status=none
  touch -m -d "@$old_time" "$files/$name.wav"
  mid=no; scratch "$name" && mid=yes
  cp "$files/$name.wav" "$home/$name.copy"
  encoded "$name" 120
  screenshots "rewritten-$run"
  if [ "$mid" != yes ]; then
    fail "$name.wav was written over only after its encoding ended"; tally rewritten fail
  else
    sound_kept rewritten "$name.wav" "$files/$name.wav" "$home/$name.copy" "$files/$name.mp3" \
      "$(soxi -s "$files/long.wav")" 880 10 100
  fi

  # A take never finished: RIFF and data sizes 0, 0.3 s of 440 Hz whose
  # first eight bytes read as a chunk header reaching to the file's end.
  name="never finished $run"
  python3 - "$files/tone2.wav" "$files/$name.wav" <<'PY'
import struct, sys
raw = bytearray(open(sys.argv[1], "rb").read()[:44 + 52920])
raw[4:8] = struct.pack("<I", 0)
raw[40:44] = struct.pack("<I", 0)
raw[44:52] = b"tone" + struct.pack("<I", len(raw) - 52)
open(sys.argv[2], "wb").write(raw)
PY
  cp "$files/$name.wav" "$home/$name.copy"
  [ -n "${ZL_USER:-}" ] && chown "$ZL_USER:$ZL_USER" "$files/$name.wav"
  start_encode "$files/$name.wav"
  encoded "$name" 20
  screenshots "never-finished-$run"
  sound_kept unfinished "$name.wav" "$files/$name.wav" "$home/$name.copy" "$files/$name.mp3" 13230 440

  # A symbolic link put at the name mid-encode: the link is not taken for
  # the take, the take keeps its bytes, the link stays.
  name="linked $run"
  cp "$files/long.wav" "$files/$name.wav"
  [ -n "${ZL_USER:-}" ] && chown "$ZL_USER:$ZL_USER" "$files/$name.wav"
  start_encode "$files/$name.wav"
  if ! running "$name"; then
    fail "the encoding of $name.wav was seen running"; tally link fail; encoded "$name"; continue
  fi
  sleep 0.5
  mv "$files/$name.wav" "$files/real $run.wav"
  ln -s "real $run.wav" "$files/$name.wav"
  mid=no; scratch "$name" && mid=yes
  encoded "$name" 120
  screenshots "link-$run"
  if [ "$mid" != yes ]; then
    fail "the link was put at $name.wav only after its encoding ended"; tally link fail
  elif [ -L "$files/$name.wav" ] && cmp -s "$files/real $run.wav" "$files/long.wav"; then
    ok "the link put at $name.wav stays, the take it leads to byte for byte"; tally link ok
  else
    fail "the link put at $name.wav stays, the take it leads to byte for byte"; tally link fail
  fi
done

for kind in joined over growing blank wide rewritten unfinished link; do
  echo "tally $kind: ${passed[$kind]:-0} of ${tried[$kind]:-0}"
done
echo "look at $out/joined-*.png (the bytes not read), over-*.png (another file under the name), growing-*.png (grew), linked-take.png (refused), plain.png (finished), blank-*.png, wide-*.png, rewritten-*.png, never-finished-*.png, link-*.png"
exit $((failures > 0))
