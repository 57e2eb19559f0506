// Every note the synthesizer starts ends, whatever a musician does while it
// sounds: the mouse and the computer keys together, the channel slider moved
// during a strum, the keyboard lost to another application, a window button
// clicked while a key's strum runs. Each case is a list of steps at their
// times on a fake clock; a step due while a strum waits runs inside that
// wait, as the strum's waits handle pending input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "core/score/shared_state.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/keyboard_loss.h"
#include "support/synth_window_fixture.h"
#include "ui/ui_test_util.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

using Act = std::function<void(FrmSynth&)>;

struct Step {
    int ms;
    Act act;
};

enum class Mode { Single, SpaceBarStrum, AlwaysStrum };

// What a musician does, step by step, in one of the modes.
struct StepsCase {
    const char* what;
    Mode mode;
    std::vector<Step> steps;
};

Act key(QEvent::Type type, int qtKey, const char* text) {
    return [=](FrmSynth& w) { testing::SendKey(w, type, qtKey, QString::fromLatin1(text)); };
}
Act down(int qtKey, const char* text) { return key(QEvent::KeyPress, qtKey, text); }
Act up(int qtKey, const char* text) { return key(QEvent::KeyRelease, qtKey, text); }
QPoint middleOf(const QWidget* w) { return QPoint(w->width() / 2, w->height() - 4); }
Act mouseDown(int k) {
    return [k](FrmSynth& w) { ui::testing::Press(w.CmdKey(k), middleOf(w.CmdKey(k))); };
}
Act mouseUp(int k) {
    return [k](FrmSynth& w) { ui::testing::Release(w.CmdKey(k), middleOf(w.CmdKey(k))); };
}
class SynthNoteEnds : public testing::SynthWindowFixture {
protected:
    void TearDown() override {
        // The fake clock lives in the test; the window outlives it.
        if (ui::IsLoaded<FrmSynth>()) frmsynth().StrumWait = {};
        SynthWindowFixture::TearDown();
    }

    // The window in `mode` with Major 9th chords at the slowest strum.
    FrmSynth& inMode(Mode mode) {
        FrmSynth& w = shown();
        (mode == Mode::Single ? w.Check10 : mode == Mode::SpaceBarStrum ? w.Check2 : w.Check8)->SetValue(1);
        w.Chkstrum->SetValue(mode == Mode::AlwaysStrum ? 1 : 0);
        w.Text4->SetText(QStringLiteral("8"));
        w.Text1->SetText(QStringLiteral("11"));
        return w;
    }

    // Runs the steps at their times: those due while a strum waits run
    // inside that wait, the rest one after another.
    void play(FrmSynth& w, const std::vector<Step>& steps) {
        size_t next = 0;
        now_ = {};
        w.StrumWait.Now = [this] { return now_; };
        w.StrumWait.Nap = [this](std::chrono::nanoseconds d) {
            now_ += std::min<std::chrono::nanoseconds>(d, std::chrono::milliseconds(1));
        };
        w.StrumWait.PumpIfInput = [&] {
            while (next < steps.size() && std::chrono::milliseconds(steps[next].ms) <= now_) steps[next++].act(w);
        };
        w.StrumWait.Quitting = [] { return false; };
        while (next < steps.size()) {
            now_ = std::max<std::chrono::nanoseconds>(now_, std::chrono::milliseconds(steps[next].ms));
            steps[next++].act(w);
        }
    }

    int noteOns() const {
        const QStringList n = notes();
        return static_cast<int>(std::count_if(n.begin(), n.end(), [](const QString& c) {
            return c.startsWith("short 9") && !c.endsWith(" 00");
        }));
    }

    std::chrono::nanoseconds now_{};
};

