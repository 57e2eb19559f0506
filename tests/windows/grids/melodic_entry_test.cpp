// Mouse entry on the melodic grid, driven through the handlers with literal
// arguments as the tutorial drives them: the score cells written, the MIDI
// bytes sent and what the grid shows.
#include "grid_window_fixture.h"

#include "platform/ui/vb_color.h"
#include "windows/tools/frmmenu.h"

namespace zl {
namespace {

using testing::GridWindowTest;
using MelodicEntry = GridWindowTest;

// Formats one logged short MIDI message the way the log writes it, each byte as two uppercase hex
// digits: Short(0x90, 0x45, 0x7F) gives "short 90 45 7F".
QString Short(int status, int d1, int d2) {
    return QString::asprintf("short %02X %02X %02X", status, d1, d2);
}

// Runs a whole left-button note entry: the press sounds a preview, the drag only paints a bar, and
// only the release writes cells and plays the column.
TEST_F(MelodicEntry, PressDragReleaseSoundsWritesAndDrawsTheNote) {
    Form1& w = form1();
    SharedState& s = Shared();
    // With 12-pixel columns and row height 8, x 40 / 12 = column 3 and y 132 / 8 = view row 16;
    // the fixture's first row 42 makes that row 58.
    w.MusicBox_MouseDown(1, 0, 40, 132);  // view cell (3, 16): row 58, key 69
    w.MusicBox_MouseMove(1, 0, 80, 132);
    // Before the note-on, the press sets controllers 1, 10, 91 and 93 on channel 0, with 10 at the
    // centre value 64.
    EXPECT_EQ(midiCalls(), (QStringList{Short(0xB0, 1, 0), Short(0xB0, 10, 64), Short(0xB0, 91, 0),
                                        Short(0xB0, 93, 0), Short(0x90, 0x45, 0x7F)}));
    // -1 marks an empty cell; a press and drag leave the score as it was.
    EXPECT_EQ(s.Score.NoteArray.get(0, 3), -1);  // nothing is written before the release
    // x 70 is column 5, between the press column 3 and the pointer's column 6 (80 / 12), and y 133
    // lies inside the bar's rows.
    EXPECT_EQ(gridPixel(70, 133), trackColour(0));  // the drag bar

    clearMidiLog();
    w.MusicBox_MouseUp(1, 0, 80, 132);
    EXPECT_EQ(s.Score.NoteArray.get(0, 3), 58);
    // Held cells store the row plus 1000, so 58 becomes 1058 for columns 4 to 6, matching what the
    // fixture's note() writes.
    for (int c = 4; c <= 6; ++c) EXPECT_EQ(s.Score.NoteArray.get(0, c), 1058) << c;
    EXPECT_EQ(s.Score.NoteArray.get(0, 7), -1);
    for (int c = 3; c <= 6; ++c) EXPECT_EQ(s.Score.InstrumentArray.get(0, c), s.Score.TrackInstrument.get(0));
    // The preview's off, then the shown tracks' notes of the pressed column
    // (with the cell's instrument first), then all notes off.
    const int program = s.Score.TrackInstrument.get(0);
    // Controllers 0 and 32 are the bank select pair, sent before the program change 0xC0.
    EXPECT_EQ(midiCalls(), (QStringList{Short(0x80, 0x45, 0), Short(0xB0, 0, 0), Short(0xB0, 32, 0),
                                        Short(0xC0, program, 0), Short(0x80, 0x45, 0), "reset"}));
    EXPECT_EQ(gridPixel(60, 133), trackColour(0));
    EXPECT_EQ(Shared().Main.GridPressed, 0);
}

TEST_F(MelodicEntry, ReleasePlaceDecidesWhereTheNoteEnds) {
    struct Case {
        const char* name;
        int firstColumn, firstRow, lineHeight;
        float pressX, pressY, releaseX;
        int start, end, value;
    };
    // With the first column at 0, VisibleColumns is also the index of the view's last column.
    const int last = Shared().Main.VisibleColumns;
    const Case cases[] = {
        {"view moved", 100, 50, 8, 41, 83, 77, 103, 106, 60},
        {"released left of the press: one column", 0, 42, 8, 60, 20, 10, 5, 5, 44},
        {"released past the view: ends at its last column", 0, 42, 8, 40, 20, 12.0f * (last + 5), 3, last, 44},
        {"row height 12", 0, 42, 12, 40, 30, 40, 3, 3, 44},
    };
    // For "view moved": x 41 / 12 = 3 and 100 + 3 = 103; y 83 / 8 = 10 and 50 + 10 = 60; the
    // release at x 77 is column 6, so the note ends at 106.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again so each case starts from an empty score and the default view, as a
        // separate test would.
        SetUp();
        Shared().Run.LineHeight = static_cast<int16_t>(c.lineHeight);
        view(c.firstColumn, c.firstRow);
        form1().MusicBox_MouseDown(1, 0, c.pressX, c.pressY);
        form1().MusicBox_MouseUp(1, 0, c.releaseX, c.pressY);
        const Grid& notes = Shared().Score.NoteArray;
        // The cells just before the onset and just after the end must stay empty, so the note has
        // exactly the expected length.
        EXPECT_EQ(notes.get(0, c.start - 1), -1);
        EXPECT_EQ(notes.get(0, c.start), c.value);
        for (int k = c.start + 1; k <= c.end; ++k) EXPECT_EQ(notes.get(0, k), c.value + 1000) << k;
        EXPECT_EQ(notes.get(0, c.end + 1), -1);
    }
}

TEST_F(MelodicEntry, RightClickErasesTheWholeNoteOrOnlyMarksChords) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 4, 9, 60);
    // ChordArray's index 1 holds the chord marks of track 0 here, set to 5 across columns 4 to 10.
    for (int c = 4; c <= 10; ++c) s.Score.ChordArray.set(1, c, 5);
    // y = 146 is view row 18, and 42 + 18 = 60, the note's row.
    const float y = 18 * 8 + 2;  // row 60
    s.Run.RightClickMode = 2;
    w.Combo3->SetListIndex(3);
    // In mode 2 the click on column 7 rewrites only the marks from the onset up to that column:
    // the onset takes Combo3's index 3, columns 5 to 7 are cleared, and column 8 keeps its 5.
    w.MusicBox_MouseDown(2, 0, 7 * 12 + 2, y);
    EXPECT_EQ(s.Score.ChordArray.get(1, 4), 3);
    for (int c = 5; c <= 7; ++c) EXPECT_EQ(s.Score.ChordArray.get(1, c), 0) << c;
    EXPECT_EQ(s.Score.ChordArray.get(1, 8), 5);
    EXPECT_EQ(s.Score.NoteArray.get(0, 4), 60);  // the note stays

    s.Run.RightClickMode = 0;
    s.Score.VolumeArray.set(0, 5, 77);
    s.Score.PanArray.set(0, 5, 10);
    // In mode 0 the click on a held cell removes the whole note from its onset at column 4, resets
    // pan to 64 and leaves volume alone.
    w.MusicBox_MouseDown(2, 0, 7 * 12 + 2, y);
    for (int c = 4; c <= 9; ++c) EXPECT_EQ(s.Score.NoteArray.get(0, c), -1) << c;
    EXPECT_EQ(s.Score.PanArray.get(0, 5), 64);
    EXPECT_EQ(s.Score.VolumeArray.get(0, 5), 77);

    // An empty cell without a mark: nothing changes, not even the picture.
    w.MusicBox->PSet(3, 3, QColor(1, 2, 3));
    w.MusicBox_MouseDown(2, 0, 20 * 12 + 2, y);
    EXPECT_EQ(gridPixel(3, 3), qRgb(1, 2, 3));

    // Menu mode pops up the main menu.
    s.Run.RightClickMode = 1;
    // Records the popup requests so the test can check the menu name without showing a menu.
    ui::ScopedPopupMenuScript menus;
    w.MusicBox_MouseDown(2, 0, 20 * 12 + 2, y);
    ASSERT_EQ(menus.requests().size(), 1u);
    EXPECT_EQ(menus.requests()[0].menu, "mnupopup2");
}

