#include "core/recorder/mp3_encode.h"

#include "core/base/message_box.h"
#include "core/recorder/file_io.h"
#include "core/recorder/lame_error_text.h"
#include "core/recorder/mp3_settings.h"
#include "core/recorder/source_file.h"
#include "platform/files/atomic_file.h"
#include "platform/media/mpeg_frame_scan.h"
#include "platform/media/wav_header.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zl::recorder {
namespace {

// The open stream and files of one run; whatever is left open is closed
// when the run ends, on every path. The MP3 is written beside its final
// name and takes that name only when the run ended well, so an MP3 that
// was there stays whole until then (a full disk, a failure or a killed
// process leave it as it was).
struct Run {
    const Mp3StreamApi& api;
    lame::HBE_STREAM stream = 0;
    bool streamOpen = false;
    // The WAV stays open past the run when it ends well, for the decision
    // whether it may be deleted (EncodeOutcome::source).
    std::shared_ptr<SourceFile> source;
    FileIo& wav;
    fileio::AtomicFile mp3;

    Run(const Mp3StreamApi& a, std::shared_ptr<SourceFile> wavFile, const QString& mp3Path)
        : api(a), source(std::move(wavFile)), wav(source->Io()), mp3(mp3Path) {}
    ~Run() { CloseStream(); }
    void CloseStream() {
        if (streamOpen) api.close(stream);
        streamOpen = false;
    }
    // Closes everything and drops the MP3 begun.
    void Discard() {
        CloseStream();
        wav.CloseFile();
        mp3.Discard();
    }
    bool Write(const uint8_t* bytes, uint32_t n) { return mp3.write(reinterpret_cast<const char*>(bytes), n) == n; }
};

EncodeOutcome Failed(Run& run, EncodeEnd end, uint32_t code, const QString& why, bool failedPrefix = true);

QString ReadFailure() { return "the WAV file could not be read: " + QString::fromLocal8Bit(std::strerror(errno)); }

QString WriteFailure(const Run& run) {
    return "the MP3 file " + run.mp3.Target() + " could not be written: " + run.mp3.Reason();
}

// A failed run's text, with where its unfinished MP3 is when it could not be
// removed (a folder made read-only meanwhile).
EncodeOutcome Failed(Run& run, EncodeEnd end, uint32_t code, const QString& why, bool failedPrefix) {
    run.Discard();
    QString text = (failedPrefix ? "Encoding failed: " : "") + why;
    if (!run.mp3.LeftBehind().isEmpty()) text += "; the unfinished MP3 is left as " + run.mp3.LeftBehind();
    return {end, code, text};
}

double BytesPerSecond(const wav::PcmLayout& layout) {
    return std::max(1.0, static_cast<double>(layout.sampleRate) * std::max(1, layout.blockAlign));
}

// The bytes each sample takes in the file: the block align shared among the
// channels (FormatRefusal has checked that it holds them).
int ContainerBytes(const wav::PcmLayout& layout) { return layout.blockAlign / std::max(1, layout.channels); }

// `bytes` of the WAV's samples in seconds of its sound, one decimal.
QString Seconds(const wav::PcmLayout& layout, int64_t bytes) {
    return QString::number(static_cast<double>(bytes) / BytesPerSecond(layout), 'f', 1);
}

// How long `bytes` of the WAV's sound last, in words that never round a
// few thousand bytes down to nothing: seconds with one decimal from a
// tenth of a second on, milliseconds below.
QString Duration(const wav::PcmLayout& layout, int64_t bytes) {
    const double seconds = static_cast<double>(bytes) / BytesPerSecond(layout);
    if (seconds >= 0.05) return QString::number(seconds, 'f', 1) + " seconds";
    const auto ms = static_cast<qint64>(seconds * 1000.0 + 0.5);
    if (ms < 1) return QStringLiteral("less than a millisecond");
    return QString::number(ms) + (ms == 1 ? " millisecond" : " milliseconds");
}

// How much of the WAV went into the MP3, and why no more.
QString IncompleteText(const QString& wavPath, const wav::PcmLayout& layout, int64_t encoded, QString why) {
    if (why.isEmpty()) why = QStringLiteral("the file ended early");
    return "Encoding incomplete: only " + Seconds(layout, encoded) + " of " + Seconds(layout, layout.dataBytes) +
           " seconds of " + wavPath + " could be read (" + why + "); the WAV file is kept.";
}

// Every sample of the data went into the MP3, but bytes after it are no
// metadata (more sound, another take joined on, bytes that are no chunk):
// how much was not read, in bytes and in time at its rate.
QString StrayText(const QString& wavPath, const wav::PcmLayout& layout) {
    return "Finished Encoding " + wavPath + ", but its last " + QString::number(layout.strayBytes) + " bytes (" +
           Duration(layout, layout.strayBytes) + ") were not read; the WAV file is kept.";
}

// A stop between chunks: how much went into the MP3.
QString StoppedText(const QString& wavPath, const wav::PcmLayout& layout, int64_t encoded) {
    return "Encoding stopped: " + Seconds(layout, encoded) + " of " + Seconds(layout, layout.dataBytes) +
           " seconds of " + wavPath + " were encoded; the WAV file is kept.";
}

// The header gives no size for the data: a take never finished, or one
// whose writer could not say its length.
QString UnsizedText(const QString& wavPath) {
    return "Finished Encoding " + wavPath + ", but its header gives no length (a take never finished); the WAV file "
           "is kept.";
}

// Bytes the header says are the padding below a sample were not zero: the
// samples are not where the header puts them.
QString MisplacedText(const QString& wavPath, const wav::PcmLayout& layout) {
    return QString("Encoding Cancelled: %1 does not hold %2-bit samples at the top of %3 bytes as its header says; "
                   "it is kept.")
        .arg(wavPath)
        .arg(layout.bitsPerSample)
        .arg(ContainerBytes(layout));
}

// The MP3's frames hold a shorter sound than the samples handed to the
// library.
QString ShortMp3Text(const QString& wavPath, double mp3Seconds, double seconds) {
    return QString("Encoding failed: the MP3 of %1 holds %2 of its %3 seconds of sound; the WAV file is kept.")
        .arg(wavPath)
        .arg(mp3Seconds, 0, 'f', 1)
        .arg(seconds, 0, 'f', 1);
}

// The seconds of sound an MP3's frames hold by their headers.
std::optional<double> SecondsOf(const audio::ByteSource& read, int64_t size) {
    const std::optional<audio::MpegFrameScan> scan = audio::ScanMpegFrames(read, size);
    if (!scan || scan->sampleRate <= 0) return std::nullopt;
    return static_cast<double>(scan->Samples()) / scan->sampleRate;
}

// The MP3's name came to lead to the WAV while it was encoded (the WAV
// moved onto the file it names): renaming the MP3 there would destroy the
// source.
QString TargetBecameSourceText(const QString& mp3Path) {
    return "Encoding Cancelled: " + mp3Path + " now leads to the WAV file itself; the MP3 was dropped, the WAV "
           "file kept.";
}

std::optional<wav::PcmLayout> ReadLayout(SourceFile& source) {
    struct stat st {};
    if (::fstat(source.Io().Handle(), &st) != 0) return std::nullopt;
    return wav::ReadWaveLayout([&source](int64_t offset, int count) { return source.ReadAt(offset, count); },
                               st.st_size);
}

// What the encoder makes of the open WAV: its layout, or why not.
WavSource Encodable(SourceFile& source) {
    const std::optional<wav::PcmLayout> layout = ReadLayout(source);
    if (!layout) return {std::nullopt, EncodeEnd::NotWave, kNotWaveText};
    if (const std::optional<QString> why = FormatRefusal(*layout))
        return {std::nullopt, EncodeEnd::FormatNotSupported, *why};
    if (!lame::SampleRateSupported(layout->sampleRate))
        return {std::nullopt, EncodeEnd::RateNotSupported, RateNotSupportedText(layout->sampleRate)};
    return {layout, EncodeEnd::Finished, QString()};
}

}  // namespace

