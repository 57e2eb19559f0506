#pragma once
// The built-in General MIDI synthesizer: FluidSynth with the installed GM
// soundfont, playing through the program's mix bus (audio_bus.h).
//
// midiOutShortMsg runs on the user-interface thread and must not wait for the
// synthesizer, so sending only queues the event in a lock-free ring; the
// render thread applies the queued events before it renders a block (they
// wait for the next block while the sending side is choosing a program on
// the synthesizer, midi_program_preload.h).
// Reset goes through the same ring, so it lands in order with the notes.
// The ring has one producer: every send happens under the MIDI layer's lock.
// A block applies at most kBuiltinSynthEventsPerBlock events, in the order
// they were sent; a backlog (the output stalled for up to a second before it
// counted as lost, audio_sound_output.h) goes over the next blocks. Slices,
// not the backlog folded into state (note-ons dropped, the last controller
// values kept): every event still lands as it was sent and in order, a reset
// included, and a second's backlog of a dense play (hundreds of events) is
// worked off within a few blocks.
//
// Samples are loaded when a program first needs them (dynamic sample
// loading), on the sending side and never on the render thread: readying a
// port for a bank select or a program change (MidiOutPort::Prepare, called
// by the MIDI layer outside its lock before the message is sent or queued)
// reads the program's samples into the library's cache through a second
// synthesizer that nothing plays, and keeps them there while a shadow
// channel holds the program (midi_program_preload.h). When the message is
// applied the samples are in memory, so the first use of an instrument costs
// the sound nothing; BuiltinSynthRenderThreadReads counts any read the
// render thread still makes.
#include "platform/midi/midi_device.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zl::midi {

// The soundfont the synthesizer uses: default-GM.sf2, FluidR3_GM.sf2 or
// TimGM6mb.sf2, the first that is a readable file, in /usr/share/sounds/sf2
// (or in the folder ZEMBRIO_SF2_DIR names, for tests). Empty when none.
std::string FindSoundFont();

std::string BuiltinSynthName();

// The device; the synthesizer itself starts at the first opening (loading the
// soundfont and starting the audio output) and lives until shutdown.
std::unique_ptr<MidiOutDevice> MakeBuiltinSynthDevice(std::string soundfont);

// Deletes the synthesizer and its settings. Call after the audio output has
// stopped (audio::ShutdownAudio), so the order is driver, synth, settings.
// Safe when it never started; the next opening starts it again.
void ShutdownBuiltinSynth();

// The most events one block applies: a slice costs at most about a
// millisecond of the block's 2.9 ms.
inline constexpr size_t kBuiltinSynthEventsPerBlock = 128;

// Events queued by the user-interface thread and not yet applied, and events
// lost because the queue was full (the render thread stalled). For tests and
// the benchmark.
size_t BuiltinSynthPendingEvents();
size_t BuiltinSynthDroppedEvents();
// The most events one block applied since the synthesizer started. For tests.
size_t BuiltinSynthMostEventsInABlock();
// Reads from the soundfont file made on the render thread since the process
// started; each one stalls the sound. For tests.
size_t BuiltinSynthRenderThreadReads();
// Calls `hook` before every read from the soundfont file, on the reading
// thread (nullptr: none). For tests that hold a read up.
void SetSoundFontReadHookForTesting(void (*hook)());

}  // namespace zl::midi
