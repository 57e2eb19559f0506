#!/usr/bin/env bash
# What a note sounds, in the play and in the MIDI file: its channel, key,
# program and chord tones. Scores opened with the Open command
# (export_pieces.py writes them), played with real clicks and saved with
# Save As as MIDI files; each file, read back by an independent reader
# (export_judge.py), must hold exactly the notes the play sent (the MIDI
# log), column by column and key by key, with no note-off of a key that is
# not sounding:
#   drums       a melody, chords and drums on three percussion tracks,
#               played and exported: the drums on channel 10, keys 35, 38
#               and 42, in the play and in the file
#   drums-undo  then the main window's Undo (Undo Effects, which gives every
#               instrument cell the current melodic instrument, the
#               percussion tracks' too), played and exported again: the
#               drums still on channel 10 with the same keys in both
#   odd         chord marks that name no chord type after a chord,
#               instrument -1 after a drum, instruments 300, 221 and 220,
#               melodic tracks given a drum sound
# Each piece runs TRIES times, each in a program session of its own. The
# session, the clicks and the judge are export_chords.sh's.
#
# usage: tests/blackbox/export_sounds.sh BUILD_DIR OUT_DIR DISPLAY [TRIES]
# With ZL_WM=openbox the session has a window manager.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ZL_EXPORT_HELPERS_ONLY=1 source "$here/export_chords.sh" "$@"
pieces=(/usr/bin/python3 "$here/export_pieces.py")
drum_keys=35,38,42

# The main window's Undo button, beside the edit-mode buttons.
undo() { press "$main" 719 47; sleep 1; }
judge_drums() {  # LABEL FILE: as judge, and the drums' keys on channel 10
  if [ -s "$2" ]; then "${judge[@]}" "$log" "$1" "$2" "$step" --drums "$drum_keys" | tee -a "$out/results.txt"
  else echo "FAIL $1: no file written" | tee -a "$out/results.txt"; fi
}

: >"$out/results.txt"
for try in $(seq "$tries"); do
  echo "== try $try"
  start
  "${pieces[@]}" drums "$home/drums.sng"
  open_score "$home/drums.sng"
  play drums
  save_as "$home/drums.mid"
  judge_drums drums "$home/drums.mid"
  undo
  play drums-undo
  save_as "$home/drums-undo.mid"
  judge_drums drums-undo "$home/drums-undo.mid"
  [ "$try" = 1 ] && import -window root "$out/drums-undo.png"
  cp "$home"/drums*.mid "$out/" 2>/dev/null
  stop "drums-$try"

  start
  "${pieces[@]}" odd "$home/odd.sng"
  open_score "$home/odd.sng"
  play odd
  save_as "$home/odd.mid"
  judge odd "$home/odd.mid"
  [ "$try" = 1 ] && import -window root "$out/odd.png"
  cp "$home/odd.mid" "$out/" 2>/dev/null
  stop "odd-$try"
done
for label in drums drums-undo odd; do
  echo "== $label: $(grep -c "^OK $label:" "$out/results.txt") of $(grep -c -E "^(OK|FAIL) $label:" "$out/results.txt") exports hold what the play sounds"
done