QString TargetIsSourceText(const QString& mp3Path) {
    return "Encoding Cancelled: " + mp3Path + " is the WAV file itself (a link or another name for it); the WAV "
           "file is kept.";
}

std::optional<QString> FormatRefusal(const wav::PcmLayout& layout) {
    // The first thing the encoder cannot take, in words short enough for the
    // status line's two lines. The compressed formats other programs write
    // into WAVE files are named in words; a code of no common kind is given
    // as its number.
    static const struct {
        int format;
        const char* words;
    } kNamed[] = {
        {0x0002, "Microsoft ADPCM samples"},
        {0x0006, "A-law samples"},
        {0x0007, "mu-law samples"},
        {0x0011, "IMA ADPCM samples"},
        {0x0031, "GSM 6.10 samples"},
        {0x0050, "MPEG audio"},
        {0x0055, "MPEG Layer 3 (MP3) audio"},
    };
    const QString onlyPcm = QStringLiteral(": the MP3 encoder takes PCM samples only.");
    const int bits = layout.bitsPerSample;
    if (layout.format == wav::kFormatFloat)
        return QString("The Source file holds %1-bit floating-point samples").arg(bits) + onlyPcm;
    for (const auto& named : kNamed)
        if (layout.format == named.format) return QString("The Source file holds ") + named.words + onlyPcm;
    if (layout.format != wav::kFormatPcm)
        return QString("The Source file holds samples of format %1").arg(layout.format) + onlyPcm;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return QString("The Source file holds %1-bit samples: the MP3 encoder takes 8, 16, 24 or 32 bits.").arg(bits);
    if (layout.channels != 1 && layout.channels != 2)
        return QString("The Source file holds %1 channels: the MP3 encoder takes one or two.").arg(layout.channels);
    // The block align says where each sample is. A sample in a wider
    // container (24 bits in 4 bytes) is a known layout, the sample at its
    // top; anything else the header's own fields deny, and reading it by one
    // of them would encode another sound.
    const int container = layout.blockAlign / layout.channels;
    const bool framesHold = layout.blockAlign == container * layout.channels && container >= bits / 8 &&
                            container <= 4 && (container == bits / 8 || bits >= 16);
    if (!framesHold)
        return QString("The Source file's header contradicts itself: %1 channel(s) of %2 bits in frames of %3 bytes.")
            .arg(layout.channels)
            .arg(bits)
            .arg(layout.blockAlign);
    if (layout.byteRate != int64_t{layout.sampleRate} * layout.blockAlign)
        return QString("The Source file's header contradicts itself: %1 bytes a second for frames of %2 bytes at %3 Hz.")
            .arg(layout.byteRate)
            .arg(layout.blockAlign)
            .arg(layout.sampleRate);
    return std::nullopt;
}

