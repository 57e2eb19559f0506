// The synthesizer's metronome panel: switching it on beats on the lamps and,
// with "Tone" ticked, clicks on the fifteenth channel; switching it off stops
// the beats; a preset or a slider release while it runs restarts it at the
// new tempo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>

#include "core/score/shared_state.h"
#include "core/synth/metronome_panel.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/vb_color.h"
#include "support/midi_log.h"
#include "support/synth_window_fixture.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

class SynthMetronome : public testing::SynthWindowFixture {
protected:
    // The click messages logged so far (channel 15's note-offs and note-ons).
    QStringList clicks() const {
        QStringList out;
        for (const QString& c : testing::MidiLogCalls(log_))
            if (c.startsWith("short 8E") || c.startsWith("short 9E")) out << c;
        return out;
    }
    static bool waitFor(const std::function<bool()>& done) {
        QDeadlineTimer limit(10000);
        while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    }
    static metro::LampColours lamps(FrmSynth& w) {
        metro::LampColours out{};
        for (int i = 0; i < metro::kLampCount; ++i)
            out[i] = static_cast<uint32_t>(ui::ToVbColor(w.pctBeat(i)->BackColor()));
        return out;
    }

};

TEST_F(SynthMetronome, LampsRestAfterLoadAndTheLampPanelShowsOnlyWhileRunning) {
    FrmSynth& w = shown();
    EXPECT_EQ(lamps(w), metro::LampsForBeat(0));
    EXPECT_EQ(w.txtValue->Text(), "120");
    EXPECT_TRUE(w.Optbeat(2)->Value());
    EXPECT_FALSE(w.Picmetro->Visible());
    w.chkRunning->SetValue(1);
    EXPECT_TRUE(w.Picmetro->Visible());
    EXPECT_TRUE(w.cMetronome1.Running());
    w.chkRunning->SetValue(0);
    EXPECT_FALSE(w.Picmetro->Visible());
    EXPECT_FALSE(w.cMetronome1.Running());
}

TEST_F(SynthMetronome, WithToneTickedEachBeatLightsItsLampAndClicks) {
    FrmSynth& w = shown();
    Shared().Transpose = 12;
    w.Check9->SetValue(1);
    w.txtValue->SetText("300");
    w.chkRunning->SetValue(1);
    ASSERT_TRUE(waitFor([&] { return w.cMetronome1.Beat() >= 2; }));
    w.chkRunning->SetValue(0);
    // A beat's click is handed to the output ahead of its time and sounds
    // then, also when the metronome was switched off meanwhile.
    ASSERT_TRUE(waitFor([&] { return clicks().size() >= 4; }));

    // Off of the previous beat's key, then on of this beat's, 12 semitones up.
    const QStringList expected{"short 8E 54 00", "short 9E 42 64", "short 8E 42 00", "short 9E 4C 64"};
    EXPECT_EQ(clicks().mid(0, 4), expected);
    EXPECT_EQ(lamps(w), metro::LampsForBeat(2)) << "the lamps of the last beat stay until the next";
    EXPECT_EQ(w.cMetronome1.Beat(), 0);
    EXPECT_FALSE(w.cMetronome1.Running());
}

TEST_F(SynthMetronome, WithoutToneTheBeatsLightTheLampsSilently) {
    FrmSynth& w = shown();
    w.txtValue->SetText("300");
    w.chkRunning->SetValue(1);
    ASSERT_TRUE(waitFor([&] { return w.cMetronome1.Beat() >= 2; }));
    EXPECT_NE(lamps(w), metro::LampsForBeat(0));
    w.chkRunning->SetValue(0);
    EXPECT_TRUE(clicks().isEmpty()) << clicks().join('\n').toStdString();
}

// The tempo box takes the slider's whole numbers, 0 to 300; anything else
// typed is refused and the box shows the tempo it held before, so switching
// on never runs a tempo the box did not show as a number.
TEST_F(SynthMetronome, TheTempoBoxTakesOnlyAWholeNumberInTheSlidersRange) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"99999", "120"}, {"301", "120"}, {"-5", "120"}, {"abc", "120"}, {"-", "120"},
                          {"", "120"},      {"12.5", "120"}, {"90 bpm", "120"}, {" 90", "120"}, {"300", "300"},
                          {"0", "0"},       {"45", "45"},   {"060", "060"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FrmSynth& w = shown();
        w.txtValue->SetText(c.typed);
        EXPECT_EQ(w.txtValue->Text(), c.shown);
        w.chkRunning->SetValue(1);
        EXPECT_EQ(w.cMetronome1.BeatsPerMinute(), QString::fromLatin1(c.shown).toInt());
        w.chkRunning->SetValue(0);
        unloadAll();
    }
}

// Typed over, the box keeps the last whole number: a key that would leave a
// text that is no tempo ("-", a letter) changes nothing.
TEST_F(SynthMetronome, AKeyTypedIntoTheTempoBoxThatMakesNoTempoChangesNothing) {
    FrmSynth& w = shown();
    const auto typeOver = [&](const QString& keys) {
        w.txtValue->SetSelStart(0);
        w.txtValue->SetSelLength(static_cast<int>(w.txtValue->Text().size()));
        QLineEdit* editor = w.txtValue->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        for (const QChar c : keys) {
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(t, c.toUpper().unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor, &e);
            }
        }
    };
    typeOver("-");
    EXPECT_EQ(w.txtValue->Text(), "120");
    typeOver("a");
    EXPECT_EQ(w.txtValue->Text(), "120");
    typeOver("9x0");
    EXPECT_EQ(w.txtValue->Text(), "90");
    w.chkRunning->SetValue(1);
    EXPECT_EQ(w.cMetronome1.BeatsPerMinute(), 90);
}

TEST_F(SynthMetronome, PresetsAndTheSliderReleaseRestartARunningMetronomeAtTheNewTempo) {
    FrmSynth& w = shown();
    w.Optbeat(4)->SetValue(true);
    EXPECT_EQ(w.txtValue->Text(), "240");
    EXPECT_FALSE(w.cMetronome1.Running()) << "a preset alone does not switch it on";

    w.chkRunning->SetValue(1);
    EXPECT_EQ(w.cMetronome1.BeatsPerMinute(), 240);
    w.Optbeat(0)->SetValue(true);
    EXPECT_EQ(w.cMetronome1.BeatsPerMinute(), 30);
    EXPECT_TRUE(w.cMetronome1.Running());

    // Right button: back to 120, which takes effect on release.
    w.Lblbeats_MouseDown(2, 0, 1, 1);
    EXPECT_EQ(w.txtValue->Text(), "120");
    EXPECT_EQ(w.cMetronome1.BeatsPerMinute(), 30);
    w.Lblbeats_MouseUp(2, 0, 1, 1);
    EXPECT_EQ(w.cMetronome1.BeatsPerMinute(), 120);
}

}  // namespace
}  // namespace zl
