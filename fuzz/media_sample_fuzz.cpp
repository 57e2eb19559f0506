// Fuzz target: the media player's WAV and MP3 decoder (libsndfile underneath,
// our conversion to stereo at the bus's rate on top) on arbitrary bytes, as
// the player reads a file: the length, the first frames, a seek into the
// middle and the frames there. Whatever the header claims (one sample a
// second, thousands of channels), a run must stay in small memory, which the
// fuzzer's memory limit watches.
#include <QByteArray>

#include <cstdint>
#include <vector>

#include "platform/media/media_sample_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto decoder = zl::audio::OpenSampleDecoder(bytes);
    if (!decoder) return 0;
    const int64_t lengthMs = decoder->LengthMs();
    if (lengthMs < 0) __builtin_trap();
    static std::vector<float> out(2 * 4096);
    for (int pass = 0; pass < 2; ++pass) {
        const int got = decoder->Read(out.data(), 4096);
        if (got < 0 || got > 4096) __builtin_trap();
    }
    decoder->Seek(lengthMs * 44100 / 1000 / 2);
    const int got = decoder->Read(out.data(), 1024);
    if (got < 0 || got > 1024) __builtin_trap();
    return 0;
}
