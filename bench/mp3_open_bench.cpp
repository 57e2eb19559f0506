// Opening an MP3 on the media player's device as the Recording toolbar
// does before a play (open, frame rate, length in frames, close), for files
// of 20 and 60 minutes at 128 kbit/s written the way the recorder's encoder
// writes them (plain frames, no header frame). All of it runs on the
// user-interface thread. Goal: a 60-minute file answers within 100 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <vector>

#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mpeg_video_device.h"
#include "core/recorder/multimedia_commands.h"
#include "platform/audio/audio_bus.h"
#include "platform/media/lame_stream.h"

namespace {

constexpr int kRate = 44100;
constexpr int kPieceSeconds = 10;

// Ten seconds of chords at 128 kbit/s joint stereo.
QByteArray EncodedPiece() {
    zl::lame::BE_CONFIG c{};
    c.dwConfig = zl::lame::BE_CONFIG_LAME;
    c.dwStructVersion = 1;
    c.dwStructSize = sizeof c;
    c.dwSampleRate = kRate;
    c.nMode = zl::lame::BE_MP3_MODE_JSTEREO;
    c.dwBitrate = 128;
    c.dwMpegVersion = 1;
    c.nVbrMethod = -1;
    uint32_t chunk = 0, bufferSize = 0;
    zl::lame::HBE_STREAM stream = 0;
    zl::lame::beInitStream(&c, &chunk, &bufferSize, &stream);
    std::vector<int16_t> pcm(chunk);
    std::vector<uint8_t> out(bufferSize);
    QByteArray mp3;
    const int64_t total = int64_t(kRate) * kPieceSeconds * 2;
    for (int64_t done = 0; done < total;) {
        const auto n = uint32_t(std::min<int64_t>(chunk, total - done));
        for (uint32_t i = 0; i < n; ++i) {
            const double t = double((done + i) / 2) / kRate;
            pcm[i] = int16_t(6000 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.18 * t) +
                                     std::sin(2 * M_PI * 329.63 * t)));
        }
        uint32_t made = 0;
        zl::lame::beEncodeChunk(stream, n, pcm.data(), out.data(), &made);
        mp3.append(reinterpret_cast<const char*>(out.data()), made);
        done += n;
    }
    uint32_t made = 0;
    zl::lame::beDeinitStream(stream, out.data(), &made);
    mp3.append(reinterpret_cast<const char*>(out.data()), made);
    zl::lame::beCloseStream(stream);
    return mp3;
}

// A file of `minutes`, the piece over and over, made once per length.
QString Mp3OfMinutes(int minutes) {
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (made.count(minutes)) return made[minutes];
    static const QByteArray piece = EncodedPiece();
    const QString path = dir.filePath(QString("%1min.mp3").arg(minutes));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < minutes * 60 / kPieceSeconds; ++i) f.write(piece);
    return made[minutes] = path;
}

void BM_OpenMp3(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    const QString path = Mp3OfMinutes(minutes);
    int64_t length = 0;
    for (auto _ : state) {
        zl::mci::MciOpenDevice(0, "bench", path, "MPEGVideo");
        benchmark::DoNotOptimize(zl::mci::MciFrameRate("bench"));
        length = zl::mci::MciLengthFrames("bench");
        zl::mci::MciCloseDevice("bench");
    }
    state.counters["length_s"] = double(length) / 1000.0;
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_OpenMp3)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zl::audio::ForceSilentOutputForTesting(true);
    zl::mci::RegisterMpegVideoDevice(zl::mci::TheInterpreter());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zl::audio::ShutdownAudio();
    return 0;
}
