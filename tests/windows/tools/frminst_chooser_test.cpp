// The instrument chooser: its two lists of General MIDI names, the melodic
// choice (for the current instrument or for one note), the percussion
// choice, and Cancel.
#include <gtest/gtest.h>

#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "core/score/shared_state.h"
#include "core/base/message_box.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

// Each test starts from the same shared values and without a stored choice or a loaded chooser, so
// the frmInst() call inside a test loads the form anew and selects its rows from these values
// rather than from an earlier test's leftovers.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        SharedState& s = Shared();
        // 24 lies inside the melodic rows 0-127, so a plain load selects a row; tests that need
        // another value set it before loading.
        s.Run.CurrentInstrument = 24;
        s.Run.CurrentInstrumentName.clear();
        s.Run.CurrentDrumSound = 128;
        s.Run.CurrentDrumName.clear();
        // 0 means OK changes the current instrument; the one-note tests set -1 to make OK only
        // answer the caller.
        s.ChooseForNote = 0;
        s.ChosenProgram = 0;
        s.ChosenProgramName.clear();
        // Both keys are deleted so a test can tell whether OK or a percussion choice wrote them,
        // as GetSetting with the default "none" does below.
        settings::DeleteSetting("Intrumentval");
        settings::DeleteSetting("Intrumentval2");
        // OK only hides the chooser, so without this unload a form kept loaded by the previous
        // test would keep that test's selection.
        if (ui::IsLoaded<FrmInst>()) ui::Peek<FrmInst>()->Unload();
    }
    // Loads the chooser afresh and shows it as a caller would (modeless here,
    // so the test can act on it).
    static FrmInst& shown() {
        FrmInst& c = frmInst();
        c.BeginChoice();
        c.Show();
        return c;
    }
};

TEST_F(Chooser, ListsHoldTheGeneralMidiNamesByRow) {
    FrmInst& c = frmInst();
    // 128 melodic programs (rows 0-127) and 47 percussion rows (0-46); the name checks below pin
    // the first and last row of each list.
    ASSERT_EQ(c.LstInstruments->ListCount(), 128);
    ASSERT_EQ(c.LstInstruments2->ListCount(), 47);
    EXPECT_EQ(c.LstInstruments->List(0), "Acoustic Grand Piano");
    // The name is compared exactly as the list holds it, spelling included.
    EXPECT_EQ(c.LstInstruments->List(21), "Accordian");
    EXPECT_EQ(c.LstInstruments->List(127), "Gunshot");
    EXPECT_EQ(c.LstInstruments2->List(0), "Acoustic Bass Drum");
    EXPECT_EQ(c.LstInstruments2->List(46), "Open Triangle");
    EXPECT_EQ(ProgramListName(40), "Violin");
    EXPECT_EQ(PercussionListName(7), "Closed High-Hat");
    // Row 128 is one past the last melodic row, and its name comes back empty.
    EXPECT_EQ(ProgramListName(128), "");
    EXPECT_EQ(c.Caption(), "Instruments");
    EXPECT_EQ(c.CmdOk->Caption(), "&Ok");
    EXPECT_EQ(c.CmdCancel->Caption(), "&Cancel");
    EXPECT_EQ(c.Label1->Caption(), "Melody Instruments");
    EXPECT_EQ(c.Label2->Caption(), "Percussion Instruments");
}

TEST_F(Chooser, LoadingSelectsTheCurrentInstrumentAndDrum) {
    Shared().Run.CurrentInstrument = 40;
    Shared().Run.CurrentDrumSound = 130;
    FrmInst& c = frmInst();
    EXPECT_EQ(c.LstInstruments->ListIndex(), 40);
    // Drum sounds are numbered from 128, so sound 130 selects percussion row 130 - 128 = 2.
    EXPECT_EQ(c.LstInstruments2->ListIndex(), 2);
}

TEST_F(Chooser, OkMakesTheSelectedProgramCurrentAndStoresIt) {
    FrmInst& c = shown();
    c.LstInstruments->SetListIndex(56);
    c.LstInstruments2->SetListIndex(3);  // OK never reads the percussion list
    c.CmdOk_Click();
    SharedState& s = Shared();
    EXPECT_EQ(s.Run.CurrentInstrument, 56);
    EXPECT_EQ(s.Run.CurrentInstrumentName, "Trumpet");
    // The program is stored as its decimal number, 56 becoming "56".
    EXPECT_EQ(settings::GetSetting("Intrumentval"), "56");
    EXPECT_EQ(s.Run.CurrentDrumSound, 128);
    EXPECT_FALSE(c.isVisible());
    // OK hides the chooser but leaves it loaded, which is what lets shown() below reuse the same
    // form.
    EXPECT_TRUE(c.Loaded());
    EXPECT_EQ(c.LastOutcome(), FrmInst::Outcome::Melodic);
    // In the melodic mode OK fills the current instrument, not the one-note answer.
    EXPECT_EQ(s.ChosenProgramName, "");
    // Reopening starts from the row chosen last.
    shown();
    EXPECT_EQ(c.LstInstruments->ListIndex(), 56);
}

