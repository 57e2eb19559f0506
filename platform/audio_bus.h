#pragma once
// The program's mix bus: everything the program sounds (the built-in
// synthesizer, later the media player) is a source that adds its signal into
// the bus's stereo block; the bus plays the sum on one output and copies it
// to the recorder's tap (audio_tap.h).
//
// Output: the first of the audio drivers "pulseaudio", "alsa" that opens,
// through the synthesizer library's driver with our own mix callback. When
// neither opens (no sound server, no sound card) a paced thread of ours plays
// into silence at the real-time rate, so the program keeps running and the
// tap still gets real-time data.
//
// Latency (at most 12 ms everywhere): 44100 Hz; on ALSA 3 periods of 128
// frames (8.7 ms of buffer, events land within 2.9 ms); on the sound server
// one block of 256 frames is the stream's target (5.8 ms; the server's own
// scheduling cannot keep a 2.9 ms stream fed reliably); the silent output
// plays blocks of 128 frames.
//
// Environment: ZEMBRIO_AUDIO=none forces the silent output; ZEMBRIO_AUDIO=
// pulseaudio or alsa tries only that driver (then the silent output). Read
// each time the output starts.
#include <string>

namespace zl::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr int kBlockFrames = 128;
inline constexpr int kPeriods = 3;
inline constexpr int kPulseBlockFrames = 256;

// A source adds `frames` samples into each of the two buffers, which already
// hold the sum of the sources before it. Runs on the render thread.
using RenderFn = void (*)(void* user, int frames, float* left, float* right);

// Registers a source and starts the output if it is stopped. Returns an id
// for RemoveSource (never 0). User-interface side; the render thread never
// waits for it.
int AddSource(RenderFn render, void* user);
// User-interface side. Once this returns true the source is not running and
// is never called again (it waits for the block in progress, if any, to end).
// False only when that block did not end within seconds (a source hung in
// it): the source is out of the mix but may still be running, so its data
// must not be freed.
bool RemoveSource(int id);

// Starts the output if it is stopped; true when it runs afterwards.
bool EnsureOutputRunning();

// "pulseaudio", "alsa" or "none" (the paced silent output) while the output
// runs; empty while it is stopped.
std::string OutputDriverName();

// Stops the output and joins its thread. Sources stay registered; the next
// AddSource, EnsureOutputRunning or StartTap starts the output again.
void ShutdownAudio();

// For tests: when set, the next start uses the paced silent output whatever
// the environment says.
void ForceSilentOutputForTesting(bool force);
// For tests: the silent output plays `factor` times faster than real time
// from its next start (1 = real time), so media plays to its end quickly
// while still being paced by a clock.
void SetSilentOutputSpeedForTesting(double factor);

}  // namespace zl::audio