// With Check1 ticked, a right click copies the chosen program, Combo3's mark and the panel values
// onto the clicked note.
TEST_F(MelodicEntry, EffectsTickedGivesTheNoteThePanelsProperties) {
    Form1& w = form1();
    SharedState& s = Shared();
    ASSERT_TRUE(w.Check1 && w.vol3 && w.T1 && w.T2 && w.T3 && w.T4);
    note(0, 4, 6, 60, 1);
    w.Check1->SetValue(1);
    s.ChosenProgram = 40;
    w.Combo3->SetListIndex(2);
    w.vol3->SetCaption("90");
    w.T1->SetCaption("10");
    w.T2->SetCaption("-20");
    w.T3->SetCaption("30");
    w.T4->SetCaption("40");
    clearMidiLog();
    // The controller values go into column 5, the first held cell; pan -20 is taken relative to
    // 64, giving 44.
    w.MusicBox_MouseDown(2, 0, 4 * 12 + 2, 18 * 8 + 2);
    for (int c = 4; c <= 6; ++c) {
        EXPECT_EQ(s.Score.InstrumentArray.get(0, c), 40);
        EXPECT_EQ(s.Score.ChordArray.get(1, c), 2);
    }
    EXPECT_EQ(s.Score.VolumeArray.get(0, 5), 90);
    EXPECT_EQ(s.Score.ModulationArray.get(0, 5), 10);
    EXPECT_EQ(s.Score.PanArray.get(0, 5), 44);
    EXPECT_EQ(s.Score.ReverbArray.get(0, 5), 30);
    EXPECT_EQ(s.Score.ChorusArray.get(0, 5), 40);
    EXPECT_TRUE(midiCalls().contains(Short(0xC0, 40, 0)));
    w.MusicBox_MouseUp(2, 0, 4 * 12 + 2, 18 * 8 + 2);
    EXPECT_EQ(midiCalls().last(), "reset");
}

