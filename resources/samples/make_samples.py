#!/usr/bin/env python3
"""Writes the twelve sample songs into this folder.

The program carries these files as resources (core/shell/sample_songs.qrc) and
writes them into the data folder's "media" folder for the tutorial. Run this
script after changing a song; the files are committed. With --check it only
rebuilds the songs in memory and compares them with the committed files, byte
for byte (exit code 1 on a difference). Only the standard library is used.

Every file has a fixed size, which the program's table and its tests know:

  101.sng   372  one guitar voice (track 0, program 24), 37 columns, tempo 70
  102.sng   640  101 and a second voice (track 1)
  103.sng   912  three voices (tracks 0 to 2)
  104.sng  1128  103 and a bass-drum row (track 8, key 35)
  105.sng  3156  the material of 104 three times in a row (111 columns)
  201.sng   196  a bass-drum pattern (track 8, key 35), 11 columns, tempo 80
  202.sng   268  201 and a bongo row (track 10, key 60)
  203.sng   332  202 and a snare row (track 11, key 38)
  104a.sng 1128  104 without the note of track 0 in column 7
  104b.sng 1128  104 with that note at another pitch
  333.mid  1308  a Standard MIDI File: format 1, 14 tracks, 48 ticks per
                 quarter note, 60 beats per minute, 4/4; three guitar voices,
                 percussion on MIDI channel 10 and a short part on channel 11
  301.sng   412  a melody (track 1, program 26) with hand claps (track 8,
                 key 39), 22 columns, tempo 80

Score files are in the short layout of the program's ".sng" format: for each
track 0..12 a line of note cells and a line of instrument cells (columns 0 to
the track's last note cell; one cell for a track without notes), the tempo
line and the line of the 13 track instruments, every line ended by CR LF. A
note cell holds the grid row (127 - key) where a note starts, row + 1000 in
each further column it is held, -1 when empty. Instrument cells hold the
note's instrument in every cell of the note (a percussion sound is 93 + its
key), 0 in empty cells. Some files end in one to three NUL bytes after the
last line, which the reader passes over; together with the track instrument
line of unused tracks they bring each file to its size.

The tutorial relies on these songs: 101, 102 and 104 share their voices
(track 0 the melody, track 1 the second voice, track 2 the third, track 8 the
bass drum over the same 37 columns at tempo 70); 301 holds its melody on
track 1 in columns 0 to 21 and its claps on track 8 (instrument 132), tempo
80; 333.mid is played by the recorder.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TRACKS = 13

NYLON_GUITAR = 24
JAZZ_GUITAR = 26
BASS_DRUM = 35
HAND_CLAP = 39
SNARE = 38
HIGH_BONGO = 60
CLOSED_HIHAT = 42


def drum(key):
    """The instrument value of a percussion sound."""
    return key + 93


# ---- the songs' material: notes as (column, length in columns, key)

# Bars of 16 columns; the phrase runs over two bars and ends on the third
# bar's first beat: A minor | F | C | G | A minor.
MELODY = [  # track 0; the one-column note in column 7 is what 104a and 104b change
    (0, 2, 69), (2, 2, 72), (4, 2, 76), (6, 1, 74), (7, 1, 72),
    (8, 2, 69), (12, 1, 65), (13, 1, 67), (14, 2, 69),
    (16, 3, 67), (20, 2, 64), (22, 1, 62),
    (24, 2, 62), (26, 1, 67), (28, 2, 71), (30, 1, 72),
    (32, 5, 69),
]
SECOND_VOICE = [  # track 1
    (0, 4, 60), (4, 4, 64), (8, 4, 57), (12, 3, 60),
    (16, 4, 64), (20, 4, 60), (24, 4, 59), (28, 4, 62), (32, 5, 60),
]
THIRD_VOICE = [  # track 2, the low strings
    (0, 4, 45), (4, 3, 52), (8, 4, 41), (12, 4, 48),
    (16, 4, 48), (20, 4, 43), (24, 8, 43), (32, 5, 45),
]
# The bass drum repeats a one-bar figure and closes on the last column.
KICK_BAR = [0, 3, 6, 8, 10, 11, 14]
KICK = [(b + c, 1, BASS_DRUM) for b in (0, 16) for c in KICK_BAR] + [(32, 1, BASS_DRUM), (35, 1, BASS_DRUM),
                                                                     (36, 1, BASS_DRUM)]
PHRASE_COLUMNS = 37

# 201 to 203: an 11-column drum loop.
LOOP_KICK = [(c, 1, BASS_DRUM) for c in (0, 2, 3, 5, 6, 8, 10)]
LOOP_BONGO = [(0, 1, HIGH_BONGO), (1, 1, HIGH_BONGO), (3, 2, HIGH_BONGO), (5, 1, HIGH_BONGO),
              (6, 1, HIGH_BONGO), (8, 1, HIGH_BONGO), (9, 1, HIGH_BONGO), (10, 1, HIGH_BONGO)]
LOOP_SNARE = [(2, 1, SNARE), (4, 1, SNARE), (6, 1, SNARE), (8, 2, SNARE), (10, 1, SNARE)]

# 301: a D dorian figure with claps on every second sixteenth.
DORIAN = [(0, 2, 62), (2, 2, 65), (4, 4, 69), (8, 2, 67), (10, 2, 65), (12, 4, 64), (16, 2, 60), (18, 4, 62)]
CLAPS = [(c, 1, HAND_CLAP) for c in range(1, 22, 2)]

# Percussion notes sit in the percussion grid's rows, counted from the grid's
# first row (42); each percussion track of a song takes its own row.
PERCUSSION_ROW = {8: 42, 10: 43, 11: 44}


# ---- score files

class Score:
    def __init__(self, tempo, track_instruments):
        self.tempo = tempo
        self.track_instruments = list(track_instruments)
        self.notes = {t: {} for t in range(TRACKS)}
        self.instruments = {t: {} for t in range(TRACKS)}

    def add(self, track, notes, instrument=None, offset=0):
        """Adds (column, length, key) notes; percussion tracks (8 and up) take
        the key's sound as instrument and their track's row."""
        for column, length, key in notes:
            if track >= 8:
                row, inst = PERCUSSION_ROW[track], drum(key)
            else:
                row, inst = 127 - key, instrument
            for k in range(length):
                c = offset + column + k
                self.notes[track][c] = row if k == 0 else row + 1000
                self.instruments[track][c] = inst

    def remove(self, track, column):
        del self.notes[track][column]
        del self.instruments[track][column]

    def move(self, track, column, key):
        self.notes[track][column] = 127 - key

    def bytes(self, padding):
        lines = []
        for t in range(TRACKS):
            last = max(self.notes[t]) if self.notes[t] else 0
            lines.append(",".join(str(self.notes[t].get(c, -1)) for c in range(last + 1)))
            lines.append(",".join(str(self.instruments[t].get(c, 0)) for c in range(last + 1)))
        lines.append(" %d " % self.tempo)
        lines.append(",".join(str(i) for i in self.track_instruments))
        return "".join(line + "\r\n" for line in lines).encode("ascii") + b"\0" * padding


# Which tracks the composer had selected: a track selection gives the track
# the current instrument (a melodic one) or the current sound (percussion).
PHRASE_TRACK_INSTRUMENTS = [24, 24, 24, 24, 24, 0, 0, 0, drum(BASS_DRUM), 0, 0, 0, 0]
LOOP_TRACK_INSTRUMENTS = [24, 0, 0, 0, 0, 0, 0, 0, drum(BASS_DRUM), 0, drum(HIGH_BONGO), drum(SNARE), 0]
DORIAN_TRACK_INSTRUMENTS = [24, JAZZ_GUITAR, 0, 0, 0, 0, 0, 0, drum(HAND_CLAP), 0, 0, 0, 0]


def phrase(voices, repeats=1):
    s = Score(70, PHRASE_TRACK_INSTRUMENTS)
    parts = [(0, MELODY, NYLON_GUITAR), (1, SECOND_VOICE, NYLON_GUITAR), (2, THIRD_VOICE, NYLON_GUITAR),
             (8, KICK, None)]
    for r in range(repeats):
        for track, notes, instrument in parts[:voices]:
            s.add(track, notes, instrument, offset=r * PHRASE_COLUMNS)
    return s


def loop(rows):
    s = Score(80, LOOP_TRACK_INSTRUMENTS)
    for track, notes in [(8, LOOP_KICK), (10, LOOP_BONGO), (11, LOOP_SNARE)][:rows]:
        s.add(track, notes)
    return s


def song_104a():
    s = phrase(4)
    s.remove(0, 7)
    return s


def song_104b():
    s = phrase(4)
    s.move(0, 7, 76)
    return s


def song_301():
    s = Score(80, DORIAN_TRACK_INSTRUMENTS)
    s.add(1, DORIAN, JAZZ_GUITAR)
    s.add(8, CLAPS)
    return s


# ---- the Standard MIDI File

def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def track_chunk(events):
    """events: (tick, bytes) in any order; the end of track follows the last."""
    body = b""
    now = 0
    for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        body += varlen(tick - now) + data
        now = tick
    return chunk(b"MTrk", body + b"\x00\xff\x2f\x00")


TICKS_PER_COLUMN = 12  # a sixteenth at 48 ticks per quarter note


def note_events(channel, notes, velocity, offset_columns=0):
    events = []
    for column, length, key in notes:
        on = (offset_columns + column) * TICKS_PER_COLUMN
        events.append((on, bytes([0x90 | channel, key, velocity])))
        events.append((on + length * TICKS_PER_COLUMN, bytes([0x80 | channel, key, 0])))
    return events


def named(name):
    text = name.encode("ascii")
    return [(0, b"\xff\x03" + varlen(len(text)) + text)]


def midi_333():
    passes = (0, PHRASE_COLUMNS)
    tracks = []
    tempo = named("Demo song 333") + [(0, b"\xff\x51\x03" + (1000000).to_bytes(3, "big")),  # 60 beats a minute
                                   (0, b"\xff\x58\x04\x04\x02\x18\x08")]                # 4/4
    tracks.append(track_chunk(tempo))
    for channel, notes, name, velocity in [(0, MELODY, "Guitar 1", 100), (1, SECOND_VOICE, "Guitar 2", 80),
                                           (2, THIRD_VOICE, "Guitar 3", 90)]:
        events = named(name) + [(0, bytes([0xC0 | channel, NYLON_GUITAR]))]
        for p in passes:
            events += note_events(channel, notes, velocity, p)
        tracks.append(track_chunk(events))
    hihat = [(c, 1, CLOSED_HIHAT) for c in range(2, PHRASE_COLUMNS, 4)]
    drums = named("Drum kit")
    for p in passes:
        drums += note_events(9, KICK, 110, p) + note_events(9, hihat, 60, p)
    tracks.append(track_chunk(drums))
    # The short part: a flute joins for the second pass's last bars.
    flute = [(0, 2, 76), (2, 2, 77), (4, 2, 79), (6, 2, 81), (8, 2, 79), (10, 2, 77), (12, 4, 76), (16, 8, 81)]
    tracks.append(track_chunk(named("Flute") + [(0, b"\xca\x49")] +
                              note_events(10, flute, 70, PHRASE_COLUMNS + 16)))
    while len(tracks) < 14:
        tracks.append(track_chunk([]))
    header = chunk(b"MThd", struct.pack(">HHH", 1, len(tracks), 48))
    return header + b"".join(tracks)


# ---- the files, in the order the program writes them, with their sizes

def samples():
    return [
        ("101.sng", 372, phrase(1).bytes(2)),
        ("102.sng", 640, phrase(2).bytes(0)),
        ("103.sng", 912, phrase(3).bytes(0)),
        ("104.sng", 1128, phrase(4).bytes(2)),
        ("105.sng", 3156, phrase(4, repeats=3).bytes(0)),
        ("201.sng", 196, loop(1).bytes(1)),
        ("202.sng", 268, loop(2).bytes(3)),
        ("203.sng", 332, loop(3).bytes(3)),
        ("104a.sng", 1128, song_104a().bytes(3)),
        ("104b.sng", 1128, song_104b().bytes(2)),
        ("333.mid", 1308, midi_333()),
        ("301.sng", 412, song_301().bytes(2)),
    ]


def main(argv):
    check = "--check" in argv[1:]
    failed = False
    for name, size, data in samples():
        path = os.path.join(HERE, name)
        if len(data) != size:
            print("%s: %d bytes, %d wanted" % (name, len(data), size))
            failed = True
            continue
        if check:
            with open(path, "rb") as f:
                if f.read() != data:
                    print("%s differs from what this script writes" % name)
                    failed = True
        else:
            with open(path, "wb") as f:
                f.write(data)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
