// The computer keyboard on the synthesizer window: Qt key events through the
// window's key preview, including the keyboard's auto-repeat, reach the MIDI
// log as one note-on and one note-off; the compose loop's key state follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/midi_log.h"
#include "support/synth_window_fixture.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

class SynthKeyboard : public testing::SynthWindowFixture {
protected:
    static void send(FrmSynth& w, QEvent::Type type, int key, const QString& text, bool repeat) {
        testing::SendKey(w, type, key, text, repeat);
    }
};

TEST_F(SynthKeyboard, HeldKeyWithAutoRepeatGivesOneNoteOnAndOneNoteOff) {
    FrmSynth& w = shown();
    send(w, QEvent::KeyPress, Qt::Key_Z, "z", false);
    for (int i = 0; i < 20; ++i) {
        send(w, QEvent::KeyRelease, Qt::Key_Z, "z", true);
        send(w, QEvent::KeyPress, Qt::Key_Z, "z", true);
    }
    EXPECT_EQ(w.ComposeKeys.KeyDownFlag, -1);
    EXPECT_EQ(w.ComposeKeys.Text7, "91");
    send(w, QEvent::KeyRelease, Qt::Key_Z, "z", false);
    EXPECT_EQ(notes(), (QStringList{"short 90 24 64", "short 80 24 00"}));
    EXPECT_EQ(w.ComposeKeys.KeyDownFlag, 0);
    EXPECT_EQ(w.ComposeKeys.CurrentKeyChar, "-1");
}

// Under X a held key's auto-repeat sometimes delivers a release without the
// repeat mark; the press right after it shows the key never went up.
TEST_F(SynthKeyboard, AnUnmarkedRepeatReleaseInsideTheGraceKeepsTheNoteSounding) {
    FrmSynth& w = shown();
    w.KeyReleaseGraceMs = 30;
    send(w, QEvent::KeyPress, Qt::Key_Z, "z", false);
    for (int i = 0; i < 5; ++i) {
        send(w, QEvent::KeyRelease, Qt::Key_Z, "z", false);
        send(w, QEvent::KeyPress, Qt::Key_Z, "z", true);
    }
    send(w, QEvent::KeyRelease, Qt::Key_Z, "z", false);
    EXPECT_EQ(notes(), (QStringList{"short 90 24 64"}));
    QDeadlineTimer deadline(5000);
    while (notes().size() < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(notes(), (QStringList{"short 90 24 64", "short 80 24 00"}));
    EXPECT_EQ(w.ComposeKeys.KeyDownFlag, 0);
}

// A player's holds: a press, the keyboard's auto-repeat while the key is
// held, the release. Under X the repeats come as presses alone (the server
// is asked for that) or as marked release and press pairs.
struct Hold {
    int key;
    const char* text;
};
enum class Repeat { PressesOnly, MarkedPairs };

void hold(FrmSynth& w, const Hold& h, Repeat repeat, int repeats = 12) {
    auto send = [&w](QEvent::Type type, int key, const QString& text, bool rep) {
        testing::SendKey(w, type, key, text, rep);
    };
    send(QEvent::KeyPress, h.key, h.text, false);
    for (int i = 0; i < repeats; ++i) {
        if (repeat == Repeat::MarkedPairs) send(QEvent::KeyRelease, h.key, h.text, true);
        send(QEvent::KeyPress, h.key, h.text, repeat == Repeat::MarkedPairs);
    }
    send(QEvent::KeyRelease, h.key, h.text, false);
}

TEST_F(SynthKeyboard, EveryHoldOfAnyKeyGivesOneNoteOnAndOneNoteOff) {
    const Hold z{Qt::Key_Z, "z"}, x{Qt::Key_X, "x"}, comma{Qt::Key_Comma, ","}, one{Qt::Key_1, "1"};
    struct Case {
        const char* what;
        std::vector<Hold> holds;
        QStringList expected;
    };
    const Case cases[] = {
        {"the same key held twice", {z, z},
         {"short 90 24 64", "short 80 24 00", "short 90 24 64", "short 80 24 00"}},
        {"the same key three times, then another", {z, z, z, x},
         {"short 90 24 64", "short 80 24 00", "short 90 24 64", "short 80 24 00", "short 90 24 64",
          "short 80 24 00", "short 90 26 64", "short 80 26 00"}},
        {"a typed key held twice", {comma, comma},
         {"short 90 30 64", "short 80 30 00", "short 90 30 64", "short 80 30 00"}},
        {"a digit, then a letter, then the digit", {one, z, one},
         {"short 90 45 64", "short 80 45 00", "short 90 24 64", "short 80 24 00", "short 90 45 64",
          "short 80 45 00"}},
    };
    for (Repeat repeat : {Repeat::PressesOnly, Repeat::MarkedPairs}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (repeat == Repeat::PressesOnly ? ", repeats as presses"
                                                                               : ", repeats as marked pairs"));
            FrmSynth& w = shown();
            for (const Hold& h : c.holds) hold(w, h, repeat);
            EXPECT_EQ(notes(), c.expected);
            unloadAll();
        }
    }
}

