// The main window's clip and column commands as the user reaches them:
// columns selected with the mouse, copied, pasted and inserted, the grid's
// tints afterwards, the commands that stop while a song plays, the insert
// count read from the Editing toolbar, the toolbar's editing buttons, and
// chord marks spread along held notes with their rings.
#include "grid_window_fixture.h"
#include "windows/tools/form2.h"

namespace zl {
namespace {

class ClipboardCommands : public testing::GridWindowTest {
protected:
    void SetUp() override {
        GridWindowTest::SetUp();
        SharedState& s = Shared();
        s.Run.CopyonlyOneTrack = 0;
        s.Main.ClipLength = 0;
        s.Main.ClipTrack = 0;
        s.DuplicateTotal = s.DuplicateCycle = s.DuplicatePlayable = 0;
        form1().FunctionBut_Click(0);
    }
    void TearDown() override { form1().EnableControls(); }

    // Selects columns a..b with the mouse in selection mode.
    static void selectWithMouse(int a, int b) {
        Form1& w = form1();
        w.FunctionBut_Click(2);
        w.MusicBox_MouseDown(1, 0, a * 12 + 2, 20);
        w.MusicBox_MouseMove(1, 0, b * 12 + 2, 20);
        w.MusicBox_MouseUp(1, 0, b * 12 + 2, 20);
    }
    // Puts the insertion position on a column with the mouse.
    static void positionWithMouse(int c) {
        Form1& w = form1();
        w.FunctionBut_Click(1);
        w.MusicBox_MouseDown(1, 0, c * 12 + 2, 20);
    }

    // A pixel row where the untinted grid is plain window colour in column 30.
    static int plainRow() {
        for (int y = 0; y < form1().MusicBox->ScaleHeight(); ++y)
            if (gridPixel(30 * 12 + 6, y) == qRgb(255, 255, 255)) return y;
        return -1;
    }
    static bool selectionTintAt(int column, int y) {
        return Near(gridPixel(column * 12 + 6, y), qRgb(155, 155, 255));
    }
    static bool positionTintAt(int column, int y) { return Near(gridPixel(column * 12 - 2, y), qRgb(255, 155, 155)); }
    static int16_t noteAt(int track, int column) { return Shared().Score.NoteArray.get(track, column); }
};

TEST_F(ClipboardCommands, SelectCopyPasteAndPasteInsertWithTheMouse) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 2, 4, 50, 24);
    w.DrawNoteArray();
    const int y = plainRow();
    ASSERT_GE(y, 0);

    selectWithMouse(2, 5);
    // The tint shows exactly the columns the copy takes.
    for (int c = 0; c <= 8; ++c) EXPECT_EQ(selectionTintAt(c, y), c >= 2 && c <= 5) << "column " << c;
    w.copyIt();
    EXPECT_EQ(s.Run.SelectionStart, -1);
    EXPECT_EQ(s.Main.ClipLength, 3);
    // The redraw drops the selection's tint; the insertion position the
    // selection set (its first column) keeps its own.
    EXPECT_EQ(gridPixel(5 * 12 + 6, y), qRgb(255, 255, 255));
    EXPECT_TRUE(positionTintAt(2, y));

    positionWithMouse(20);
    w.PasteBut_Click();
    EXPECT_EQ(noteAt(0, 20), 50);
    EXPECT_EQ(noteAt(0, 22), 1050);
    EXPECT_EQ(noteAt(0, 23), -1);
    EXPECT_EQ(gridPixel(21 * 12 + 6, 50 * 8 - 42 * 8 + 5), trackColour(0)) << "the pasted note is drawn";
    EXPECT_TRUE(positionTintAt(20, y));

    positionWithMouse(0);
    w.PasteIntoBut_Click();
    EXPECT_EQ(noteAt(0, 0), 50) << "the clip at the position";
    EXPECT_EQ(noteAt(0, 6), 50) << "the old note four columns on";
    EXPECT_EQ(noteAt(0, 24), 50) << "so is the pasted one";
    EXPECT_EQ(s.Main.InsertPosition, 0);
}

TEST_F(ClipboardCommands, CutClosesTheGapAndPasteKeepsTheSelectionTint) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 2, 3, 50);
    note(0, 10, 11, 55);
    w.DrawNoteArray();
    const int y = plainRow();
    selectWithMouse(2, 5);
    w.CutBut_Click();
    EXPECT_EQ(noteAt(0, 2), -1);
    EXPECT_EQ(noteAt(0, 6), 55);
    EXPECT_EQ(s.Run.SelectionStart, -1);

    selectWithMouse(30, 33);
    s.Main.InsertPosition = 12;
    w.PasteBut_Click();
    EXPECT_EQ(noteAt(0, 12), 50);
    EXPECT_EQ(s.Run.SelectionStart, 30) << "a paste leaves the selection";
    EXPECT_TRUE(selectionTintAt(31, y));
}

TEST_F(ClipboardCommands, WhileTheSongPlaysCopyAndInsertsStopButCutAndPasteGoAhead) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 2, 3, 50);
    note(0, 8, 8, 52);
    s.Run.SelectionStart = 2;
    s.Run.SelectionEnd = 3;
    s.Main.ClipLength = 0;
    s.Main.InsertPosition = 20;
    form2().Text1->SetText("2");
    w.DisableControls();  // the grid is disabled while a whole song plays

    w.copyIt();
    EXPECT_EQ(s.Run.SelectionStart, 2) << "no copy";
    EXPECT_EQ(s.Main.ClipLength, 0);
    w.PasteIntoBut_Click();
    w.InsertColumnBut_Click();
    EXPECT_EQ(noteAt(0, 8), 52) << "nothing inserted";

    w.CutBut_Click();
    EXPECT_EQ(noteAt(0, 6), 52);
    EXPECT_EQ(s.Main.ClipLength, 1);
    w.PasteBut_Click();
    EXPECT_EQ(noteAt(0, 20), 50);
}

