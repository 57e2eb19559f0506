// The note panel on the main window: the pitch ruler and the grid's staff
// lines and sharp bands in line with it, the strips' lines and chord marks,
// and the strips' handlers called with literal arguments, as the grids and
// the tutorial call them.
#include <QFontInfo>

#include "grid_window_fixture.h"
#include "windows/tools/form5.h"

namespace zl {
namespace {

using NotePanel = testing::GridWindowTest;

constexpr QRgb kCellLine = qRgb(237, 237, 237);
constexpr QRgb kMeasureLine = qRgb(68, 204, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

QRgb rulerPixel(int x, int y) { return form1().PicX->Surface().pixel(x, y); }
QRgb notePixel(int x, int y) { return form1().Pic2a->Surface().pixel(x, y); }
QRgb chordPixel(int x, int y) { return form1().Pic3->Surface().pixel(x, y); }
QRgb labelColour(const ui::Label* l) { return l->BackColor().rgb(); }

// Whether some pixel of the ruler in rows y0..y1 passes `test`: a label's
// glyphs begin at its top row.
template <typename Test>
bool RulerTextIn(int y0, int y1, Test test) {
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < form1().PicX->ScaleWidth(); ++x)
            if (test(rulerPixel(x, y))) return true;
    return false;
}
bool Dark(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }
bool Reddish(QRgb p) { return qRed(p) > qGreen(p) + 50 && qRed(p) > qBlue(p) + 50; }

TEST_F(NotePanel, RulerLabelsStaffLinesAndSharpBandsLineUpWithTheGrid) {
    Form1& w = form1();
    const MainWindowFields& m = Shared().Main;
    // The labels fit their band only in the narrow face the install step
    // puts on every machine; a wider fall-back spills over it.
    EXPECT_EQ(QFontInfo(w.PicX->Drawing().Font()).family(), "DejaVu Sans Condensed");
    w.DrawPitchRuler();
    w.DrawNoteArray();
    const int lh = Shared().Run.LineHeight;
    EXPECT_EQ(w.PicX->Top(), w.MusicBox->Top());
    EXPECT_EQ(w.PicX->Height(), w.MusicBox->Height() - 1);

    const int staffRows[] = {50, 53, 56, 60, 63};  // 6F 6D 5B 5G 5E
    for (int slot = 0; slot < 5; ++slot) {
        const int y = (staffRows[slot] - m.FirstVisibleRow) * lh;
        EXPECT_EQ(m.StaffRowY.get(slot), y + 5) << slot;
        // The white band from the label's top 8 pixels down, the black label
        // starting at its top.
        const int right = w.PicX->ScaleWidth() - 2;
        EXPECT_EQ(rulerPixel(right, y), qRgb(255, 255, 255)) << slot;
        EXPECT_EQ(rulerPixel(right, y + 8), qRgb(255, 255, 255)) << slot;
        EXPECT_EQ(rulerPixel(right, y + 9), qRgb(148, 222, 213)) << slot;
        EXPECT_TRUE(RulerTextIn(y, y + 2, Dark)) << slot;
        EXPECT_EQ(gridPixel(6, y + 5), qRgb(128, 128, 128)) << slot;                          // the staff line
        EXPECT_EQ(gridPixel(6, y + 6), qRgb(128, 128, 128)) << slot;
    }
    // Every other row of the view: a sharp row has a guide band on the grid,
    // a natural one none; both have a dark red label on the ruler's colour.
    const int visibleOnRuler = (w.PicX->ScaleHeight() - 1) / lh;
    for (int r = 0; r < std::min<int>(m.VisibleRows, visibleOnRuler); ++r) {
        const QString name = Shared().Score.NoteNames.get(m.FirstVisibleRow + r);
        const bool sharp = name.endsWith('#');
        EXPECT_EQ(Shared().Score.SharpRowFlags.get(r), sharp) << name.toStdString();
        EXPECT_EQ(gridPixel(6, r * lh + 5) == qRgb(248, 241, 231), sharp) << name.toStdString();
        if (name == "6F" || name == "6D" || name == "5B" || name == "5G" || name == "5E") continue;
        EXPECT_TRUE(RulerTextIn(r * lh, r * lh + 2, Reddish)) << name.toStdString();
        EXPECT_EQ(rulerPixel(w.PicX->ScaleWidth() - 2, r * lh + 1), qRgb(148, 222, 213)) << name.toStdString();
    }
}

TEST_F(NotePanel, ViewTrackAndRowHeightChangesRedrawThePanel) {
    Form1& w = form1();
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    // A view with no staff row: the slots keep the positions they had.
    w.DrawPitchRuler();
    const auto before = m.StaffRowY;
    view(0, 90);
    w.DrawPitchRuler();
    EXPECT_EQ(m.StaffRowY, before);

    // The vertical scroll bar moves the ruler and the grid together.
    w.VScroll1->SetValue(30 + m.HalfVisibleRows - 1);
    ASSERT_EQ(m.FirstVisibleRow, 30);
    const int y = (63 - m.FirstVisibleRow) * s.Run.LineHeight;
    EXPECT_EQ(m.StaffRowY.get(4), y + 5);
    EXPECT_EQ(gridPixel(6, y + 5), qRgb(128, 128, 128));

    // The horizontal one moves the strips' lines and marks.
    s.Score.ChordArray.set(1, 45, 2);
    w.HScroll1->SetValue(40 + m.HalfVisibleColumns);
    ASSERT_EQ(m.FirstVisibleColumn, 40);
    EXPECT_EQ(chordPixel(5 * 12 + 6, 5), labelColour(w.LblTrk));
    EXPECT_EQ(notePixel(0, 4), kMeasureLine);

    // Choosing another track shows that track's marks in its colour.
    s.Score.ChordArray.set(3, 46, 1);
    w.Label8_Click(2);
    EXPECT_EQ(chordPixel(5 * 12 + 6, 5), kBlack);
    EXPECT_EQ(chordPixel(6 * 12 + 6, 5), labelColour(w.Label8(2)));
    w.Label8_Click(0);

    // A row height typed on the Setup toolbar lays the window out again: the
    // larger font, and every staff row moved.
    form3().Text3->SetText("12");
    EXPECT_EQ(w.PicX->Drawing().FontSize(), 7);
    EXPECT_EQ(m.StaffRowY.get(0), (50 - m.FirstVisibleRow) * 12 + 5);
    EXPECT_EQ(gridPixel(6, m.StaffRowY.get(0)), qRgb(128, 128, 128));
    form3().Text3->SetText("8");
    EXPECT_EQ(w.PicX->Drawing().FontSize(), 6);
    EXPECT_EQ(m.StaffRowY.get(0), (50 - m.FirstVisibleRow) * 8 + 5);
}

TEST_F(NotePanel, StripsShowCellAndMeasureLinesAndTheTracksChordMarks) {
    Form1& w = form1();
    SharedState& s = Shared();
    view(2, 42);
    s.Score.ChordArray.set(1, 5, 3);   // view column 3
    s.Score.ChordArray.set(1, 6, 0);
    s.Score.ChordArray.set(1, 7, -1);
    s.Score.ChordArray.set(2, 8, 4);   // track 1's mark
    w.DrawNoteStrip();
    w.DrawChordStrip();
    EXPECT_EQ(w.Pic2a->Width(), w.Pic2->Width());
    EXPECT_EQ(notePixel(24, 4), kMeasureLine);  // absolute column 4
    EXPECT_EQ(notePixel(72, 4), kMeasureLine);
    EXPECT_EQ(notePixel(12, 4), kCellLine);
    EXPECT_EQ(notePixel(6, 4), kBlack);
    EXPECT_EQ(chordPixel(3 * 12 + 6, 5), labelColour(w.LblTrk));
    EXPECT_EQ(chordPixel(3 * 12, 5), kCellLine);  // the line stays uncovered
    for (int k : {4, 5, 6}) EXPECT_EQ(chordPixel(k * 12 + 6, 5), kBlack) << k;

    // The selector grid has the lines only.
    w.DrawSelectorGrid();
    EXPECT_EQ(chordPixel(3 * 12 + 6, 5), kBlack);
    EXPECT_EQ(chordPixel(24, 5), kMeasureLine);

    // A beat count of 0 draws cell lines only.
    s.Score.MeasureBeats = 0;
    w.DrawNoteStrip();
    w.DrawSelectorGrid();
    w.DrawChordStrip();
    EXPECT_EQ(notePixel(24, 4), kCellLine);
    EXPECT_EQ(chordPixel(24, 5), kCellLine);
}

TEST_F(NotePanel, LeftPressOnAnEmptyColumnShowsBlankAndResetsItsControllers) {
    Form1& w = form1();
    SharedState& s = Shared();
    view(40, 42);
    for (auto* g : {&s.Score.VolumeArray, &s.Score.ModulationArray, &s.Score.PanArray, &s.Score.ReverbArray,
                    &s.Score.ChorusArray})
        g->set(0, 43, 55);
    w.Pic2a_MouseDown(1, 0, 30, 4);  // x 24: column 42
    EXPECT_EQ(w.LblNote->Caption(), "43");
    EXPECT_EQ(form5().LblNote->Caption(), "43");
    EXPECT_EQ(w.LblNoteName->Caption(), " -");
    EXPECT_EQ(form5().LblNoteName->Caption(), " -");
    EXPECT_EQ(w.Label5->Caption(), "43-");
    EXPECT_EQ(w.LblInst->Caption(), "Blank Note");
    EXPECT_EQ(w.Label7->Caption(), "-");
    EXPECT_EQ(w.LblVol->Caption(), "55");
    EXPECT_EQ(w.LblTrk->Caption(), "1");
    EXPECT_EQ(s.Score.VolumeArray.get(0, 43), 55);  // the velocity stays
    EXPECT_EQ(s.Score.ModulationArray.get(0, 43), 0);
    EXPECT_EQ(s.Score.PanArray.get(0, 43), 64);
    EXPECT_EQ(s.Score.ReverbArray.get(0, 43), 0);
    EXPECT_EQ(s.Score.ChorusArray.get(0, 43), 0);
    EXPECT_EQ(w.L1a->Caption(), "0");
    EXPECT_EQ(w.L2a->Caption(), "0");
    EXPECT_EQ(notePixel(24 + 6, 4), labelColour(w.LblTrk));  // the highlighted cell
    EXPECT_EQ(notePixel(12 + 6, 4), kBlack);

    w.Pic2a_MouseUp(1, 0, 30, 4);
    EXPECT_EQ(w.LblNoteName->Caption(), "-");  // without the press's blank
    EXPECT_EQ(w.Label5->Caption(), "43-");
}

TEST_F(NotePanel, LeftPressOnAHeldCellShowsThatColumnsMarkAndInstrument) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 10, 14, 67, 0);  // 5C, Acoustic Grand Piano
    s.Score.InstrumentArray.set(0, 11, 40);
    s.Score.ChordArray.set(1, 11, 2);
    s.Score.ModulationArray.set(0, 12, 127);
    s.Score.PanArray.set(0, 12, 32);
    w.Pic2a_MouseDown(1, 0, 11 * 12 + 3, 4);
    EXPECT_EQ(w.LblNote->Caption(), "12");
    EXPECT_EQ(w.LblNoteName->Caption(), "C");
    EXPECT_EQ(form5().LblNoteName->Caption(), "C");
    EXPECT_EQ(w.Label5->Caption(), "12-C");
    EXPECT_EQ(w.LblInst->Caption(), "Violin");
    EXPECT_EQ(w.Label7->Caption(), w.Combo3->List(2));
    // The controllers as numbers and as bars in proportion to v / 127.
    EXPECT_EQ(w.L1a->Caption(), "127");
    EXPECT_EQ(w.L2a->Caption(), "-32");
    EXPECT_GT(w.S1->Width(), 40);
    EXPECT_NEAR(w.S2->Width(), w.S1->Width() * 32 / 127.0, 1.0);
    EXPECT_EQ(w.S3->Width(), 0);

