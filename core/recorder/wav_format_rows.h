#pragma once
// The recording formats by the texts of the format list: what the capture is
// set to, and what the encoder assumes for a file that carries no PCM header
// of its own.
#include <QString>
#include <QStringList>

namespace zl::recorder {

struct WavFormatRow {
    int samplesPerSec = 0;
    int bitsPerSample = 0;
    int channels = 0;
    int alignment = 0;    // bits * channels / 8
    int bytesPerSec = 0;  // alignment * samplesPerSec
};

// The row of a list text, compared exactly; all zero for any other text.
WavFormatRow WavFormatOfRow(const QString& text);

// The rows the format list offers, in list order.
QStringList OfferedWavFormatRows();

}  // namespace zl::recorder