// "Z" plays key 0 (note 0x24), "X" key 2 (0x26); the mouse plays key 9 (0x2D).
TEST_F(SynthNoteEnds, TheMouseAndEachComputerKeyEndTheNoteTheyStarted) {
    const std::vector<StepsCase> cases = {
        {"the mouse held while a key is pressed and let go", Mode::Single,
         {{0, mouseDown(9)}, {10, down(Qt::Key_X, "x")}, {20, up(Qt::Key_X, "x")}, {30, mouseUp(9)}}},
        {"a key held while the mouse presses and lets go", Mode::Single,
         {{0, down(Qt::Key_X, "x")}, {10, mouseDown(9)}, {20, mouseUp(9)}, {30, up(Qt::Key_X, "x")}}},
        {"the key let go first, the mouse after", Mode::Single,
         {{0, mouseDown(9)}, {10, down(Qt::Key_X, "x")}, {20, mouseUp(9)}, {30, up(Qt::Key_X, "x")}}},
        {"the mouse held across a key's strummed chord", Mode::AlwaysStrum,
         {{0, mouseDown(9)}, {10, down(Qt::Key_Z, "z")}, {60, mouseUp(9)}, {600, up(Qt::Key_Z, "z")}}},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.what);
        play(inMode(c.mode), c.steps);
        EXPECT_EQ(stillSounding().join(", ").toStdString(), "") << notes().join(" / ").toStdString();
        unloadAll();
    }
}

// The channel slider dragged to its right end: channel 9.
Act channelToNine() {
    return [](FrmSynth& w) {
        const float end = static_cast<float>(w.LblCh->Width());
        w.LblCh_MouseDown(1, 0, end, 5);
        w.LblCh_MouseMove(1, 0, end, 5);
        w.LblCh_MouseUp(1, 0, end, 5);
    };
}
TEST_F(SynthNoteEnds, ANoteOffGoesToTheChannelAndKeyItsNoteOnWentTo) {
    const std::vector<StepsCase> cases = {
        {"space bar chord, the channel moved during its strum", Mode::SpaceBarStrum,
         {{0, down(Qt::Key_Space, " ")},
          {5, down(Qt::Key_Z, "z")},
          {40, channelToNine()},
          {600, up(Qt::Key_Z, "z")},
          {610, up(Qt::Key_Space, " ")}}},
        {"space bar chord, the channel moved during its strum, the space bar let go first", Mode::SpaceBarStrum,
         {{0, down(Qt::Key_Space, " ")},
          {5, down(Qt::Key_Z, "z")},
          {40, channelToNine()},
          {600, up(Qt::Key_Space, " ")},
          {610, up(Qt::Key_Z, "z")}}},
        {"strummed chord, the channel moved during its strum", Mode::AlwaysStrum,
         {{0, down(Qt::Key_Z, "z")}, {40, channelToNine()}, {600, up(Qt::Key_Z, "z")}}},
        {"strummed chord, the key let go after the channel moved, inside the strum", Mode::AlwaysStrum,
         {{0, down(Qt::Key_Z, "z")}, {40, channelToNine()}, {60, up(Qt::Key_Z, "z")}}},
        {"a single note, the channel moved while it is held", Mode::Single,
         {{0, down(Qt::Key_Z, "z")}, {10, channelToNine()}, {20, up(Qt::Key_Z, "z")}}},
        {"the mouse, the channel moved while it holds a key", Mode::Single,
         {{0, mouseDown(9)}, {10, channelToNine()}, {20, mouseUp(9)}}},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.what);
        play(inMode(c.mode), c.steps);
        EXPECT_EQ(Shared().SynthChannel, 8);
        EXPECT_EQ(stillSounding().join(", ").toStdString(), "") << notes().join(" / ").toStdString();
        unloadAll();
        Shared().SynthChannel = 0;
    }
}

// Another application takes the keyboard.
Act otherApplication() {
    return [](FrmSynth& w) {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(&w, &e);
    };
}

// The window system says the keyboard went to another window (at once, while
// Qt waits to see whether it comes back).
Act keyboardTakenAway() {
    return [](FrmSynth& w) {
        QEvent e(ui::KeyboardLostEvent());
        QApplication::sendEvent(&w, &e);
    };
}

