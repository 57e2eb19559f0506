// Arguments and cell values nobody would enter by hand: the handlers and the
// drawing must skip what they cannot do and never touch memory outside the
// score or the pictures (the sanitizer build checks the second part).
#include <cmath>
#include <limits>

#include "grid_window_fixture.h"

namespace zl {
namespace {

using GridOddInput = testing::GridWindowTest;

// A score damaged in every way a file can damage it: held cells without an
// onset (also in column 0), values far past the note range, negative values
// other than -1, odd instruments, chord marks and effects.
void Damage(SharedState& s) {
    const int16_t odd[] = {32767, -32768, -2, 999, 1000, 1999, 5000, 128, 300};
    for (int t = 0; t < Grid::kRows; ++t) {
        for (int c = 0; c <= 60; ++c) {
            s.Score.NoteArray.set(t, c, odd[(t + c) % 9]);
            s.Score.InstrumentArray.set(t, c, odd[(t * 3 + c) % 9]);
            s.Score.ChordArray.set(t, c, odd[(t + 2 * c) % 9]);
            s.Score.VolumeArray.set(t, c, odd[(c + 4) % 9]);
            s.Score.PanArray.set(t, c, odd[(c + 5) % 9]);
        }
        s.Score.NoteArray.set(t, 0, 1050);
        s.Score.NoteArray.set(t, s.Score.SongLength, 1060);
        s.Score.TrackUsed.set(t, -1);
        s.Score.TrackDrawn.set(t, -1);
    }
}

TEST_F(GridOddInput, HandlersAndDrawingSurviveDamagedScoresAndWildArguments) {
    Form1& w = form1();
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    Damage(s);
    s.Run.ChordIntervals = {-100, 100, 30000};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float coordinates[] = {0, 5, 131, -1, -500, 1e6f, 1e30f, -1e30f, nan};
    const int buttons[] = {0, 1, 2, 3, 4};
    struct View {
        int firstColumn, firstRow, lineHeight, editMode, rightClick;
    };
    const View views[] = {
        {0, 42, 8, 0, 0},        {-40, -20, 1, 0, 2}, {static_cast<int>(s.Score.SongLength) - 3, 120, 40, 0, 0},
        {30000, 0, 8, 2, 0},     {5, 42, 8, 1, 2},    {0, 42, 8, 0, 2},
    };
    for (const View& v : views) {
        view(v.firstColumn, v.firstRow);
        s.Run.LineHeight = static_cast<int16_t>(v.lineHeight);
        m.EditMode = static_cast<int16_t>(v.editMode);
        s.Run.RightClickMode = static_cast<int16_t>(v.rightClick);
        s.Run.SelectionStart = static_cast<int16_t>(v.firstColumn - 3);
        s.Run.SelectionEnd = static_cast<int16_t>(v.firstColumn + 10000);
        m.InsertPosition = static_cast<int16_t>(v.firstColumn + 1);
        for (int b : buttons) {
            for (float x : coordinates) {
                for (float y : {0.0f, 40.0f, 1e7f, nan}) {
                    s.Run.CurrentTrack = 0;
                    w.MusicBox_MouseDown(b, 0, x, y);
                    w.MusicBox_MouseMove(b, 0, x, y);
                    w.MusicBox_MouseUp(b, 0, x, y);
                    w.Beatbox_MouseDown(b, 0, x, y);
                    w.Beatbox_MouseMove(b, 0, x, y);
                    w.Beatbox_MouseUp(b, 0, x, y);
                }
            }
        }
        for (int16_t n : {int16_t(-5), int16_t(0), int16_t(3000), int16_t(32767)}) {
            w.GetRow(n);
            w.PutRow(n);
            w.GetColumn(n);
            w.PutColumn(n);
            w.NoteNameOfRow(n);
        }
        w.DrawNoteArray();
        w.DrawBeatArray();
        w.DrawMeasureRuler();
    }
    m.EditMode = 0;
    s.Run.RightClickMode = 0;
    // The score keeps its columns, and the band stays over the grid.
    EXPECT_EQ(s.Score.NoteArray.columns(), s.Score.SongLength + 1);
    EXPECT_GE(w.Beatbox->Height(), 12);
    EXPECT_LE(w.Beatbox->Height(), w.MusicBox->Height());
}

}  // namespace
}  // namespace zl
