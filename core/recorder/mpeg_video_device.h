#pragma once
// The file player device ("MPEGVideo"): plays a WAV, MP3 or MIDI file
// through a media stream (platform/media/media_stream.h). One frame is one
// millisecond, so the time formats "frames" and "ms" read the same numbers
// and the frame rate is 1000.
//
// After the file has played to its end the position stays at the length
// until the next play, a stop or the close: the recorder's poll compares the
// position with the length to see the end.
#include <functional>
#include <memory>

#include "core/recorder/mci_interpreter.h"
#include "platform/media/media_stream.h"

namespace zl::mci {

using MediaOpener = std::function<std::unique_ptr<audio::MediaStream>(const QString& path, audio::MediaOpenResult& result)>;

// The device type's factory over an opener (tests pass one with a fake
// clock; the program passes audio::OpenMediaFile).
DeviceFactory MakeMpegVideoFactory(MediaOpener opener);

// Registers "MPEGVideo" with the program's media files.
void RegisterMpegVideoDevice(Interpreter& interpreter);

}  // namespace zl::mci
