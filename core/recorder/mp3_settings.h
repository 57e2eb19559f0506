#pragma once
// The encoder's choices as the recorder's lists offer them: quality rows and
// their preset codes, bitrate rows, and the configuration record built from
// them.
#include "platform/media/lame_stream.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zl::recorder {

QStringList Mp3QualityRows();  // "Low" .. "Studio"
QStringList Mp3BitrateRows();  // "32" .. "320"

// The preset code of a quality row; nothing for a row outside the list.
std::optional<int32_t> PresetOfQualityRow(int row);

// A zero-filled record with the fixed fields and the given rate, channel
// count (1: mono, otherwise joint stereo), bitrate in kbit/s and preset.
lame::BE_CONFIG MakeEncoderConfig(int sampleRate, int channels, uint32_t bitrateKbps, int32_t preset);

}  // namespace zl::recorder
