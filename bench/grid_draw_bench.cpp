// Redraw speed of the melodic grid: a 1600 x 1024 view of a score with about
// 5,200 notes over 13 tracks must repaint in at most 1 ms (median), and the
// play marker's strip restore and save in at most 0.05 ms.
//
//   BM_PaintNoteGrid             the painter alone, view unchanged
//   BM_PaintNoteGridDense        the worst case: a one-column note with a
//                                chord mark in every column of every track
//   BM_PaintNoteGridScrolling    the view moves a column each time (the kept
//                                background is repainted when the measure
//                                lines move)
//   BM_DrawNoteArray             the main window's whole redraw, as the
//                                handlers call it
//   BM_PlayMarkerStrip           PutColumn then GetColumn on the main window
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "bench/support/bench_app.h"
#include "windows/main/grid_render.h"
#include "platform/ui/form_registry.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"

namespace {

using namespace zl;

constexpr int kWidth = 1600;
constexpr int kHeight = 1024;
constexpr int kLineHeight = 8;
constexpr int kNotesPerTrack = 400;  // 13 tracks: 5,200 notes

// Notes of one to three columns with gaps, on rows the view shows.
void FillScore(ScoreModel& m, int firstRow, int rows) {
    std::mt19937 random(7);
    for (int t = 0; t < kTrackCount; ++t) {
        int c = t % 3;
        for (int n = 0; n < kNotesPerTrack && c < m.SongLength - 4; ++n) {
            const int length = 1 + static_cast<int>(random() % 3);
            const int row = firstRow + static_cast<int>(random() % static_cast<unsigned>(rows));
            m.NoteArray.set(t, c, row);
            for (int k = 1; k < length; ++k) m.NoteArray.set(t, c + k, row + 1000);
            if (n % 7 == 0) m.ChordArray.set(t + 1, c, 1);
            c += length + static_cast<int>(random() % 2);
        }
    }
}

struct Scene {
    ScoreModel model;
    grid::NoteGridScene scene;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    Scene() {
        model.SongLength = 1200;
        AllocateScore(model);
        const int visibleRows = kHeight / kLineHeight;
        FillScore(model, 0, 127);
        scene.notes = &model.NoteArray;
        scene.chords = &model.ChordArray;
        scene.firstColumn = 0;
        scene.lastColumn = kWidth / 12;
        scene.firstRow = 0;
        scene.lineHeight = kLineHeight;
        scene.visibleRows = visibleRows;
        scene.sharpGuides = true;
        for (int r = 0; r <= visibleRows; ++r) scene.sharpRows.push_back((r % 12 == 1 || r % 12 == 3) ? 1 : 0);
        scene.staffShown = true;
        scene.staffY = {300, 316, 332, 348, 364};
        for (int t = 0; t < 8; ++t) scene.tracks.push_back({t, t == 0 ? qRgb(200, 0, 0) : qRgb(192, 192, 255)});
        scene.selection = grid::SelectionTintSpan(20, 40, 0, scene.lastColumn, kWidth);
        scene.position = grid::PositionTintSpan(20, 0, scene.lastColumn);
    }
};

void BM_PaintNoteGrid(benchmark::State& state) {
    Scene s;
    grid::NoteGridPainter painter;
    for (auto _ : state) {
        painter.Paint(s.image, s.scene);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    int visible = 0;
    for (int t = 0; t < 8; ++t)
        visible += static_cast<int>(grid::NoteRuns(s.model.NoteArray, t, 0, s.scene.lastColumn).size());
    state.counters["visible_notes"] = visible;
}
BENCHMARK(BM_PaintNoteGrid)->Unit(benchmark::kMicrosecond);

void BM_PaintNoteGridDense(benchmark::State& state) {
    Scene s;
    ClearNoteArrays(s.model);
    std::mt19937 random(3);
    for (int t = 0; t < kTrackCount; ++t)
        for (int c = 0; c <= s.scene.lastColumn; ++c) {
            s.model.NoteArray.set(t, c, static_cast<int>(random() % 128));
            s.model.ChordArray.set(t + 1, c, 1);
        }
    grid::NoteGridPainter painter;
    for (auto _ : state) {
        painter.Paint(s.image, s.scene);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    state.counters["visible_notes"] = 8 * (s.scene.lastColumn + 1);
}
BENCHMARK(BM_PaintNoteGridDense)->Unit(benchmark::kMicrosecond);

void BM_PaintNoteGridScrolling(benchmark::State& state) {
    Scene s;
    grid::NoteGridPainter painter;
    int first = 0;
    for (auto _ : state) {
        s.scene.firstColumn = first;
        s.scene.lastColumn = first + kWidth / 12;
        painter.Paint(s.image, s.scene);
        benchmark::DoNotOptimize(s.image.constBits());
        first = (first + 1) % 800;
    }
}
BENCHMARK(BM_PaintNoteGridScrolling)->Unit(benchmark::kMicrosecond);

// The main window with a grid of the benchmark's size.
Form1& PreparedWindow() {
    Form1& w = form1();
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    m.InResize = -1;
    for (ui::PictureBox* box : {w.MusicBox, w.SwapScreen, w.BlueBox, w.RedBox}) box->Move(31, 20, kWidth, kHeight);
    m.InResize = 0;
    ClearNoteArrays(s.Score);
    FillScore(s.Score, 0, 127);
    for (int t = 0; t < kTrackCount; ++t) {
        s.Score.TrackUsed.set(t, -1);
        s.Score.TrackDrawn.set(t, -1);
    }
    s.Run.LineHeight = kLineHeight;
    m.VisibleColumns = kWidth / 12;
    m.VisibleRows = kHeight / kLineHeight;
    m.FirstVisibleColumn = 0;
    m.LastVisibleColumn = m.VisibleColumns;
    m.FirstVisibleRow = 0;
    s.Run.SelectionStart = 20;
    s.Run.SelectionEnd = 40;
    m.InsertPosition = 20;
    return w;
}

void BM_DrawNoteArray(benchmark::State& state) {
    Form1& w = PreparedWindow();
    for (auto _ : state) w.DrawNoteArray();
    state.counters["width"] = w.MusicBox->ScaleWidth();
    state.counters["height"] = w.MusicBox->ScaleHeight();
}
BENCHMARK(BM_DrawNoteArray)->Unit(benchmark::kMicrosecond);

void BM_PlayMarkerStrip(benchmark::State& state) {
    Form1& w = PreparedWindow();
    w.DrawNoteArray();
    int16_t column = 0;
    w.GetColumn(column);
    for (auto _ : state) {
        w.PutColumn(column);
        column = static_cast<int16_t>((column + 1) % 100);
        w.GetColumn(column);
    }
}
BENCHMARK(BM_PlayMarkerStrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zl::bench::RunInApp(argc, argv); }