TEST_F(ClipboardCommands, InsertCountComesFromTheEditingToolbar) {
    struct Case {
        const char* text;
        int16_t at10;  // the cell at the position afterwards
        int secondOnset;  // where the rest of the note 8..12 restarts, -1 for none
    };
    const Case cases[] = {
        {"3", -1, 13},
        {"2.5", -1, 12},      // rounded half to even
        {"abc", 50, 10},      // no number: 0 columns, the note is only split
        {"40000", 1050, -1},  // does not fit: nothing at all
        {"-2", 1050, -1},     // a negative count does nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Shared().Score.NoteArray.fillRow(0, -1);
        note(0, 8, 12, 50);
        Shared().Main.InsertPosition = 10;
        form2().Text1->SetText(c.text);
        form1().InsertColumnBut_Click();
        EXPECT_EQ(noteAt(0, 10), c.at10);
        if (c.secondOnset >= 0) {
            EXPECT_EQ(noteAt(0, c.secondOnset), 50);
        }
        EXPECT_EQ(form2().Text1->Text(), c.text) << "the count is left as it was";
    }
}

TEST_F(ClipboardCommands, RepeatedCopyMarksWhereItEndedThenGoesBackToTheStart) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 0, 1, 50);
    w.DrawNoteArray();
    const int y = plainRow();
    s.DuplicateTotal = 12;
    s.DuplicateCycle = 4;
    s.DuplicatePlayable = 2;
    s.Main.InsertPosition = 4;
    w.CopyNotes(0, 70);
    for (int c : {4, 8, 12, 16}) EXPECT_EQ(noteAt(0, c), 50) << c;
    EXPECT_EQ(noteAt(0, 20), -1);
    EXPECT_EQ(s.Main.InsertPosition, 0);
    EXPECT_EQ(s.Main.ClipLength, 2);
    // The redraw came before the position went back to 0.
    EXPECT_TRUE(positionTintAt(20, y));

    // "Repeat" 0 writes one block and ends.
    s.DuplicateCycle = 0;
    s.Main.InsertPosition = 30;
    w.CopyNotes(0, 12);
    EXPECT_EQ(noteAt(0, 30), 50);
    EXPECT_EQ(noteAt(0, 34), -1);
}

TEST_F(ClipboardCommands, EditingToolbarButtonsReachTheCommands) {
    SharedState& s = Shared();
    Form2& bar = form2();
    note(0, 2, 3, 50);
    s.Run.SelectionStart = 2;
    s.Run.SelectionEnd = 3;
    bar.Cmd2_Click(12);
    EXPECT_EQ(s.Main.ClipLength, 1);
    s.Main.InsertPosition = 10;
    bar.Cmd2_Click(14);
    EXPECT_EQ(noteAt(0, 10), 50);
    bar.Cmd2_Click(15);
    EXPECT_EQ(noteAt(0, 12), 50) << "inserted two columns, pasted again";
    bar.Text1->SetText("1");
    bar.Cmd2_Click(16);
    EXPECT_EQ(noteAt(0, 13), 50);
    s.Run.SelectionStart = 10;
    s.Run.SelectionEnd = 10;
    bar.Cmd2_Click(13);
    EXPECT_EQ(noteAt(0, 12), 50) << "the later notes moved one column left";
    s.DuplicatePlayable = 3;
    s.DuplicateCycle = 4;
    s.DuplicateTotal = 4;
    s.Main.InsertPosition = 40;
    bar.Cmd2_Click(17);
    EXPECT_EQ(noteAt(0, 42), 50);
    EXPECT_EQ(noteAt(0, 46), 50);
}

TEST_F(ClipboardCommands, ChordMarksSpreadAlongHeldNotesWithRings) {
    Form1& w = form1();
    SharedState& s = Shared();
    note(0, 4, 9, 50);
    s.Score.ChordArray.set(1, 5, 1);
    w.DrawNoteArray();
    const int ringTop = (50 - 42) * 8 + 5 - 7;
    w.Combo3->SetListIndex(2);
    const double x = 4 * 12 + 1 + 0;  // a release over column 4
    w.GetNoteLength(x);
    w.DrawPolynote(x);
    for (int c = 5; c <= 9; ++c) {
        EXPECT_EQ(s.Score.ChordArray.get(1, c), 2) << c;
        EXPECT_EQ(gridPixel(c * 12 + 5, ringTop), qRgb(255, 0, 0)) << c;
        EXPECT_EQ(w.Pic3->Surface().pixel(c * 12 + 6, 5), w.Label8(0)->BackColor().rgb()) << c;
    }
    EXPECT_EQ(s.Score.ChordArray.get(1, 4), 0) << "the onset column is not marked";
    EXPECT_EQ(s.Score.ChordTracksInUse, 1);

    // "Single Note" paints the mark after the onset away: the rest of the
    // note loses its marks, and its rings turn white.
    w.Combo3->SetListIndex(0);
    w.GetNoteLength(x);
    w.DrawPolynote(x);
    for (int c = 5; c <= 9; ++c) {
        EXPECT_EQ(s.Score.ChordArray.get(1, c), 0) << c;
        if (c == 5) continue;  // painted "Single Note" in red, the onset's mark
        EXPECT_EQ(gridPixel(c * 12 + 5, ringTop), qRgb(255, 255, 255)) << c;
        EXPECT_EQ(w.Pic3->Surface().pixel(c * 12 + 6, 5), qRgb(0, 0, 0)) << c;
    }
}

}  // namespace
}  // namespace zl
