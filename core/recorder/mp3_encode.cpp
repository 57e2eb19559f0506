#include "core/recorder/mp3_encode.h"

#include "core/base/message_box.h"
#include "core/recorder/file_io.h"
#include "core/recorder/lame_error_text.h"
#include "core/recorder/mp3_settings.h"
#include "core/recorder/wav_format_rows.h"
#include "platform/wav_header.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace zl::recorder {
namespace {

// Enough to reach the data chunk of any ordinary WAVE file.
constexpr qint64 kHeaderProbeBytes = 4096;

wav::PcmLayout LayoutOf(const QString& wavPath, const QString& formatRowText) {
    const qint64 size = QFileInfo(wavPath).size();
    QFile f(wavPath);
    QByteArray head;
    if (f.open(QIODevice::ReadOnly)) head = f.read(kHeaderProbeBytes);
    if (const auto layout = wav::ReadPcmLayout(head, size)) return *layout;
    const WavFormatRow row = WavFormatOfRow(formatRowText);
    wav::PcmLayout layout;
    layout.sampleRate = row.samplesPerSec;
    layout.channels = row.channels;
    layout.bitsPerSample = row.bitsPerSample == 8 ? 8 : 16;
    layout.dataOffset = wav::kPlainHeaderBytes;
    layout.dataBytes = std::max<qint64>(0, size - wav::kPlainHeaderBytes);
    return layout;
}

// The open stream and files of one run; whatever is left open is closed
// when the run ends, on every path.
struct Run {
    const Mp3StreamApi& api;
    lame::HBE_STREAM stream = 0;
    bool streamOpen = false;
    FileIo wav, mp3;

    explicit Run(const Mp3StreamApi& a) : api(a) {}
    ~Run() { CloseStream(); }
    void CloseStream() {
        if (streamOpen) api.close(stream);
        streamOpen = false;
    }
    // Closes everything and removes the MP3 begun.
    void Discard() {
        CloseStream();
        wav.CloseFile();
        const QString name = mp3.FileName();
        if (mp3.CloseFile()) QFile::remove(name);
    }
};

EncodeOutcome Failed(Run& run, EncodeEnd end, uint32_t code, const QString& why) {
    run.Discard();
    return {end, code, "Encoding failed: " + why};
}

}  // namespace

QString EncodeProgressText(int64_t done, int64_t total) {
    const double pct = total > 0 ? static_cast<double>(done) * 100.0 / static_cast<double>(total) : 100.0;
    return QString::asprintf("%05.2f%%", pct);
}

EncodeOutcome EncodeWavFile(const EncodeRequest& request, EncodeIo& io) {
    if (!QFileInfo(request.wavPath).isFile()) return {EncodeEnd::SourceMissing, 0, "Source File not found..."};

    const std::optional<int32_t> preset = PresetOfQualityRow(request.qualityRow);
    if (!preset) {
        ui::MessageBox("You didn't select quality...", ui::kMbOkOnly, ui::kAppTitle);
        return {EncodeEnd::NoQuality, 0, QString()};
    }
    if (request.bitrateText.isEmpty()) ui::MessageBox("You didn't select Bitrate...", ui::kMbOkOnly, ui::kAppTitle);
    const uint32_t bitrate = request.bitrateText.trimmed().toUInt();

    const wav::PcmLayout layout = LayoutOf(request.wavPath, request.formatRowText);
    const lame::BE_CONFIG config = MakeEncoderConfig(layout.sampleRate, layout.channels, bitrate, *preset);

    Run run(io.stream);
    uint32_t chunkSamples = 0, outSize = 0;
    if (const uint32_t code = io.stream.init(&config, &chunkSamples, &outSize, &run.stream))
        return {EncodeEnd::Refused, code, QString()};
    run.streamOpen = true;

    // A replacement the user confirmed: the old file goes first, so no tail
    // of it survives behind a shorter new one.
    if (QFileInfo::exists(request.mp3Path) && !QFile::remove(request.mp3Path))
        return {EncodeEnd::Refused, 0, QString()};
    if (!run.wav.OpenFile(request.wavPath) || !run.mp3.OpenFile(request.mp3Path)) {
        run.Discard();
        return {EncodeEnd::Refused, 0, QString()};
    }

    const int bytesPerSample = layout.bitsPerSample / 8;
    const int64_t total = layout.dataBytes;
    std::vector<uint8_t> raw(static_cast<size_t>(chunkSamples) * static_cast<size_t>(bytesPerSample));
    std::vector<int16_t> pcm(chunkSamples);
    std::vector<uint8_t> out(outSize);
    std::vector<uint8_t> header(static_cast<size_t>(layout.dataOffset));
    run.wav.ReadBytes(header.data(), static_cast<uint32_t>(header.size()));

    bool stopped = false;
    int64_t done = 0;
    while (done < total) {
        const auto n = static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(raw.size()), total - done));
        run.wav.ReadBytes(raw.data(), n);
        const uint32_t got = run.wav.LastCount();
        done += n;
        const uint32_t samples = got / static_cast<uint32_t>(bytesPerSample);
        for (uint32_t i = 0; i < samples; ++i)
            pcm[i] = bytesPerSample == 1 ? static_cast<int16_t>((raw[i] - 128) << 8)
                                         : static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        uint32_t produced = 0;
        if (const uint32_t code = io.stream.encode(run.stream, samples, pcm.data(), out.data(), &produced))
            return Failed(run, EncodeEnd::ChunkFailed, code, LameErrorText(code));
        if (produced > 0 && !run.mp3.WriteBytes(out.data(), produced))
            return Failed(run, EncodeEnd::WriteFailed, 0, "the MP3 file could not be written");
        if (io.showProgress) io.showProgress(EncodeProgressText(done, total));
        if (got < n) {  // the file was cut short meanwhile: not through
            stopped = true;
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
    if (produced > 0 && !run.mp3.WriteBytes(out.data(), produced))
        return Failed(run, EncodeEnd::WriteFailed, 0, "the MP3 file could not be written");
    run.wav.CloseFile();
    run.mp3.CloseFile();
    run.CloseStream();
    return {stopped ? EncodeEnd::Stopped : EncodeEnd::Finished, 0, "Finished Encoding " + request.wavPath};
}

}  // namespace zl::recorder
