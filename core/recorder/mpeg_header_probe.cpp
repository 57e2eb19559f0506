/*
 * Decodes a file's first four bytes as an MPEG audio frame header: only the third and fourth bytes
 * are used, the third for the bitrate and sample rate indexes, the fourth for the channel mode.
 */
#include "core/recorder/mpeg_header_probe.h"

#include <QFile>

#include "platform/files/regular_file.h"

namespace zl::mci {

MpegFrameInfo ProbeMpegHeader(uint8_t, uint8_t, uint8_t b2, uint8_t b3) {
    static const char* const kBitrates[16] = {"0",   "32",  "40",  "48",  "56",  "64",  "80",  "96",
                                              "112", "128", "160", "192", "224", "256", "320", "0"};
    static const char* const kRates[3] = {"44", "48", "32"};
    MpegFrameInfo info;
    // Bits 2 and 3 of b2 pick the rate; for b2 = 0x94 the rate index is 1 ("48") and the bitrate
    // index, its top four bits, is 9 ("112").
    const int rateIndex = (b2 >> 2) & 3;
    if (rateIndex < 3) info.khz = QString::fromLatin1(kRates[rateIndex]);
    // A channel mode of 3 reads as mono; each of the other three reads as stereo.
    info.mode = ((b3 >> 6) & 3) == 3 ? QStringLiteral("mono") : QStringLiteral("stereo");
    info.bitrate = QString::fromLatin1(kBitrates[(b2 >> 4) & 15]);
    return info;
}

std::optional<MpegFrameInfo> ProbeMpegFile(const QString& path) {
    QFile file;
    if (!files::OpenRegularForReading(file, path)) return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 0};
    // The count read is not checked, so a file shorter than four bytes leaves the rest of the
    // array at 0.
    const qint64 got = file.read(reinterpret_cast<char*>(bytes), 4);
    (void)got;  // short files leave the missing bytes at 0
    return ProbeMpegHeader(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace zl::mci