    w.Pic2a_MouseDown(1, 0, 10 * 12, 4);  // the onset: no mark
    EXPECT_EQ(w.LblInst->Caption(), "Acoustic Grand Piano");
    EXPECT_EQ(w.Label7->Caption(), "Single Note");
    EXPECT_EQ(w.Pic2a->ToolTipText(), "Single Note");
}

TEST_F(NotePanel, RightPressWritesThePanelIntoTheColumnWithPanCapped) {
    Form1& w = form1();
    SharedState& s = Shared();
    const int16_t instrument = s.Run.CurrentInstrument;
    s.Run.CurrentInstrument = 33;
    w.Combo3->SetListIndex(3);
    w.vol3->SetCaption("90");
    w.T1->SetCaption("10");
    w.T2->SetCaption("64");  // the bottom of the pan slider
    w.T3->SetCaption("20");
    w.T4->SetCaption("30");
    w.Pic2a_MouseDown(2, 0, 5 * 12 + 7, 4);  // an empty column all the same
    EXPECT_EQ(s.Score.InstrumentArray.get(0, 5), 33);
    EXPECT_EQ(s.Score.ChordArray.get(1, 5), 3);
    EXPECT_EQ(s.Score.VolumeArray.get(0, 6), 90);
    EXPECT_EQ(s.Score.ModulationArray.get(0, 6), 10);
    EXPECT_EQ(s.Score.PanArray.get(0, 6), 127);
    EXPECT_EQ(s.Score.ReverbArray.get(0, 6), 20);
    EXPECT_EQ(s.Score.ChorusArray.get(0, 6), 30);
    EXPECT_EQ(s.Score.NoteArray.get(0, 5), -1);
    EXPECT_EQ(w.LblInst->Caption(), "Finger Electric Bass");
    EXPECT_EQ(w.Label7->Caption(), w.Combo3->List(3));
    EXPECT_EQ(w.L2a->Caption(), "63");

    // A right drag writes every column it passes; "Single Note" removes marks.
    w.Combo3->SetListIndex(0);
    w.T2->SetCaption("-64");
    for (int c = 6; c <= 8; ++c) w.Pic2a_MouseMove(2, 0, c * 12 + 1, 4);
    for (int c = 6; c <= 8; ++c) {
        EXPECT_EQ(s.Score.InstrumentArray.get(0, c), 33) << c;
        EXPECT_EQ(s.Score.PanArray.get(0, c + 1), 0) << c;
        EXPECT_EQ(s.Score.ChordArray.get(1, c), 0) << c;
    }
    EXPECT_EQ(w.L2a->Caption(), "-64");
    // Both buttons at once, or none, write nothing.
    w.Pic2a_MouseMove(3, 0, 20 * 12, 4);
    w.Pic2a_MouseMove(0, 0, 21 * 12, 4);
    EXPECT_EQ(s.Score.InstrumentArray.get(0, 20), 0);
    EXPECT_EQ(s.Score.InstrumentArray.get(0, 21), 0);
    // A caption that is not a number leaves its cell alone.
    w.T1->SetCaption("");
    w.Pic2a_MouseDown(2, 0, 30 * 12, 4);
    EXPECT_EQ(s.Score.ModulationArray.get(0, 31), 0);
    EXPECT_EQ(s.Score.VolumeArray.get(0, 31), 90);
    s.Run.CurrentInstrument = instrument;
}

