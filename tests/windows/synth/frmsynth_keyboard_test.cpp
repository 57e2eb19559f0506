// The computer keyboard on the synthesizer window: Qt key events through the
// window's key preview, including the keyboard's auto-repeat, reach the MIDI
// log as one note-on and one note-off; the compose loop's key state follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/score/shared_state.h"
#include "platform/midi_out.h"
#include "platform/settings_store.h"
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
        QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(&w, &e);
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
