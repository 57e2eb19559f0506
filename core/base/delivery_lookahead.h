#pragma once
// How long before its time a timed loop (the player, the metronome, the
// strum) hands a message to the MIDI output, which sends it at its time from
// a thread of its own (platform/midi/midi_delivery.h). Long enough to cover a
// user-interface thread that a busy machine keeps waiting for a few tens of
// milliseconds; short enough that what the window shows with a note (the
// play marker, the metronome's lamps) stays with its sound, and that a loop
// ends its wait soon enough to notice what changed meanwhile.
namespace zl {

inline constexpr double kDeliveryLookahead = 0.05;  // seconds

}  // namespace zl