WavSource ReadEncodableWav(const QString& path) {
    SourceFile source;
    if (!source.Open(path)) {
        // A file that cannot be opened is no proof that it is no Wave file.
        if (errno == ENOENT) return {std::nullopt, EncodeEnd::SourceMissing, kSourceMissingText};
        return {std::nullopt, EncodeEnd::Refused, "Encoding failed: " + ReadFailure()};
    }
    return Encodable(source);
}

QString RateNotSupportedText(int rate) {
    return QString("The Source file's sample rate of %1 Hz is not supported: the MP3 encoder takes %2 Hz or more.")
        .arg(rate)
        .arg(lame::kLowestSampleRate);
}

QString EncodeProgressText(int64_t done, int64_t total) {
    const double pct = total > 0 ? static_cast<double>(done) * 100.0 / static_cast<double>(total) : 100.0;
    return QString::asprintf("%05.2f%%", pct);
}

EncodeOutcome EncodeWavFile(const EncodeRequest& request, EncodeIo& io) {
    if (!QFileInfo(request.wavPath).isFile()) return {EncodeEnd::SourceMissing, 0, kSourceMissingText};

    const std::optional<int32_t> preset = PresetOfQualityRow(request.qualityRow);
    if (!preset) {
        ui::MessageBox("You didn't select quality...", ui::kMbOkOnly, ui::kAppTitle);
        return {EncodeEnd::NoQuality, 0, QString()};
    }
    if (request.bitrateText.isEmpty()) ui::MessageBox("You didn't select Bitrate...", ui::kMbOkOnly, ui::kAppTitle);
    const uint32_t bitrate = request.bitrateText.trimmed().toUInt();

    // The WAV is opened once: its header, its samples and the decision
    // whether it may be deleted all concern this one file, whatever is
    // saved under its name meanwhile.
    auto wavFile = std::make_shared<SourceFile>();
    if (!wavFile->Open(request.wavPath)) {
        // Gone since it was looked at: as if it had never been there. A file
        // the system refuses says why, in the system's words.
        if (errno == ENOENT) return {EncodeEnd::SourceMissing, 0, kSourceMissingText};
        return {EncodeEnd::Refused, 0, "Encoding failed: " + ReadFailure()};
    }
    const WavSource source = Encodable(*wavFile);
    if (!source.layout) return {source.refusal, 0, source.why};
    const wav::PcmLayout layout = *source.layout;
    const lame::BE_CONFIG config = MakeEncoderConfig(layout.sampleRate, layout.channels, bitrate, *preset);

    Run run(io.stream, wavFile, request.mp3Path);
    uint32_t chunkSamples = 0, outSize = 0;
    if (const uint32_t code = io.stream.init(&config, &chunkSamples, &outSize, &run.stream))
        return {EncodeEnd::Refused, code, QString()};
    run.streamOpen = true;

    // Whatever link or path leads there, the MP3 never takes the place of
    // the file it is made from.
    if (run.wav.IsFileAt(request.mp3Path)) {
        run.Discard();
        return {EncodeEnd::Refused, 0, TargetIsSourceText(request.mp3Path)};
    }
    if (!run.mp3.open()) return Failed(run, EncodeEnd::Refused, 0, WriteFailure(run));

    const int container = ContainerBytes(layout);
    const int padBytes = container - layout.bitsPerSample / 8;  // below each sample: zero
    const int64_t total = layout.dataBytes;
    std::vector<uint8_t> raw(static_cast<size_t>(chunkSamples) * static_cast<size_t>(container));
    std::vector<int16_t> pcm(chunkSamples);
    std::vector<uint8_t> out(outSize);
    // Whatever lies before the samples (the header and any metadata chunk,
    // however long) is stepped over, only read into the file's digest.
    run.source->DigestTo(layout.dataOffset);
    if (!run.wav.SeekTo(layout.dataOffset)) return Failed(run, EncodeEnd::Refused, 0, ReadFailure());

    bool stopped = false;
    bool cutShort = false;  // the data ended before its length
    int64_t done = 0;
    int64_t encoded = 0;  // bytes of the samples handed to the library
    QString shortBy;      // why it ended
    while (done < total) {
        const auto n = static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(raw.size()), total - done));
        const bool readOk = run.source->ReadNext(raw.data(), n) != 0;
        if (!readOk) shortBy = QString::fromLocal8Bit(std::strerror(errno));
        const uint32_t got = readOk ? run.wav.LastCount() : 0;
        done += n;
        const uint32_t samples = got / static_cast<uint32_t>(container);
        encoded += static_cast<int64_t>(samples) * container;
        for (uint32_t i = 0; i < samples; ++i) {
            // Little-endian: a sample's top 16 bits are its container's last
            // two bytes; the bytes below a narrower sample are padding.
            const uint8_t* sample = raw.data() + static_cast<size_t>(i) * static_cast<size_t>(container);
            for (int p = 0; p < padBytes; ++p)
                if (sample[p] != 0)
                    return Failed(run, EncodeEnd::ChunkFailed, 0, MisplacedText(request.wavPath, layout), false);
            pcm[i] = container == 1 ? static_cast<int16_t>((sample[0] - 128) << 8)
                                    : static_cast<int16_t>(sample[container - 2] | (sample[container - 1] << 8));
        }
        uint32_t produced = 0;
        if (const uint32_t code = io.stream.encode(run.stream, samples, pcm.data(), out.data(), &produced))
            return Failed(run, EncodeEnd::ChunkFailed, code, LameErrorText(code));
        if (produced > 0 && !run.Write(out.data(), produced))
            return Failed(run, EncodeEnd::WriteFailed, 0, WriteFailure(run));
        if (io.showProgress) io.showProgress(EncodeProgressText(done, total));
        if (got < n) {  // the file was cut short meanwhile, or could not be read
            cutShort = true;
            break;
        }
        if (io.stopRequested && io.stopRequested()) {
            stopped = true;
            break;
        }
        if (io.pump) io.pump();
    }

    uint32_t produced = 0;
    io.stream.deinit(run.stream, out.data(), &produced);
    if (produced > 0 && !run.Write(out.data(), produced))
        return Failed(run, EncodeEnd::WriteFailed, 0, WriteFailure(run));
    run.CloseStream();
    // The MP3 must hold, frame by frame, as long a sound as was handed to
    // the library: its file is read back before it takes its name.
    const int64_t encodedFrames = encoded / std::max(1, layout.blockAlign);
    const double seconds = static_cast<double>(encodedFrames) / std::max(1, layout.sampleRate);
    if (encodedFrames > 0) {
        const double mp3Seconds = SecondsOf(
            [&run](int64_t offset, char* into, int64_t n) { return run.mp3.ReadBack(offset, into, n); },
            run.mp3.WrittenSize()).value_or(0.0);
        if (mp3Seconds < seconds)
            return Failed(run, EncodeEnd::WriteFailed, 0, ShortMp3Text(request.wavPath, mp3Seconds, seconds), false);
    }
    // The name the MP3 takes was resolved when the encoding began; the WAV
    // may have been moved onto that file since. Renaming over it now would
    // leave only the lossy copy of its sound.
    if (run.wav.IsFileAt(run.mp3.FinalPath())) {
        run.Discard();
        return {EncodeEnd::Refused, 0, TargetBecameSourceText(request.mp3Path)};
    }
    if (!run.mp3.Commit()) return Failed(run, EncodeEnd::WriteFailed, 0, WriteFailure(run));
    EncodeOutcome outcome{EncodeEnd::Finished, 0, "Finished Encoding " + request.wavPath};
    // Finished means every byte of the file was read: the data's whole
    // samples went into the MP3 (a part of one after them is no sound) and
    // the rest are metadata chunks the reader walked, into the digest that
    // the deletion reads the file again against. Anything less is said as
    // it is, and the source stays.
    if (cutShort) {
        outcome.end = EncodeEnd::Incomplete;
        outcome.status = IncompleteText(request.wavPath, layout, encoded, shortBy);
    } else if (stopped) {
        outcome.end = EncodeEnd::Stopped;
        outcome.status = StoppedText(request.wavPath, layout, encoded);
    } else if (layout.strayBytes > 0) {
        outcome.end = EncodeEnd::StrayBytes;
        outcome.status = StrayText(request.wavPath, layout);
    } else if (!layout.sizeGiven) {
        outcome.end = EncodeEnd::Unsized;
        outcome.status = UnsizedText(request.wavPath);
    } else {
        run.source->DigestTo(run.source->SizeOpened());
    }
    outcome.layout = layout;
    outcome.encodedFrames = encodedFrames;
    outcome.mp3File = run.mp3.FinalPath();
    outcome.source = run.source;
    return outcome;
}