TEST_F(MelodicEntry, TestBoxAuditionsStoredNotesWithoutEditing) {
    Form1& w = form1();
    SharedState& s = Shared();
    ASSERT_TRUE(w.Check4);
    note(0, 10, 12, 60);
    w.Check4->SetValue(1);
    clearMidiLog();
    // The press is on view row 0 (row 42), yet the stored note of the column sounds: row 60 gives
    // key 67, as row 58 gave 69 above.
    w.MusicBox_MouseDown(1, 0, 11 * 12 + 2, 2);  // a held cell of row 60: key 67
    EXPECT_TRUE(midiCalls().contains(Short(0x90, 67, 0x7F)));
    w.MusicBox_MouseUp(1, 0, 11 * 12 + 2, 2);
    EXPECT_EQ(midiCalls().last(), "reset");
    clearMidiLog();
    // Column 30 holds nothing, so the test box sends no message at all.
    w.MusicBox_MouseDown(1, 0, 30 * 12 + 2, 2);  // empty: nothing sounds
    EXPECT_TRUE(midiCalls().isEmpty());
    EXPECT_EQ(s.Score.NoteArray.get(0, 30), -1);
    EXPECT_EQ(s.Score.NoteArray.get(0, 10), 60);
}

TEST_F(MelodicEntry, InsertionPositionAndSelectionModes) {
    Form1& w = form1();
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    m.EditMode = 1;
    view(32, 42);
    w.MusicBox_MouseDown(1, 0, 5 * 12 + 2, 20);
    // In mode 1 the left press sets the position to the view column 5 plus the first column 32.
    EXPECT_EQ(m.InsertPosition, 37);
    {
        ui::ScopedPopupMenuScript menus;
        // A right press in this mode opens "mnupopup" and keeps the position at 37.
        w.MusicBox_MouseDown(2, 0, 9 * 12 + 2, 20);
        EXPECT_EQ(m.InsertPosition, 37);
        ASSERT_EQ(menus.requests().size(), 1u);
        EXPECT_EQ(menus.requests()[0].menu, "mnupopup");
    }

    m.EditMode = 2;
    view(0, 42);
    w.MusicBox_MouseDown(1, 0, 2 * 12 + 2, 20);
    w.MusicBox_MouseMove(1, 0, 8 * 12 + 2, 20);
    // The band being dragged takes in the whole of the column under the
    // pointer: its right edge is that column's last pixel.
    EXPECT_EQ(gridPixel(8 * 12 + 11, 300), ui::ButtonFaceColor().rgb());
    // After the release in mode 2, the selection covers columns 2 to 8, its play end follows, and
    // the insertion position moves to the start.
    w.MusicBox_MouseUp(1, 0, 8 * 12 + 2, 20);
    EXPECT_EQ(s.Run.SelectionStart, 2);
    EXPECT_EQ(s.Run.SelectionEnd, 8);
    EXPECT_EQ(m.PlaySelectionEnd, 8);
    EXPECT_EQ(m.InsertPosition, 2);
    // The redraw shows the selection tinted blue, its end column whole.
    EXPECT_GT(qBlue(gridPixel(5 * 12 + 3, 300)), qRed(gridPixel(5 * 12 + 3, 300)) + 50);
    EXPECT_GT(qBlue(gridPixel(8 * 12 + 10, 300)), qRed(gridPixel(8 * 12 + 10, 300)) + 50);

    s.Run.SelectionStart = -1;
    // Released left of the press, the selection ends up one column wide.
    w.MusicBox_MouseDown(1, 0, 6 * 12 + 2, 20);
    w.MusicBox_MouseUp(1, 0, 1 * 12 + 2, 20);  // left of the press
    EXPECT_EQ(s.Run.SelectionEnd, s.Run.SelectionStart);

    // A press in note mode ends the selection whatever the button.
    m.EditMode = 0;
    // Even button 4 clears the selection to -1 and resets the insertion position to 0.
    w.MusicBox_MouseDown(4, 0, 20, 20);
    EXPECT_EQ(s.Run.SelectionStart, -1);
    EXPECT_EQ(m.InsertPosition, 0);
}