// The Edit button: in edit mode the keys play nothing.
Act editButton() {
    return [](FrmSynth& w) { w.CmdEd_Click(); };
}

// The key-ups of what is held go elsewhere once the keyboard is lost, and do
// nothing once Edit is ticked: what sounds ends then, inside a running strum
// too, and the keys count as up, so the next press of the same key sounds
// again.
TEST_F(SynthNoteEnds, LosingTheKeyboardOrTickingEditEndsWhatIsHeldAndForgetsTheKeys) {
    const Act hide = [](FrmSynth& w) { w.Hide(); };
    const std::vector<StepsCase> cases = {
        {"another application took the keyboard with a key held", Mode::Single,
         {{0, down(Qt::Key_Z, "z")}, {10, otherApplication()}}},
        {"another application took the keyboard during a strum", Mode::AlwaysStrum,
         {{0, down(Qt::Key_Z, "z")}, {40, otherApplication()}}},
        {"another application took the keyboard with the space bar and a key held", Mode::SpaceBarStrum,
         {{0, down(Qt::Key_Space, " ")}, {5, down(Qt::Key_Z, "z")}, {40, otherApplication()}}},
        {"another application took the keyboard with the mouse on a key", Mode::Single,
         {{0, mouseDown(9)}, {10, otherApplication()}}},
        {"the window was hidden during a strum", Mode::AlwaysStrum, {{0, down(Qt::Key_Z, "z")}, {40, hide}}},
        {"the window system said the keyboard went away during a strum", Mode::AlwaysStrum,
         {{0, down(Qt::Key_Z, "z")}, {40, keyboardTakenAway()}}},
        {"Edit ticked with a key held, the key let go, Edit unticked", Mode::Single,
         {{0, down(Qt::Key_Z, "z")}, {10, editButton()}, {20, up(Qt::Key_Z, "z")}, {30, editButton()}}},
        {"Edit ticked during a strum", Mode::AlwaysStrum,
         {{0, down(Qt::Key_Z, "z")}, {40, editButton()}, {600, up(Qt::Key_Z, "z")}, {610, editButton()}}},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSynth& w = inMode(c.mode);
        play(w, c.steps);
        EXPECT_EQ(stillSounding().join(", ").toStdString(), "") << notes().join(" / ").toStdString();
        EXPECT_TRUE(w.HeldKeys.DownCodes().empty());
        // Back in the window, z sounds again and ends at its key-up.
        w.Show(ui::kModeless, nullptr);
        const int before = noteOns();
        play(w, {{0, down(Qt::Key_Z, "z")}, {600, up(Qt::Key_Z, "z")}});
        EXPECT_GT(noteOns(), before);
        EXPECT_EQ(stillSounding().join(", ").toStdString(), "") << notes().join(" / ").toStdString();
        unloadAll();
    }
}

// A key typed while a control of the window has the focus is handled once,
// through the window's key preview, even when the focus moves while its
// strum runs (the Composer button hides the window and shows the main one).
TEST_F(SynthNoteEnds, AKeyPressIsHandledOnceWhereverTheFocusGoesMeanwhile) {
    struct Case {
        const char* what;
        Act whileStrumming;
    };
    const Case cases[] = {
        {"the Composer button", [](FrmSynth& w) { w.Cmd2_Click(6); }},
        {"the focus moved to the window itself", [](FrmSynth& w) { w.setFocus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSynth& w = inMode(Mode::AlwaysStrum);
        QApplication::setActiveWindow(&w);
        w.Command1->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.Command1);
        play(w, {{0, down(Qt::Key_Z, "z")}, {40, c.whileStrumming}, {600, up(Qt::Key_Z, "z")}});
        // One press: the root, then the strum's five notes down to the root.
        EXPECT_EQ(noteOns(), 6) << notes().join(" / ").toStdString();
        EXPECT_EQ(stillSounding().join(", ").toStdString(), "") << notes().join(" / ").toStdString();
        unloadAll();
    }
}

}  // namespace
}  // namespace zl
