// The open command on the largest score: 32,766 columns with notes in every
// column of all 13 tracks. From the dialog's answer to the grids drawn on the
// window it should take 100 ms or less, so the window never seems to freeze.
//
//   BM_OpenCommandFullScore   command-bar button 2 with the dialog answered
//                             at once, then the window's pending repaint
//   BM_OpenPoliFileFullScore  the reader and the window's finish alone
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/support/bench_app.h"
#include "bench/support/full_score.h"
#include "core/playback/score_file.h"
#include "core/playback/score_file_io.h"
#include "core/score/command_bar_tables.h"
#include "core/score/shared_state.h"
#include "platform/files/settings_store.h"
#include "windows/main/form1.h"
#include "windows/shell/file_dialog.h"

namespace {

using namespace zl;

// The main window at a usual size, holding a song of the largest length.
struct OpenScene {
    QTemporaryDir dir;
    QString path;

    OpenScene() {
        settings::SaveSetting("NumNotes", QString::number(kMaxSongLength));
        settings::SaveSetting("Form3", "False");
        path = dir.filePath("full.sng");
        if (scorefile::ReplaceFile(path, bench::FullScoreFile())) path.clear();
        Form1& w = form1();
        w.MovePx(0, 0, 1280, 800);
        QApplication::processEvents();
    }
};

OpenScene& Scene() {
    static OpenScene scene;
    return scene;
}

// Each round starts from a view scrolled away from column 0.
void ScrollAway(Form1& w) {
    w.HScroll1->SetValue(w.HScroll1->Min() + 5000);
    QApplication::processEvents();
}

void BM_OpenCommandFullScore(benchmark::State& state) {
    OpenScene& scene = Scene();
    if (scene.path.isEmpty()) state.SkipWithError("the score file could not be written");
    Form1& w = form1();
    for (auto _ : state) {
        state.PauseTiming();
        ScrollAway(w);
        ScopedFileDialogScript script;
        script.answer(scene.path);
        state.ResumeTiming();
        w.Cmd2_Click(commandbar::kOpen);
        QApplication::processEvents();  // the repaint of the drawn grids
    }
    state.counters["columns"] = Shared().Score.SongLength + 1;
}
BENCHMARK(BM_OpenCommandFullScore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPoliFileFullScore(benchmark::State& state) {
    OpenScene& scene = Scene();
    if (scene.path.isEmpty()) state.SkipWithError("the score file could not be written");
    Form1& w = form1();
    for (auto _ : state) w.OpenPoliFile(scene.path);
}
BENCHMARK(BM_OpenPoliFileFullScore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zl::bench::RunInApp(argc, argv); }
