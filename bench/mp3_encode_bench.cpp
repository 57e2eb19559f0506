// Encoding a 3-minute 44.1 kHz 16-bit stereo WAV to a 128 kbit/s MP3: our
// encoder (the recorder's chunk loop, progress text and pump included)
// against the `lame` command line (--cbr -b 128) on the same file, in one
// run. Goals: at most the command line's time, and at least 20 times real
// time. The command line's case is skipped where it is not installed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <random>

#include "core/recorder/mp3_encode.h"
#include "platform/media/wav_header.h"

namespace {

constexpr double kSeconds = 180.0;
constexpr int kRate = 44100;

// Chords with a little noise: enough detail that the encoder does real work.
QString MusicWav(const QTemporaryDir& dir) {
    const QString path = dir.filePath("music.wav");
    const auto frames = static_cast<int64_t>(kSeconds * kRate);
    QByteArray data(static_cast<int>(frames * 4), '\0');
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-0.02, 0.02);
    const double tones[] = {220.0, 277.18, 329.63, 440.0};
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double l = 0, r = 0;
        for (int k = 0; k < 4; ++k) {
            const double v = 0.12 * std::sin(2 * M_PI * tones[k] * (1 + 0.5 * std::floor(t / 2.0 + k) / 8) * t);
            (k % 2 ? r : l) += v;
            (k % 2 ? l : r) += 0.5 * v;
        }
        const auto put = [&](int64_t at, double v) {
            const auto s = static_cast<int16_t>(std::lrint(std::clamp(v, -1.0, 1.0) * 32767));
            data[static_cast<qsizetype>(at)] = static_cast<char>(s & 0xFF);
            data[static_cast<qsizetype>(at + 1)] = static_cast<char>((s >> 8) & 0xFF);
        };
        put(i * 4, l + noise(rng));
        put(i * 4 + 2, r + noise(rng));
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(zl::wav::PcmHeader(kRate, 2, 16, static_cast<uint64_t>(data.size())));
    f.write(data);
    return path;
}

struct Fixture {
    QTemporaryDir dir;
    QString wav = MusicWav(dir);
};

Fixture& Files() {
    static Fixture f;
    return f;
}

void BM_OurEncoder(benchmark::State& state) {
    zl::recorder::EncodeRequest req{Files().wav, Files().dir.filePath("ours.mp3"), 9, "128"};
    zl::recorder::EncodeIo io;
    QString last;
    io.showProgress = [&](const QString& t) { last = t; };
    io.pump = [] { QCoreApplication::processEvents(); };
    io.stopRequested = [] { return false; };
    for (auto _ : state) {
        const auto out = zl::recorder::EncodeWavFile(req, io);
        if (!out.WroteThrough()) state.SkipWithError("the encoding did not finish");
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LameCommandLine(benchmark::State& state) {
    if (QStandardPaths::findExecutable("lame").isEmpty()) {
        state.SkipWithError("lame is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start("lame", {"--silent", "--cbr", "-b", "128", Files().wav, Files().dir.filePath("lame.mp3")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) state.SkipWithError("lame failed");
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_OurEncoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LameCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Files();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
