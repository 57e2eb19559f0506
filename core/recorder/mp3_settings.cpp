/*
 * Builds the encoder's settings from the recorder's lists: one table pairs each quality row with
 * its preset code, the bitrate rows are fixed text, and MakeEncoderConfig turns a rate, channel
 * count, bitrate and preset into the library's configuration record.
 */
#include "core/recorder/mp3_settings.h"

#include "platform/media/lame_presets.h"

#include <array>
#include <cstring>

namespace zl::recorder {
namespace {

struct QualityRow {
    const char* text;
    int32_t preset;
};

// A row's position in this table is its index in the quality list, so PresetOfQualityRow(2) gives
// the preset of "High".
constexpr std::array<QualityRow, 10> kQuality{{
    {"Low", lame::LQP_LOW_QUALITY},
    {"Normal", lame::LQP_NORMAL_QUALITY},
    {"High", lame::LQP_HIGH_QUALITY},
    {"Voice", lame::LQP_VOICE_QUALITY},
    {"Phone", lame::LQP_PHONE},
    {"Radio", lame::LQP_RADIO},
    {"Tape", lame::LQP_TAPE},
    {"Hifi", lame::LQP_HIFI},
    {"CD", lame::LQP_CD},
    {"Studio", lame::LQP_STUDIO},
}};

}  // namespace

QStringList Mp3QualityRows() {
    QStringList rows;
    for (const QualityRow& q : kQuality) rows << QString::fromLatin1(q.text);
    return rows;
}

QStringList Mp3BitrateRows() {
    return {"32", "40", "48", "56", "64", "80", "96", "112", "128", "160", "192", "224", "256", "320"};
}

std::optional<int32_t> PresetOfQualityRow(int row) {
    // A row of -1 (nothing chosen) or past the last entry gives no preset.
    if (row < 0 || row >= static_cast<int>(kQuality.size())) return std::nullopt;
    return kQuality[static_cast<size_t>(row)].preset;
}

lame::BE_CONFIG MakeEncoderConfig(int sampleRate, int channels, uint32_t bitrateKbps, int32_t preset) {
    lame::BE_CONFIG c;
    // Zeroing the record first leaves every field not set below at 0.
    std::memset(&c, 0, sizeof c);
    c.dwConfig = lame::BE_CONFIG_LAME;
    c.dwStructVersion = 1;
    c.dwStructSize = sizeof c;
    // A rate of 0 or below is stored as 0 rather than wrapping to a large unsigned value.
    c.dwSampleRate = sampleRate > 0 ? static_cast<uint32_t>(sampleRate) : 0;
    c.nMode = channels == 1 ? lame::BE_MP3_MODE_MONO : lame::BE_MP3_MODE_JSTEREO;
    // A channel count of 0 overrides the joint stereo chosen above and leaves the mode at 0.
    if (channels == 0) c.nMode = 0;
    c.dwBitrate = bitrateKbps;
    c.nPreset = preset;
    c.dwMpegVersion = 1;
    c.bOriginal = -1;
    c.nVbrMethod = -1;
    return c;
}

}  // namespace zl::recorder
