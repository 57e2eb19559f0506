/*
 * Drops a message whose first data byte is out of range and clamps the second before packing.
 */
#include "core/synth/synth_output.h"

#include <algorithm>

namespace zl::synth {

bool SendChecked(const SynthOutput& out, int status, int data1, int data2) {
    if (!IsDataByte(data1)) return false;
    if (out.Send) out.Send(Pack(status, data1, std::clamp(data2, 0, 127)));
    return true;
}

void ResetOutput(const SynthOutput& out) {
    if (out.Reset) out.Reset();
}

}  // namespace zl::synth
