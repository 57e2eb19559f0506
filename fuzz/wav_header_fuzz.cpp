// Fuzz target: the WAVE header reader on arbitrary bytes, with a file length
// taken from the input so lengths shorter and longer than the bytes occur.
#include "platform/media/wav_header.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t extra;
    std::memcpy(&extra, data, 4);
    const QByteArray head(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    const int64_t fileSize = static_cast<int64_t>(size - 4) + static_cast<int32_t>(extra) % 100000;
    // What the encoder and the capture rely on: the data lies inside the file.
    for (const auto& layout : {zl::wav::ReadWaveLayout(head, fileSize), zl::wav::ReadPcmLayout(head, fileSize)}) {
        if (layout && (layout->dataOffset > fileSize || layout->dataOffset + layout->dataBytes > fileSize ||
                       layout->dataBytes < 0))
            __builtin_trap();
    }
    return 0;
}
