#include "core/playback/midi_device_open.h"

#include <limits>

#include "core/base/vb_math.h"

namespace zl::mididevice {
namespace {

using namespace zl::winmm;

void resetAndClose(Output out) {
    out.lastResult = static_cast<int32_t>(midiOutReset(out.handle));
    out.lastResult = static_cast<int32_t>(midiOutClose(out.handle));
}

bool open(Output out, int32_t deviceId) {
    HMIDIOUT h = 0;
    const MMRESULT r = midiOutOpen(&h, deviceId);
    out.lastResult = static_cast<int32_t>(r);
    if (r == MMSYSERR_NOERROR) out.handle = h;
    return r == MMSYSERR_NOERROR;
}

// The mapper fall-back selects the device list's mapper row, whose handler
// comes straight back here with the mapper's number. When the mapper cannot be
// opened either, that second round must not select the row again, or the two
// would call each other for ever; the output then simply stays closed.
bool g_inMapperFallback = false;

}  // namespace

bool StoreDeviceId(int32_t& field, const QString& text) {
    int32_t id = 0;
    if (!StoreInt32(id, text) || id < kFirstDeviceId || id > kLastDeviceId) return false;
    field = id;
    return true;
}

void OpenWithFallbacks(Output out, int32_t deviceId, const std::function<void()>& selectMapperRow) {
    resetAndClose(out);
    if (open(out, deviceId)) {
        midiOutShortMsg(out.handle, kDrumProgramChange);
        return;
    }
    if (deviceId >= 9) return;

    resetAndClose(out);
    open(out, deviceId + 1);  // only probed, never kept
    resetAndClose(out);
    if (open(out, deviceId)) return;

    resetAndClose(out);
    open(out, MIDI_MAPPER);
    if (g_inMapperFallback || !selectMapperRow) return;
    g_inMapperFallback = true;
    selectMapperRow();
    g_inMapperFallback = false;
}

bool ReopenOnActivate(Output out, int32_t deviceId) {
    out.lastResult = static_cast<int32_t>(midiOutClose(out.handle));
    if (open(out, deviceId)) {
        midiOutShortMsg(out.handle, kDrumProgramChange);
        return true;
    }
    out.lastResult = static_cast<int32_t>(midiOutClose(out.handle));
    if (deviceId < std::numeric_limits<int32_t>::max()) open(out, deviceId + 1);
    return false;
}

}  // namespace zl::mididevice