TEST_F(NotePanel, PercussionTrackTakesTheDrumSoundAndNoMark) {
    Form1& w = form1();
    SharedState& s = Shared();
    const int16_t drum = s.Run.CurrentDrumSound;
    s.Run.CurrentTrack = 10;
    s.Run.CurrentDrumSound = 130;  // Side Stick
    w.Combo3->SetListIndex(2);
    w.Pic2a_MouseDown(2, 0, 4 * 12, 4);
    EXPECT_EQ(s.Score.InstrumentArray.get(10, 4), 130);
    EXPECT_EQ(s.Score.ChordArray.get(11, 4), 0);
    EXPECT_EQ(w.LblInst->Caption(), "Side Stick");
    EXPECT_EQ(w.Label7->Caption(), "");

    note(10, 8, 9, 50, 128);
    w.Pic2a_MouseDown(1, 0, 9 * 12, 4);  // shows the drum in use, not the stored one
    EXPECT_EQ(w.LblNoteName->Caption(), "-");
    EXPECT_EQ(w.LblInst->Caption(), "Side Stick");
    EXPECT_EQ(w.LblTrk->Caption(), "11");
    w.Pic2a_MouseUp(1, 0, 9 * 12, 4);  // the release names the row's pitch
    EXPECT_EQ(w.LblNoteName->Caption(), "F");
    EXPECT_EQ(w.LblInst->Caption(), "Side Stick");
    s.Run.CurrentDrumSound = drum;
}

