#pragma once
// The tap on the program's own output mix ("what you hear"): while tapping is
// on, every block the mix bus plays is also copied into a lock-free ring that
// the recorder drains. Frames are stereo, interleaved (left, right), at
// TapSampleRate() frames per second, as float in -1..1 or as 16-bit PCM.
//
// Threads: the mix bus's render thread is the only writer; StartTap, StopTap
// and the Read calls belong to one reader thread (the recorder's).
#include <cstddef>
#include <cstdint>

namespace zl::audio {

// Throws away anything captured before, starts the output if it is not
// running yet (so a recording gets real-time data even when nothing plays)
// and begins capturing.
void StartTap();
// Stops capturing; frames already captured can still be read.
void StopTap();
bool Tapping();

int TapSampleRate();
inline constexpr int kTapChannels = 2;

// Take up to maxFrames frames, oldest first; returns the number of frames
// written to `interleaved` (2 values per frame).
size_t ReadTap(float* interleaved, size_t maxFrames);
size_t ReadTapInt16(int16_t* interleaved, size_t maxFrames);

// Frames captured and not read yet.
size_t TapFramesAvailable();
// Frames lost because the reader fell more than the ring's length behind.
uint64_t TapDroppedFrames();

// Called by the mix bus's render thread for every block it plays.
void FeedTap(const float* left, const float* right, size_t frames);

}  // namespace zl::audio
