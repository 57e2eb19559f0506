#pragma once
// How the keyboard synthesizer's logic reaches the MIDI output: one packed
// short message at a time, and the reset that stops every sounding note. The
// window connects these to the program's one output; tests record them.
//
// Every message built here passes SendChecked, which drops a message whose
// key or program lies outside 0..127 instead of handing a wrapped or clamped
// byte to the device.
#include <cstdint>
#include <functional>

namespace zl::synth {

struct SynthOutput {
    std::function<void(uint32_t message)> Send;
    std::function<void()> Reset;
};

// status + channel + data1 * 256 + data2 * 65536.
constexpr uint32_t Pack(int status, int data1, int data2) {
    return static_cast<uint32_t>(status) + static_cast<uint32_t>(data1) * 256u +
           static_cast<uint32_t>(data2) * 65536u;
}

constexpr bool IsDataByte(int v) { return v >= 0 && v <= 127; }

// Sends status/data1/data2 when data1 is a data byte (a key, a program or a
// controller number); data2 is brought into 0..127. False when nothing went.
bool SendChecked(const SynthOutput& out, int status, int data1, int data2 = 0);
void ResetOutput(const SynthOutput& out);

}  // namespace zl::synth
