#pragma once
// The program's mix bus: everything the program sounds (the built-in
// synthesizer, later the media player) is a source that adds its signal into
// the bus's stereo block; the bus plays the sum on one output and copies it
// to the recorder's tap (audio_tap.h).
//
// Output: a stream of our own to the desktop's sound server through its
// client library (audio_server_stream.h), which PulseAudio and PipeWire both
// serve. It starts at once whatever the server does: its thread renders into
// silence at the real-time rate until a server answers (so the program keeps
// running and the tap still gets real-time data), then plays the stream, and
// goes back to silence and to trying while the server is away or has not
// asked for sound for a second (a server stopped or wedged); each change is
// said once on standard error. Where no server runs at all, the system's
// default ALSA device stands in (the synthesizer library's ALSA driver with
// our own mix callback, paced by the clock, audio_card_output.h), unless
// that device is the server again through ALSA's plug-in, and only until a
// server answers; a card that stops playing hands the sound back to the
// server output. Nothing here opens, tries or waits for a device on the
// caller's thread, and a stop waits for a device's open or close at most
// about a second.
//
// Latency, and a late wake-up of the thread that renders absorbed by what
// is queued: 44100 Hz, blocks of 128 frames (events land within 2.9 ms of the
// block they reach); on the sound server, while a play runs (PlayRunning), a
// total of 12 blocks (34.8 ms, the server's own buffer included), topped up
// four blocks at a time, of which the server's sink takes 5.8 ms at a time and
// the rest waits queued ahead of it, and while none runs a short one for a
// person who plays live (audio_server_stream.h); on
// ALSA 7 periods of one block (20.3 ms); the silent output plays blocks of
// 128 frames. OutputBufferFrames says what the output runs with.
//
// Real-time scheduling: the thread that renders an output that sounds (the
// server's stream, the ALSA driver) is asked for it as the MIDI delivery
// thread is (realtime_scheduling.h: the system call, else the desktop's
// RealtimeKit; refused both, one line on standard error and normal
// priority), by a helper thread as soon as the render thread's first block
// names it (audio_render_thread.h). No block does unbounded work: the
// synthesizer takes a backlog of events a slice per block
// (midi_builtin_synth.h), and a thread that still overran its real-time
// budget goes on at normal priority (realtime_overrun.h). The library's own request is never made (it waits without
// a limit on a system bus that does not answer). The server output's thread
// is asked from its first block, while it still renders into silence: it is
// the one that plays the stream once the server answers. The paced silent
// output's thread (ZEMBRIO_AUDIO=none) stays at normal priority.
//
// Environment: ZEMBRIO_AUDIO=none forces the silent output (a paced thread
// of ours that plays into silence); ZEMBRIO_AUDIO=pulseaudio tries only the
// server, ZEMBRIO_AUDIO=alsa only the default ALSA device, whatever it is
// (silence while it does not open). Read each time the output starts.
// ZEMBRIO_AUDIO_DEBUG=1 prints why the server or the card did not open and
// how often the stream ran dry.
#include <optional>
#include <string>

#include "platform/realtime/realtime_scheduling.h"

namespace zl::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr int kBlockFrames = 128;
inline constexpr int kAlsaPeriods = 7;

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

// What the output plays on while it runs: "pulseaudio" (the server's stream,
// or silence while it tries the server), "alsa" (the card), or "none" (the
// paced silent output); empty while it is stopped.
std::string OutputDriverName();

// What the running output keeps queued, in frames: the server's granted
// target, the ALSA periods, or one block while it renders into silence; 0
// while stopped.
int OutputBufferFrames();

// Marks a play for as long as it lives (user-interface side; plays may
// nest). A play hands its notes to the output half a second ahead of their
// time, so while one runs the server's stream keeps a long queue that rides
// out a busy machine (a score's play, a media file's: media_bus_stream.h). While none runs a person plays live (the synthesizer's
// keys and mouse, a note the grid sounds as it is entered, the metronome)
// and the queue is short, so that a key sounds soon after it is pressed.
class PlayRunning {
public:
    PlayRunning();
    ~PlayRunning();
    PlayRunning(const PlayRunning&) = delete;
    PlayRunning& operator=(const PlayRunning&) = delete;
};
// How many PlayRunning live now. For tests.
int RunningPlays();

// Stops the output and joins its thread. Sources stay registered; the next
// AddSource, EnsureOutputRunning or StartTap starts the output again.
void ShutdownAudio();

// For tests: how the next starts ask for real-time scheduling for the
// render thread (nullopt: the system's ways).
void SetRealtimeWaysForTesting(std::optional<realtime::RealtimeWays> ways);
// For tests: when set, the next start uses the paced silent output whatever
// the environment says.
void ForceSilentOutputForTesting(bool force);
// For tests: the silent output plays `factor` times faster than real time
// from its next start (1 = real time), so media plays to its end quickly
// while still being paced by a clock.
void SetSilentOutputSpeedForTesting(double factor);

}  // namespace zl::audio