TEST_F(Chooser, ForOneNoteOkOnlyAnswersTheCaller) {
    SharedState& s = Shared();
    // -1 puts the chooser in one-note mode: the answer goes to ChosenProgram and ChosenProgramName
    // only.
    s.ChooseForNote = -1;
    FrmInst& c = shown();
    c.LstInstruments->SetListIndex(40);
    c.LstInstruments_DblClick();  // the same as OK
    EXPECT_EQ(s.ChosenProgram, 40);
    EXPECT_EQ(s.ChosenProgramName, "Violin");
    EXPECT_EQ(s.Run.CurrentInstrument, 24);
    EXPECT_EQ(s.Run.CurrentInstrumentName, "");
    // The "none" default coming back shows the one-note choice stored nothing.
    EXPECT_EQ(settings::GetSetting("Intrumentval", "none"), "none");
    EXPECT_FALSE(c.isVisible());
}

TEST_F(Chooser, OkWithoutAProgramAsksForASelectionAndStaysOpen) {
    // 300 is outside rows 0-127, so loading selects no melodic row and ListIndex reads -1.
    Shared().Run.CurrentInstrument = 300;  // outside the list: nothing selected
    FrmInst& c = shown();
    ASSERT_EQ(c.LstInstruments->ListIndex(), -1);
    // A percussion row is selected to show it does not count as a selection for OK.
    c.LstInstruments2->SetListIndex(5);
    // The recorder takes the message boxes in place of showing them, so their text and title can
    // be checked.
    ui::ScopedMessageBoxRecorder boxes;
    c.CmdOk_Click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Make a selection");
    EXPECT_EQ(boxes.calls()[0].title, "Zembrio Lumo");
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.LastOutcome(), FrmInst::Outcome::None);
    EXPECT_EQ(Shared().Run.CurrentInstrument, 300);
}

// A percussion row gives the sound row + 128: row 0 gives 128 and row 46 gives 174.
TEST_F(Chooser, PercussionRowsGiveSoundsFrom128To174) {
    SharedState& s = Shared();
    const struct {
        int row;
        int16_t sound;
        const char* name;
    } cases[] = {{0, 128, "Acoustic Bass Drum"}, {46, 174, "Open Triangle"}};
    for (const auto& c : cases) {
        s.ChooseForNote = -1;  // percussion ignores the one-note mode
        FrmInst& chooser = shown();
        chooser.LstInstruments2->SetListIndex(c.row);
        chooser.LstInstruments2_DblClick();
        EXPECT_EQ(s.Run.CurrentDrumSound, c.sound);
        EXPECT_EQ(s.Run.CurrentDrumName, c.name);
        // The percussion setting stores the sound number, not the row.
        EXPECT_EQ(settings::GetSetting("Intrumentval2"), QString::number(c.sound));
        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(chooser.LastOutcome(), FrmInst::Outcome::Percussion);
    }
}

// Cancel clears only the current instrument's name and unloads the form; the one-note answer set
// before it survives.
TEST_F(Chooser, CancelForgetsTheInstrumentNameAndUnloads) {
    SharedState& s = Shared();
    s.Run.CurrentInstrumentName = "Trumpet";
    s.ChosenProgram = 40;
    s.ChosenProgramName = "Violin";
    s.ChooseForNote = -1;
    FrmInst& c = shown();
    c.LstInstruments->SetListIndex(3);
    c.CmdCancel_Click();
    EXPECT_EQ(s.Run.CurrentInstrumentName, "");
    EXPECT_FALSE(c.Loaded());
    EXPECT_EQ(c.LastOutcome(), FrmInst::Outcome::Cancelled);
    EXPECT_EQ(s.ChosenProgram, 40);
    EXPECT_EQ(s.ChosenProgramName, "Violin");
    // Reopened, it selects from the shared values again.
    s.Run.CurrentInstrument = 7;
    // After Cancel's unload, this frmInst() loads the chooser again, and it selects row 7 from
    // CurrentInstrument.
    EXPECT_EQ(frmInst().LstInstruments->ListIndex(), 7);
}

}  // namespace
}  // namespace zl

#include <QPixmap>
#include <cstdlib>

namespace zl {
namespace {

// grab() paints the shown chooser into a pixmap; a non-null result shows the form could be drawn
// at all.
TEST_F(Chooser, GrabOfTheChooser) {
    FrmInst& c = shown();
    const QPixmap shot = c.grab();
    ASSERT_FALSE(shot.isNull());
    // ZEMBRIO_SHOT_DIR=<folder> keeps the picture for a look by eye.
    if (const char* dir = std::getenv("ZEMBRIO_SHOT_DIR")) shot.save(QString::fromLocal8Bit(dir) + "/frminst_check.png");
    // The chooser is hidden again so it does not stay shown after the test.
    c.Hide();
}

}  // namespace
}  // namespace zl
