/*
 * Maps the exact texts of the recording-format list to their PCM figures, and lists the texts the
 * list offers. One table serves both jobs: a lookup searches every row, while the offered list
 * starts at kFirstOffered.
 */
#include "core/recorder/wav_format_rows.h"

#include <array>

namespace zl::recorder {
namespace {

struct Row {
    const char* text;
    int rate, bits, channels;
};

// The 22.050 Hz rows are understood but not offered.
constexpr std::array<Row, 9> kRows{{
    {"22.050Hz, 8bit Mono, 21k/sec", 22050, 8, 1},
    {"22.050Hz, 8bit Stereo, 43k/sec", 22050, 8, 2},
    {"22.050Hz, 16bit Mono, 43k/sec", 22050, 16, 1},
    {"22.050Hz, 16bit Stereo, 86k/sec", 22050, 16, 2},
    {"44.100Hz, 8bit Mono, 43k/sec", 44100, 8, 1},
    {"44.100Hz, 8bit Stereo, 86k/sec", 44100, 8, 2},
    {"44.100Hz, 16bit Mono, 86k/sec", 44100, 16, 1},
    {"44.100Hz, 16bit Stereo, 172k/sec", 44100, 16, 2},
    {"48.000Hz, 16bit Stereo, 192k/sec", 48000, 16, 2},
}};
// Skips the four 22.050 Hz rows, so the offered list holds the five rows from "44.100Hz, 8bit
// Mono" on.
constexpr size_t kFirstOffered = 4;

}  // namespace

WavFormatRow WavFormatOfRow(const QString& text) {
    for (const Row& r : kRows) {
        if (text != QLatin1String(r.text)) continue;
        // For 44.100Hz 16bit Stereo, align = 16 * 2 / 8 = 4 bytes and bytesPerSec = 4 * 44100 =
        // 176400.
        const int align = r.bits * r.channels / 8;
        return {r.rate, r.bits, r.channels, align, align * r.rate};
    }
    return {};
}

QStringList OfferedWavFormatRows() {
    QStringList rows;
    for (size_t i = kFirstOffered; i < kRows.size(); ++i) rows << QString::fromLatin1(kRows[i].text);
    return rows;
}

}  // namespace zl::recorder