// Each press of a key of the scheme sounds, whatever came before it: a key
// the scheme does not hold, the space bar, the mouse on that key, or another
// key held across it.
TEST_F(SynthKeyboard, EachPressOfASchemeKeySoundsWhateverCameBefore) {
    struct Case {
        const char* what;
        std::function<void(SynthKeyboard&, FrmSynth&)> before;
    };
    const Case cases[] = {
        {"a key outside the scheme",
         [](SynthKeyboard&, FrmSynth& w) {
             hold(w, {Qt::Key_X, "x"}, Repeat::PressesOnly, 0);
             hold(w, {Qt::Key_A, "a"}, Repeat::PressesOnly, 0);
         }},
        {"the space bar",
         [](SynthKeyboard&, FrmSynth& w) {
             hold(w, {Qt::Key_X, "x"}, Repeat::PressesOnly, 0);
             hold(w, {Qt::Key_Space, " "}, Repeat::PressesOnly, 0);
         }},
        {"the mouse on the same key",
         [](SynthKeyboard&, FrmSynth& w) {
             w.CmdKey_MouseDown(2, 1, 0, 2, 2);
             w.CmdKey_MouseUp(2, 1, 0, 2, 2);
         }},
        {"another key held across it",
         [](SynthKeyboard&, FrmSynth& w) {
             send(w, QEvent::KeyPress, Qt::Key_Z, "z", false);
             send(w, QEvent::KeyPress, Qt::Key_X, "x", false);
             send(w, QEvent::KeyRelease, Qt::Key_X, "x", false);
             send(w, QEvent::KeyRelease, Qt::Key_Z, "z", false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSynth& w = shown();
        c.before(*this, w);
        const qsizetype before = notes().size();
        send(w, QEvent::KeyPress, Qt::Key_X, "x", false);
        send(w, QEvent::KeyRelease, Qt::Key_X, "x", false);
        EXPECT_EQ(notes().mid(before), (QStringList{"short 90 26 64", "short 80 26 00"}));
        unloadAll();
    }
}

// A key that sounded nothing releases nothing: holding "," while "a" (not in
// the scheme) goes down and up leaves "," sounding until its own release.
TEST_F(SynthKeyboard, AKeyOutsideTheSchemeReleasesNoOtherKey) {
    FrmSynth& w = shown();
    send(w, QEvent::KeyPress, Qt::Key_Comma, ",", false);
    hold(w, {Qt::Key_A, "a"}, Repeat::PressesOnly, 0);
    hold(w, {Qt::Key_Space, " "}, Repeat::PressesOnly, 0);
    EXPECT_EQ(notes(), (QStringList{"short 90 30 64"}));
    send(w, QEvent::KeyRelease, Qt::Key_Comma, ",", false);
    EXPECT_EQ(notes(), (QStringList{"short 90 30 64", "short 80 30 00"}));
}

// "," sounds through its typed character and is released by its key-up,
// which lies outside the looked-up codes.
TEST_F(SynthKeyboard, PunctuationSoundsThroughTheTypedCharacter) {
    FrmSynth& w = shown();
    send(w, QEvent::KeyPress, Qt::Key_Comma, ",", false);
    EXPECT_EQ(w.Keys.TypedKeyIndex, 12);
    send(w, QEvent::KeyRelease, Qt::Key_Comma, ",", false);
    EXPECT_EQ(notes(), (QStringList{"short 90 30 64", "short 80 30 00"}));
}

TEST_F(SynthKeyboard, EditModeSoundsNothingAndKeepsTheFlag) {
    FrmSynth& w = shown();
    w.CmdEd_Click();
    ASSERT_EQ(w.Check1->Value(), 1);
    send(w, QEvent::KeyPress, Qt::Key_Z, "z", false);
    send(w, QEvent::KeyRelease, Qt::Key_Z, "z", false);
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(w.ComposeKeys.KeyDownFlag, 0);
}

}  // namespace
}  // namespace zl