std::optional<double> Mp3Seconds(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<double> seconds;
    if (::fstat(fd, &st) == 0) {
        seconds = SecondsOf(
            [fd](int64_t offset, char* into, int64_t n) {
                return static_cast<int64_t>(::pread(fd, into, static_cast<size_t>(n), static_cast<off_t>(offset)));
            },
            st.st_size);
    }
    ::close(fd);
    return seconds;
}

SourceDeletion DeleteEncodedSource(const EncodeOutcome& outcome, const std::function<bool()>& between) {
    if (!outcome.SourceMayGo() || !outcome.source) return {};
    const QString finished = "Finished Encoding " + outcome.source->Path();
    // The MP3 is the only copy of the sound once the WAV is gone: it must
    // still hold it.
    const double seconds = static_cast<double>(outcome.encodedFrames) / std::max(1, outcome.layout.sampleRate);
    if (outcome.encodedFrames > 0 && Mp3Seconds(outcome.mp3File).value_or(0.0) < seconds)
        return {false, finished + ", but " + outcome.mp3File + " no longer holds its sound; the WAV file is kept."};
    const SourceFile::Deletion deletion = outcome.source->DeleteIfUnchanged(between);
    if (deletion.deleted) return {true, QString()};
    const QString reason = QString::fromLocal8Bit(std::strerror(deletion.state.error));
    switch (deletion.state.change) {
    // The status line holds two short lines: the texts say only what kept
    // the file.
    case SourceFile::Change::Gone:
        return {false, finished + ", but the WAV file was moved away meanwhile; nothing was deleted."};
    case SourceFile::Change::Unreadable:
        return {false, finished + ", but the WAV file could not be checked (" + reason + "); it is kept."};
    case SourceFile::Change::Link:
        return {false, deletion.state.linkAtOpen
                           ? finished + ", but its name is a symbolic link; neither it nor its file was deleted."
                           : finished + ", but a symbolic link took its name meanwhile; nothing was deleted."};
    case SourceFile::Change::Replaced:
        return {false, finished + ", but another file took its name meanwhile; that file is kept."};
    case SourceFile::Change::Grew:
        return {false, finished + ", but it grew by " + QString::number(deletion.state.grewBy) + " bytes (" +
                           Duration(outcome.layout, deletion.state.grewBy) +
                           ") that were not read; the WAV file is kept."};
    case SourceFile::Change::Rewritten:
        return {false, finished + ", but it was written to meanwhile; the WAV file is kept."};
    case SourceFile::Change::NotChecked:
        return {false, finished + ", but its check before the delete was stopped; the WAV file is kept."};
    case SourceFile::Change::None:
        break;
    }
    return {false, finished + ", but the WAV file could not be deleted: " +
                       QString::fromLocal8Bit(std::strerror(deletion.error))};
}

}  // namespace zl::recorder
