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
# byte for byte. The status line of each is left as a screenshot to look
# at. Not part of ctest.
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

for kind in joined over growing; do echo "tally $kind: ${passed[$kind]:-0} of ${tried[$kind]:-0}"; done
echo "look at $out/joined-*.png (the bytes not read), over-*.png (another file under the name), growing-*.png (grew), linked-take.png (refused), plain.png (finished)"
exit $((failures > 0))
