/*
 * Keeps every open encoder in one process-wide table keyed by handle and maps the record-style
 * calls onto the MP3 library. beInitStream checks the record, configures a fresh encoder and
 * stores it with its chunk and buffer sizes. beEncodeChunk and beDeinitStream look the handle up,
 * then feed or flush that encoder. beCloseStream frees the encoder and drops the handle.
 */
#include "platform/media/lame_stream.h"

#include "platform/media/lame_presets.h"

#include <lame.h>

#include <map>
#include <mutex>

namespace zl::lame {
namespace {

// Streams open at once; the recorder uses one.
constexpr size_t kMaxStreams = 16;

// One open encoder, with the sizes handed to the caller at open; the encode and flush calls check
// input and bound output with them.
struct Stream {
    lame_t gfp = nullptr;
    int channels = 0;
    uint32_t chunkSamples = 0;  // all channels counted
    uint32_t bufferSize = 0;
};

// The table's mutex guards both the map and the handle counter, which starts at 1 and counts up by
// one per opened stream.
struct Table {
    std::mutex mutex;
    std::map<HBE_STREAM, Stream> streams;
    HBE_STREAM next = 1;
};

Table& Streams() {
    static Table table;
    return table;
}

// Copies the entry under the lock so the caller encodes without holding it; false for an unknown
// or closed handle.
bool Find(HBE_STREAM handle, Stream& out) {
    Table& t = Streams();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto it = t.streams.find(handle);
    if (it == t.streams.end()) return false;
    out = it->second;
    return true;
}

// The record's settings applied to a fresh encoder; false when it refuses
// them.
bool Configure(lame_t gfp, const BE_CONFIG& c, int channels) {
    // Mono is the starting value, so BE_MP3_MODE_MONO needs no case of its own.
    MPEG_mode mode = MONO;
    if (c.nMode == BE_MP3_MODE_JSTEREO) mode = JOINT_STEREO;
    // The library has no separate dual-channel coding: two independent
    // channels are plain stereo.
    if (c.nMode == BE_MP3_MODE_STEREO || c.nMode == BE_MP3_MODE_DUALCHANNEL) mode = STEREO;
    const PresetTuning tuning = TuningOfPreset(c.nPreset);
    lame_set_in_samplerate(gfp, static_cast<int>(c.dwSampleRate));
    if (c.dwReSampleRate != 0) lame_set_out_samplerate(gfp, static_cast<int>(c.dwReSampleRate));
    lame_set_num_channels(gfp, channels);
    lame_set_mode(gfp, mode);
    lame_set_VBR(gfp, vbr_off);
    lame_set_brate(gfp, static_cast<int>(c.dwBitrate));
    lame_set_quality(gfp, tuning.quality);
    if (tuning.lowpassHz > 0) lame_set_lowpassfreq(gfp, tuning.lowpassHz);
    lame_set_copyright(gfp, c.bCopyright != 0);
    lame_set_original(gfp, c.bOriginal != 0);
    lame_set_error_protection(gfp, c.bCRC != 0);
    lame_set_extension(gfp, c.bPrivate != 0);
    lame_set_emphasis(gfp, static_cast<int>(c.dwEmphasis));
    lame_set_strict_ISO(gfp, c.bStrictIso != 0);
    lame_set_disable_reservoir(gfp, c.bNoRes != 0);
    // Plain frames only: no Info/VBR header frame, no tags.
    lame_set_bWriteVbrTag(gfp, 0);
    lame_set_write_id3tag_automatic(gfp, 0);
    return lame_init_params(gfp) >= 0;
}

// Maps the library's negative results: -1 to a too-small buffer, -3 to an invalid handle, any
// other to bad format parameters.
uint32_t ErrorOfLibraryResult(int result) {
    if (result == -1) return BE_ERR_BUFFER_TOO_SMALL;
    if (result == -3) return BE_ERR_INVALID_HANDLE;
    return BE_ERR_INVALID_FORMAT_PARAMETERS;
}

}  // namespace

uint32_t beInitStream(const BE_CONFIG* config, uint32_t* samples, uint32_t* bufferSize, HBE_STREAM* stream) {
    if (!config || !samples || !bufferSize || !stream) return BE_ERR_INVALID_FORMAT_PARAMETERS;
    const BE_CONFIG& c = *config;
    // A larger dwStructSize is accepted; only a smaller one is refused.
    if (c.dwConfig != BE_CONFIG_LAME || c.dwStructVersion < 1 || c.dwStructSize < sizeof(BE_CONFIG))
        return BE_ERR_INVALID_FORMAT;
    // nMode must be one of the four codes 0..3, and a rate below kLowestSampleRate is refused
    // before any encoder exists.
    if (c.nMode < BE_MP3_MODE_STEREO || c.nMode > BE_MP3_MODE_MONO || !SampleRateSupported(c.dwSampleRate))
        return BE_ERR_INVALID_FORMAT_PARAMETERS;

    Table& t = Streams();
    // The lock stays held through creation, so the count check and the insert cannot interleave
    // with another open.
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.streams.size() >= kMaxStreams) return BE_ERR_NO_MORE_HANDLES;
    Stream s;
    s.channels = c.nMode == BE_MP3_MODE_MONO ? 1 : 2;
    s.gfp = lame_init();
    if (!s.gfp) return BE_ERR_NO_MORE_HANDLES;
    if (!Configure(s.gfp, c, s.channels)) {
        lame_close(s.gfp);
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    }
    // One MP3 frame's samples per chunk; the output bound is the library's
    // own worst case for that many samples.
    const uint32_t frames = static_cast<uint32_t>(lame_get_framesize(s.gfp));
    // Example: a 1152-sample frame in stereo gives chunks of 2304 samples and a buffer of
    // 1152*5/4+7200 = 8640 bytes.
    s.chunkSamples = frames * static_cast<uint32_t>(s.channels);
    s.bufferSize = frames * 5 / 4 + 7200;
    const HBE_STREAM handle = t.next++;
    t.streams[handle] = s;
    *samples = s.chunkSamples;
    *bufferSize = s.bufferSize;
    *stream = handle;
    return BE_ERR_SUCCESSFUL;
}

