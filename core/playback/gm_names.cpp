/*
 * Maps an index to a General MIDI name: one of 128 melodic programs, or one of 47 percussion keys
 * counted up from key 35. Each table is a fixed array of Latin-1 literals, read by index directly.
 * Both accessors check the range before indexing and return an empty QString outside it, so a
 * caller can pass an unchecked program number or key offset and get an empty name instead of a
 * fault. The two tables are separate, so a percussion offset must never be looked up as a program.
 */
#include "core/playback/gm_names.h"

#include <array>

namespace zl {
namespace {

// Spelled as the program has always shown them ("Accordian" included).
constexpr std::array<const char*, kGmProgramCount> kPrograms{
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-Tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clav", "Celesta", "Glockenspiel",
    "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordian",
    "Harmonica", "Tango Accordian", "Nylon Guitar", "Steel Guitar", "Jazz Electric Guitar",
    "Clean Electric Guitar", "Muted Electric Guitar", "Overdriven Guitar", "Distortion Guitar",
    "Guitar Harmonics", "Acoustic Bass", "Finger Electric Bass", "Pick Electric Bass",
    "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin",
    "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Strings",
    "Timpani", "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba",
    "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon",
    "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi",
    "Whistle", "Ocarina", "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)",
    "Lead 4 (chiff)", "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)",
    "Lead 8 (bass+lead)", "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)", "FX 1 (rain)",
    "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
    "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise",
    "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gunshot",
};

// Entry i names key kFirstGmPercussionKey + i, so a caller holding a key subtracts 35 first. For
// example, key 38 is index 3, and key 81 is the last index, 46.
constexpr std::array<const char*, kGmPercussionCount> kPercussion{
    "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap",
    "Electric Snare", "Low Floor Tom", "Closed High-Hat", "High Floor Tom", "Pedal High-Hat",
    "Low Tom", "Open High-Hat", "Low-Mid Tom", "High-Mid Tom", "Crash Cymbal 1", "High Tom",
    "Ride Cymbal 1", "Chinese Cymbal", "Ride Bell", "Tambourine", "Splash Cymbal", "Cowbell",
    "Crash Cymbal 2", "Vibraslap", "Ride Cymbal 2", "High Bongo", "Low Bongo", "Mute High Conga",
    "Open High Conga", "Low Conga", "High Timbale", "Low Timbale", "High Agogo", "Low Agogo",
    "Cabasa", "Maracas", "Short Whistle", "Long Whistle", "Short Guiro", "Long Guiro", "Claves",
    "High Wood Block", "Low Wood Block", "Mute Cuica", "Open Cuica", "Mute Triangle",
    "Open Triangle",
};

}  // namespace

// A negative index, or one of 128 or more, returns an empty string before any table read. Each
// call builds a new QString from the literal.
QString GmProgramName(int i) {
    if (i < 0 || i >= kGmProgramCount) return {};
    return QString::fromLatin1(kPrograms[static_cast<size_t>(i)]);
}

// The argument is an offset, not a key: passing key 35 itself reads index 35, the name of key 70.
// Passing 47 or more returns an empty string.
QString GmPercussionName(int i) {
    if (i < 0 || i >= kGmPercussionCount) return {};
    return QString::fromLatin1(kPercussion[static_cast<size_t>(i)]);
}

}  // namespace zl
