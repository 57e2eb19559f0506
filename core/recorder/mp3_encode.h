#pragma once
// The encoder: a WAV file to an MP3 file, chunk by chunk, through the stream
// interface, with the progress text after every chunk, the pump between
// chunks (where a stop request arrives) and no widget: the caller passes the
// progress label's writer, the pump and the stop test.
//
// The WAV's own header gives its format (PCM of 8, 16, 24 or 32 bits, mono
// or stereo, its rate, the data chunk wherever it sits). A file without such
// a header is refused: its bytes are not sound, and encoding them would let
// "Delete WAV file" throw away a file that was never a recording. Samples
// reach the encoder as 16 bits: 8-bit ones widened, wider ones cut to their
// top 16 bits. Each sample is read where the header's block align puts it:
// a sample narrower than its container (24 bits in 4 bytes) sits at the
// container's top, the bytes below it zero, and a file whose bytes there are
// not zero is no such file: its encoding is dropped and it is kept. A header
// whose block align or byte rate its channels, sample width and rate deny
// otherwise is refused.
#include "platform/media/lame_stream.h"
#include "platform/media/wav_header.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zl::recorder {

class SourceFile;

// The four stream calls; tests replace one to make it fail.
struct Mp3StreamApi {
    decltype(&lame::beInitStream) init = &lame::beInitStream;
    decltype(&lame::beEncodeChunk) encode = &lame::beEncodeChunk;
    decltype(&lame::beDeinitStream) deinit = &lame::beDeinitStream;
    decltype(&lame::beCloseStream) close = &lame::beCloseStream;
};

struct EncodeRequest {
    QString wavPath;
    QString mp3Path;
    int qualityRow = -1;       // row of the quality list; -1: none chosen
    QString bitrateText;       // text of the bitrate list
};

struct EncodeIo {
    std::function<void(const QString&)> showProgress;  // "07.25%"
    std::function<void()> pump;
    std::function<bool()> stopRequested;
    Mp3StreamApi stream;
};

enum class EncodeEnd {
    Finished,       // every sample encoded, the MP3 ended properly
    Stopped,        // a stop between chunks: the MP3 ends properly where it stopped, the WAV stays
    SourceMissing,  // no WAV file: nothing done
    NotWave,        // no RIFF WAVE header with PCM data: nothing done
    FormatNotSupported,  // a WAVE of another format, sample width or channel count: nothing done
    RateNotSupported,  // a sample rate the encoder does not take: nothing done
    NoQuality,      // no quality row: its message box shown, nothing done
    Refused,        // the stream (no status) or a file (status: the system's reason, or the MP3 name
                    // leading to the WAV itself, also when it came to lead there while the WAV was
                    // read) could not be opened: nothing written
    ChunkFailed,    // the library failed on a chunk, or the samples were not where the header
                    // said: the partial MP3 dropped, an old one kept
    WriteFailed,    // the MP3 could not be written (a full disk), or holds less sound than was
                    // encoded: likewise
    Incomplete,     // the WAV gave fewer samples than its data holds: the MP3 ends properly after them
    StrayBytes,     // every sample of the data encoded, but bytes after it are no metadata (bytes
                    // that are no chunk, more sound, another take): the MP3 ends properly, those
                    // bytes were not read, and the WAV stays
    Unsized,        // the header gives no size for the data (a take never finished): the data
                    // was read to the file's end, the MP3 ends properly, and the WAV stays
};

struct EncodeOutcome {
    EncodeEnd end = EncodeEnd::Refused;
    uint32_t lameCode = 0;  // for Refused by the stream and ChunkFailed
    QString status;         // the status line's new text; empty: leave it
    // When an MP3 was written: the WAV's layout, the frames of it encoded,
    // the MP3's file, and the WAV itself, still open as it was read
    // (DeleteEncodedSource).
    wav::PcmLayout layout{};
    int64_t encodedFrames = 0;
    QString mp3File{};
    std::shared_ptr<SourceFile> source{};
    // Finished: every byte of the source was accounted for (its samples in
    // an MP3 whose frames hold as long a sound, the rest chunks the reader
    // walked) and its header gave its size.
    bool WroteThrough() const { return end == EncodeEnd::Finished; }
    bool SourceMayGo() const { return WroteThrough(); }
    bool WroteMp3() const {
        return end == EncodeEnd::Finished || end == EncodeEnd::Stopped || end == EncodeEnd::Incomplete ||
               end == EncodeEnd::StrayBytes || end == EncodeEnd::Unsized;
    }
};

// The status line's text when the MP3 name leads to the WAV itself.
QString TargetIsSourceText(const QString& mp3Path);

// The text of a source that is not there.
inline constexpr const char* kSourceMissingText = "Source File not found...";

// The text of a source that is not a PCM WAVE file.
inline constexpr const char* kNotWaveText = "The Source file is not a Wave file: it holds no RIFF WAVE header with PCM data.";

// The text of a source whose sample rate the encoder does not take (below
// lame::kLowestSampleRate).
QString RateNotSupportedText(int rate);

// Why the encoder does not take a WAVE file of this format, sample width or
// channel count, naming what the file holds; nothing when it takes it.
std::optional<QString> FormatRefusal(const wav::PcmLayout& layout);

// What the encoder makes of the WAV file at `path`: its layout when it
// encodes it, else why not (SourceMissing, Refused when it cannot be read,
// NotWave, FormatNotSupported or RateNotSupported, with the status line's
// text).
struct WavSource {
    std::optional<wav::PcmLayout> layout;
    EncodeEnd refusal = EncodeEnd::NotWave;
    QString why;
};
WavSource ReadEncodableWav(const QString& path);

// The progress text of `done` of `total` bytes: two or more digits, the
// point, two digits, "%".
QString EncodeProgressText(int64_t done, int64_t total);

// Encodes request.wavPath into request.mp3Path. A file of that name is
// replaced in one step once the new MP3 is complete (or ended at a stop);
// until then, and after any failure, it stays as it was. An MP3 name that
// leads to the WAV itself (a link to it, a hard link, another path) is
// refused before anything is written. The data chunk is read to its end; a
// part of a sample frame after the last whole one is no sound and no
// shortfall. Asks
// "You didn't select quality..." / "You didn't select Bitrate..." through
// the message box interface when the lists have no choice (no bitrate goes
// on with the library's default).
EncodeOutcome EncodeWavFile(const EncodeRequest& request, EncodeIo& io);

// "Delete WAV file" after an encoding, the one place that decides it, just
// before the delete and from the files themselves: the WAV goes only when
// the encoding let it (SourceMayGo), the MP3 at its name still holds frames
// of as long a sound as was encoded, and the name (never a symbolic link)
// still holds the very file that was read with the very bytes that were
// read, which are read once more to prove it (`between` runs after each
// block of that read, pumping the window; a true answer stops it and keeps
// the WAV). A missing file is never made to be deleted. `status` is the
// status line's new text when the WAV stays for a reason the encoding's
// text does not give (another file or a link took its name, it grew or was
// written to, it is gone, it could not be looked at, the check was
// stopped, the MP3 changed, or the system refused the delete), empty
// otherwise.
struct SourceDeletion {
    bool deleted = false;
    QString status;
};
SourceDeletion DeleteEncodedSource(const EncodeOutcome& outcome, const std::function<bool()>& between = {});

// The seconds of sound the MP3 file at `path` holds by its frames' headers
// (an encoder's header frame not counted); nothing when it holds no frame.
std::optional<double> Mp3Seconds(const QString& path);

}  // namespace zl::recorder