uint32_t beEncodeChunk(HBE_STREAM stream, uint32_t nSamples, const int16_t* samples, uint8_t* output,
                       uint32_t* bytesOut) {
    Stream s;
    if (!Find(stream, s)) return BE_ERR_INVALID_HANDLE;
    if (!output || !bytesOut || (nSamples > 0 && !samples)) return BE_ERR_INVALID_FORMAT_PARAMETERS;
    // Capping input at the chunk size from open is what keeps each call's output within
    // bufferSize.
    if (nSamples > s.chunkSamples) return BE_ERR_BUFFER_TOO_SMALL;
    auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples));
    const int size = static_cast<int>(s.bufferSize);
    // For stereo nSamples counts both channels, so 2304 interleaved samples pass as 1152 per
    // channel; mono passes the same buffer as both channel arguments.
    const int result = s.channels == 2
        ? lame_encode_buffer_interleaved(s.gfp, pcm, static_cast<int>(nSamples / 2), output, size)
        : lame_encode_buffer(s.gfp, pcm, pcm, static_cast<int>(nSamples), output, size);
    if (result < 0) {
        *bytesOut = 0;
        return ErrorOfLibraryResult(result);
    }
    *bytesOut = static_cast<uint32_t>(result);
    return BE_ERR_SUCCESSFUL;
}

uint32_t beDeinitStream(HBE_STREAM stream, uint8_t* output, uint32_t* bytesOut) {
    Stream s;
    if (!Find(stream, s)) return BE_ERR_INVALID_HANDLE;
    if (!output || !bytesOut) return BE_ERR_INVALID_FORMAT_PARAMETERS;
    // The stream stays in the table after the flush until beCloseStream removes it.
    const int result = lame_encode_flush(s.gfp, output, static_cast<int>(s.bufferSize));
    if (result < 0) {
        *bytesOut = 0;
        return ErrorOfLibraryResult(result);
    }
    *bytesOut = static_cast<uint32_t>(result);
    return BE_ERR_SUCCESSFUL;
}

uint32_t beCloseStream(HBE_STREAM stream) {
    Table& t = Streams();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto it = t.streams.find(stream);
    if (it == t.streams.end()) return BE_ERR_INVALID_HANDLE;
    lame_close(it->second.gfp);
    t.streams.erase(it);
    return BE_ERR_SUCCESSFUL;
}

}  // namespace zl::lame