TEST_F(NotePanel, ChordStripStrokeWritesMarksThatTheGridShows) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 4, 9, 60);
    const int y = (60 - 42) * 8;
    w.DrawNoteArray();
    EXPECT_NE(gridPixel(4 * 12 + 5 - 6, y + 5), trackColour(0));
    w.Combo3->SetListIndex(2);

    // A right press paints like a left one; the stroke goes from the
    // note's second column back to its onset, where the release is.
    w.Pic3_MouseDown(2, 0, 5 * 12 + 3, 5);
    w.Pic3_MouseMove(1, 0, 4 * 12 + 3, 5);
    EXPECT_EQ(s.Score.ChordArray.get(1, 5), 2);
    EXPECT_EQ(s.Score.ChordArray.get(1, 4), 2);
    EXPECT_EQ(chordPixel(5 * 12 + 6, 5), labelColour(w.Label8(0)));
    w.Pic3_MouseUp(1, 0, 4 * 12 + 3, 5);
    for (int c = 4; c <= 9; ++c) EXPECT_EQ(s.Score.ChordArray.get(1, c), 2) << c;  // spread over the note
    EXPECT_EQ(s.Score.ChordArray.get(1, 10), 0);
    EXPECT_EQ(chordPixel(9 * 12 + 6, 5), labelColour(w.Label8(0)));
    EXPECT_EQ(gridPixel(4 * 12 + 5 - 6, y + 5), trackColour(0));  // the chord disc

    // Moving with the right button erases.
    w.Pic3_MouseMove(2, 0, 4 * 12 + 3, 5);
    EXPECT_EQ(s.Score.ChordArray.get(1, 4), 0);
    EXPECT_EQ(chordPixel(4 * 12 + 6, 5), kBlack);
    w.Pic3_MouseMove(4, 0, 6 * 12, 5);  // other buttons do nothing
    EXPECT_EQ(s.Score.ChordArray.get(1, 6), 2);
}