// CurrentTrack 9 is a percussion track; ScorePlaying -1 is the running state.
TEST_F(MelodicEntry, PressWhilePlayingOrOnAPercussionTrack) {
    Form1& w = form1();
    SharedState& s = Shared();
    s.Run.CurrentTrack = 9;
    s.Run.ScorePlaying = -1;
    w.MusicBox_MouseDown(1, 0, 40, 132);
    EXPECT_EQ(s.Run.CurrentTrack, 0);  // the switch away from percussion happens all the same
    EXPECT_TRUE(form3().TrackSel(0)->Value());
    EXPECT_EQ(s.Main.GridPressed, 0);
    w.MusicBox_MouseUp(1, 0, 80, 132);
    EXPECT_EQ(s.Score.NoteArray.get(0, 3), -1);
    // The scheduler state is put back here, before the next test's SetUp.
    s.Run.ScorePlaying = 0;
}

TEST_F(MelodicEntry, DraggingOntoTheRightEdgeWritesAndScrolls) {
    Form1& w = form1();
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    // A scroll value of HalfVisibleColumns puts the first column at 0.
    w.HScroll1->SetValue(m.HalfVisibleColumns);
    ASSERT_EQ(m.FirstVisibleColumn, 0);
    const float edge = static_cast<float>(w.MusicBox->ScaleWidth() - 10);
    w.MusicBox_MouseDown(1, 0, 40, 20);
    w.MusicBox_MouseMove(1, 0, edge, 20);
    // The note's last column is where the pointer stands, capped at the view's last column.
    const int end = std::min<int>(static_cast<int>(edge) / 12, m.VisibleColumns);
    EXPECT_EQ(s.Score.NoteArray.get(0, 3), 44);
    EXPECT_EQ(s.Score.NoteArray.get(0, end), 1044);
    EXPECT_EQ(m.FirstVisibleColumn, 1);
    EXPECT_EQ(w.MusicBox->ToolTipText(), "Scroll ahead ");
    // With button 2 the same move onto the edge scrolls the view five columns further, to 6.
    w.MusicBox_MouseMove(2, 0, edge, 20);
    EXPECT_EQ(m.FirstVisibleColumn, 6);
}

TEST_F(MelodicEntry, TooltipNamesTheNoteAndItsInstrument) {
    Form1& w = form1();
    note(0, 5, 6, 67, 24);
    Shared().Main.MouseRow = 3;  // the name shows after a press below the top row
    // y 40 is row 47, not the note's row 67, yet the text names the note stored in column 5 and
    // its instrument 24; column 20 holds nothing and gives an empty tip.
    w.MusicBox_MouseMove(0, 0, 5 * 12 + 4, 40);
    EXPECT_EQ(w.MusicBox->ToolTipText(), "C -  Nylon Guitar");
    w.MusicBox_MouseMove(0, 0, 20 * 12 + 4, 40);
    EXPECT_EQ(w.MusicBox->ToolTipText(), "");
}

}  // namespace
}  // namespace zl
