#pragma once
// The header probe of an opened audio file: its first four bytes read as an
// MPEG-1 Layer III frame header, whatever the file really holds (no sync,
// version or layer check; a missing byte counts as 0). The recorder shows
// the three values beside the player.
#include <QString>
#include <cstdint>
#include <optional>

namespace zl::mci {

struct MpegFrameInfo {
    std::optional<QString> khz;  // "44", "48", "32"; empty for index 3 (left as it was)
    QString mode;                // "stereo" or "mono"
    QString bitrate;             // kbit/s as text, "0" for the free and bad indexes
};

MpegFrameInfo ProbeMpegHeader(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
// Reads the file's first four bytes; empty when the file cannot be opened.
std::optional<MpegFrameInfo> ProbeMpegFile(const QString& path);

}  // namespace zl::mci