TEST_F(NotePanel, PaintingRaisesTheTrackCountsOfMelodicTracksOnly) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Combo3->SetListIndex(1);
    s.Run.CurrentTrack = 3;
    s.Score.TracksInUse = 2;
    s.Score.ChordTracksInUse = 0;
    w.Pic3_MouseMove(1, 0, 30, 5);
    EXPECT_EQ(s.Score.TracksInUse, 4);
    EXPECT_EQ(s.Score.ChordTracksInUse, 4);
    s.Run.CurrentTrack = 9;  // a percussion track without a label
    w.Pic3_MouseMove(1, 0, 30, 5);
    EXPECT_EQ(s.Score.ChordArray.get(10, 2), 1);
    EXPECT_EQ(s.Score.TracksInUse, 4);
    EXPECT_EQ(s.Score.ChordTracksInUse, 4);
}

TEST_F(NotePanel, ReleaseWithSingleNoteClearsTheMarksOfTheRestOfTheNote) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 4, 9, 60);
    for (int c = 5; c <= 9; ++c) s.Score.ChordArray.set(1, c, 2);
    w.Combo3->SetListIndex(0);
    w.Pic2a_MouseUp(1, 0, 4 * 12 + 3, 4);
    for (int c = 4; c <= 9; ++c) EXPECT_EQ(s.Score.ChordArray.get(1, c), 0) << c;
    EXPECT_EQ(chordPixel(7 * 12 + 6, 5), kBlack);  // the strip was redrawn

    // On the chord strip, which is not redrawn, the cells after the first
    // show the erasing.
    for (int c = 5; c <= 9; ++c) s.Score.ChordArray.set(1, c, 2);
    w.DrawChordStrip();
    EXPECT_EQ(chordPixel(7 * 12 + 6, 5), labelColour(w.LblTrk));
    w.Pic3_MouseUp(1, 0, 4 * 12 + 3, 5);
    for (int c = 5; c <= 9; ++c) EXPECT_EQ(s.Score.ChordArray.get(1, c), 0) << c;
    for (int c = 6; c <= 9; ++c) EXPECT_EQ(chordPixel(c * 12 + 6, 5), kBlack) << c;
}

