#pragma once
// Composing: the loop that records a take while the user plays the computer
// keyboard. It runs inside the click handler that started it and samples the
// keyboard's state once per compose tick; the key handlers, the panel's
// buttons and every other handler run nested inside its waits and pumps, and
// a stop request (StopComposing, from the compose button or the Save and
// replay boxes) ends it after the current tick.
//
// Free of windows: the window passes in its tick wait (the stopwatch), its
// pump and its displays through ComposeIo, so a test drives a whole take
// with a fake clock and key presses scheduled between ticks.
#include <cstdint>
#include <functional>

#include "core/synth/take.h"

namespace zl::takes {

inline constexpr const char* kOverwriteQuestion = "Recording has not been saved. Overwrite?";
inline constexpr const char* kOverwriteTitle = "Erase Recording";
// The hold count stays here once it gets there.
inline constexpr int64_t kMaxHoldCount = 32767;

struct ComposeIo {
    // One compose tick: restart the window's stopwatch slot and wait
    // ComposeTickSeconds(Text2) on it, handling every pending event.
    std::function<void()> WaitTick;
    // Handles pending input, if there is any (the wait for the first key).
    std::function<void()> PumpIfInput;
    // True once the program has begun to quit: the loop and its waits end.
    std::function<bool()> Quitting;
    // The compose lamp Label8: "ON" on green while composing, "OFF" on red
    // otherwise.
    std::function<void(bool on)> ShowLamp;
    // Composing has started: the toolbar button Cmd2(1) and image ImgPic(1)
    // get the picture of ImgPic(0) and the tip "Stop Composing" (nothing
    // restores them).
    std::function<void()> ShowComposingStarted;
};

// The compose state: the lamp's caption is the flag every loop tests.
struct ComposeState {
    bool Composing = false;  // Label8 reads "ON"
};

// Comp1_Click: starts composing and returns only when composing has stopped
// (or the program quits). A take of more than 2 entries is overwritten only
// after the user said Yes; then List1, List3 and List4 are cleared, the loop
// waits for the next key to go down, takes that key's character as the
// take's reference and appends one hold count and one pitch row per tick.
void StartComposing(ComposeState& state, TakeLists& lists, ComposeKeyState& keys, const ComposeIo& io);

// Comp2_Click: stops composing (the loop ends after its current tick);
// callable at any time.
void StopComposing(ComposeState& state, const ComposeIo& io);

// CmdRec_Click: starts composing when it is off, otherwise stops it.
void ToggleComposing(ComposeState& state, TakeLists& lists, ComposeKeyState& keys, const ComposeIo& io);

}  // namespace zl::takes
