// The settings store with a hostile file: a million junk keys, one value of
// 200 MB, or 20,000 sections. Start-up reads the file once and looks settings
// up in memory; exit writes it once when a value changed, and not at all when
// none did. Each should stay within a second of the same with an empty file,
// so the program starts and ends promptly whatever the file holds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/files/settings_store.h"

namespace {

using namespace zl;

// Writes the store's file with `junkKeys` keys, one value of `bigValueMb`,
// and `sections` more sections of one key each.
QString makeStore(QTemporaryDir& dir, int junkKeys, int bigValueMb, int sections) {
    setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    settings::ReloadStore();
    const QString path = settings::StoreFilePath();
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[Settings]\nform1%20left=100\n");
    QByteArray lines;
    for (int i = 0; i < junkKeys; ++i) lines += "junk" + QByteArray::number(i) + "=x" + QByteArray::number(i) + '\n';
    f.write(lines);
    if (bigValueMb > 0) f.write("big=" + QByteArray(qsizetype(bigValueMb) << 20, 'a') + '\n');
    QByteArray more;
    for (int i = 0; i < sections; ++i) more += "\n[junk" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + '\n';
    f.write(more);
    f.close();
    settings::ReloadStore();  // the next use reads the file just made
    return path;
}

// What a start does: the file read, and some 40 look-ups.
void BM_Start(benchmark::State& state) {
    QTemporaryDir dir;
    makeStore(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        state.PauseTiming();
        settings::ReloadStore();  // taking the last store apart is no part of a start
        state.ResumeTiming();
        for (int i = 0; i < 40; ++i) benchmark::DoNotOptimize(settings::GetSetting("form1 left", "0"));
    }
    settings::ReloadStore();
}
// Arguments: junk keys, megabytes of one value, sections.
void Shapes(benchmark::internal::Benchmark* b) {
    b->Args({0, 0, 0})->Args({1000000, 0, 0})->Args({0, 200, 0})->Args({0, 0, 20000});
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_Start)->Apply(Shapes);

// What an exit does: the window's place saved, and the file written once.
void BM_Exit(benchmark::State& state) {
    QTemporaryDir dir;
    makeStore(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    settings::GetSetting("form1 left");
    int exits = 0;
    for (auto _ : state) {
        ++exits;  // new values each time, so every exit writes
        for (const char* key : {"form1 left", "form1 top", "form1 Width", "form1 Height", "Percussion"})
            settings::SaveSetting(key, QString::number(exits));
        settings::FlushStore();
        state.PauseTiming();
        QFile written(settings::StoreFilePath());
        written.open(QIODevice::ReadOnly);
        if (!written.readAll().contains("Percussion=" + QByteArray::number(exits))) state.SkipWithError("not written");
        state.ResumeTiming();
    }
    settings::ReloadStore();
}
BENCHMARK(BM_Exit)->Apply(Shapes);

// An exit after a run that changed nothing: the same values saved again, and
// no write at all.
void BM_ExitUnchanged(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path =
        makeStore(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    settings::GetSetting("form1 left");
    const QDateTime written = QFileInfo(path).lastModified();
    for (auto _ : state) {
        settings::SaveSetting("form1 left", "100");
        settings::FlushStore();
    }
    if (QFileInfo(path).lastModified() != written) state.SkipWithError("written without a change");
    settings::ReloadStore();
}
BENCHMARK(BM_ExitUnchanged)->Apply(Shapes);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
