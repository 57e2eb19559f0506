#pragma once
// A Standard MIDI File played by a FluidSynth synthesizer and file player of
// the stream's own (not the program's MIDI output, which the recorder closes
// while it plays a file), rendering into the mix bus. The player is driven
// by the samples the bus renders, so the music keeps time with the output's
// clock, real or paced.
#include <QByteArray>
#include <memory>

#include "platform/media/media_stream.h"

namespace zl::audio {

std::unique_ptr<MediaStream> OpenMidiStream(const QByteArray& fileBytes, MediaOpenResult& result);

}  // namespace zl::audio
