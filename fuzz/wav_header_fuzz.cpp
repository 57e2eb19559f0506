// Fuzz target: the WAVE header reader on arbitrary bytes, with a file length
// taken from the input so lengths shorter and longer than the bytes occur,
// also by whole multiples of 4 GiB (where a 32-bit writer's wrapped data
// size is read to the end), both from the bytes at hand and through the
// chunk walk's reads.
#include "platform/media/wav_header.h"

#include <cstring>

namespace {

void CheckLayout(const std::optional<zl::wav::PcmLayout>& layout, int64_t fileSize) {
    // What the encoder and the capture rely on: the data lies inside the
    // file, and the stray bytes are what lies after it.
    if (layout && (layout->dataOffset > fileSize || layout->dataOffset + layout->dataBytes > fileSize ||
                   layout->dataBytes < 0 || layout->strayBytes < 0 ||
                   layout->dataOffset + layout->dataBytes + layout->strayBytes > fileSize))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    uint32_t extra;
    std::memcpy(&extra, data, 4);
    const int64_t wraps = data[4] % 4;  // 4 GiB each
    const QByteArray head(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));
    const int64_t fileSize = static_cast<int64_t>(size - 5) + static_cast<int32_t>(extra) % 100000 + (wraps << 32);
    CheckLayout(zl::wav::ReadWaveLayout(head, fileSize), fileSize);
    CheckLayout(zl::wav::ReadPcmLayout(head, fileSize), fileSize);

    // The walk asks for chunk headers only: small reads inside the file, a
    // bounded number of them, however the sizes chain (the chunks before the
    // data and after it share one bound; the few that vouch for a chunk
    // where a data size ends come on top).
    int reads = 0;
    const auto read = [&](int64_t offset, int count) {
        if (offset < 0 || count < 0 || count > 40 || offset > fileSize || ++reads > 20002 + 65) __builtin_trap();
        return offset < head.size() ? head.mid(static_cast<qsizetype>(offset), count) : QByteArray();
    };
    CheckLayout(zl::wav::ReadWaveLayout(read, fileSize), fileSize);
    return 0;
}