TEST_F(NotePanel, GridReleaseShowsTheNoteInThePanel) {
    Form1& w = form1();
    w.MusicBox_MouseDown(1, 0, 40, 132);  // view cell (3, 16): row 58, key 69
    w.MusicBox_MouseUp(1, 0, 64, 132);
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 3), 58);
    EXPECT_EQ(w.LblNote->Caption(), "6");  // the column under the release
    EXPECT_EQ(w.LblNoteName->Caption(), "A");
    EXPECT_EQ(w.Label5->Caption(), "6-A");
}

TEST_F(NotePanel, PositionsOutsideTheSongChangeNoCells) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.LblNote->SetCaption("7");
    const Grid instruments = s.Score.InstrumentArray, chords = s.Score.ChordArray, pans = s.Score.PanArray;
    w.Pic2a_MouseDown(1, 0, -30, 4);  // column -2
    w.Pic2a_MouseDown(2, 0, -30, 4);
    w.Pic2a_MouseMove(2, 0, -30, 4);
    w.Pic3_MouseDown(1, 0, -30, 5);
    w.Pic2a_MouseUp(1, 0, -30, 4);
    EXPECT_EQ(w.LblNote->Caption(), "7");
    EXPECT_TRUE(s.Score.InstrumentArray == instruments);
    EXPECT_TRUE(s.Score.ChordArray == chords);
    EXPECT_TRUE(s.Score.PanArray == pans);

    // The song's last column has no cells for velocity and effects: the
    // instrument is written, the rest skipped.
    view(s.Score.SongLength - s.Main.VisibleColumns, 42);
    const float lastX = 12.0f * s.Main.VisibleColumns;
    w.L1a->SetCaption("x");
    w.Pic2a_MouseDown(2, 0, lastX, 4);
    EXPECT_EQ(w.LblNote->Caption(), QString::number(s.Score.SongLength + 1));
    EXPECT_EQ(s.Score.InstrumentArray.get(0, s.Score.SongLength), s.Run.CurrentInstrument);
    EXPECT_EQ(w.L1a->Caption(), "x");
    w.Pic2a_MouseDown(2, 0, lastX + 12, 4);  // one past the song
    EXPECT_EQ(w.LblNote->Caption(), QString::number(s.Score.SongLength + 1));
}

}  // namespace
}  // namespace zl
