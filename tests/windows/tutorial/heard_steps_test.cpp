// The lesson steps meant to be heard reach the MIDI output also when the
// media player has left it closed: the MIDI lesson plays its saved file
// through the Recording toolbar, whose player closes the output first, and
// the steps after it must still sound. Checked on the logging device's file.
#include <QFile>
#include <functional>

#include "core/score/midi_helpers.h"
#include "support/silent_audio.h"
#include "tutorial_fixture.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"

namespace zl {
namespace {

// The media player plays into the silent output, paced faster than real time.
class HeardSteps : public testing::TutorialTest {
protected:
    static void SetUpTestSuite() { testing::StartSilentAudio(16); }
    static void TearDownTestSuite() { testing::StopSilentAudio(); }
    void TearDown() override {
        if (ui::IsLoaded<Record>()) record().Unload();
        TutorialTest::TearDown();
    }

    // The logged calls after the last "close" (all of them without one).
    QStringList callsAfterLastClose() const {
        const QStringList calls = midiCalls();
        return calls.mid(calls.lastIndexOf("close") + 1);
    }
};

// A logged "short" call of the given kind (its status's high digit, "9" for
// a note-on, "C" for a program change); a note-on needs a velocity above 0.
bool Sends(const QStringList& calls, QChar kind) {
    for (const QString& c : calls) {
        const QStringList f = c.split(' ');
        if (f.size() != 4 || f[0] != "short" || f[1].front() != kind) continue;
        if (kind != '9' || f[3] != "00") return true;
    }
    return false;
}

TEST_F(HeardSteps, TheSetupLessonsPlayAfterTheMidiLessonsPlayedFileSounds) {
    Wiz& w = openTutorial();
    w.L1M_Click(1);
    const QString mid = data_.filePath("lesson.mid");
    dialogs_.answer(data_.filePath("lesson"), 1);  // the MIDI filter
    w.L1M_Click(2);
    ASSERT_TRUE(QFile::exists(mid));
    w.L1M_Click(3);
    dialogs_.answer(mid);
    w.L1M_Click(4);
    ASSERT_EQ(record().Text6->Text(), mid);
    w.L1M_Click(5);
    ASSERT_TRUE(midiCalls().contains("close"));  // the player closed the output
    EXPECT_TRUE(callsAfterLastClose().filter("short").isEmpty());

    w.L1S_Click(6);
    Shared().Score.Tempo = 400;
    w.L1S_Click(7);
    const QStringList after = callsAfterLastClose();
    EXPECT_TRUE(Sends(after, '9')) << after.join('|').toStdString();
}

// Each step that plays the score or sends a chosen instrument, on an output
// the player has just closed: it opens the output and is heard.
TEST_F(HeardSteps, EveryPlayAndChooserStepOpensTheClosedOutputFirst) {
    using Click = std::function<void(Wiz&)>;
    const struct {
        const char* step;
        Click prepare;
        Click run;
        QChar kind;
    } cases[] = {
        {"Composing 7", [](Wiz& w) { w.L1_Click(5); }, [](Wiz& w) { w.L1_Click(6); }, '9'},
        {"Chords 2", {}, [](Wiz& w) { w.L2_Click(1); }, 'C'},
        {"Chords 7", [](Wiz& w) { w.L2_Click(2); }, [](Wiz& w) { w.L2_Click(6); }, '9'},
        {"Chords 8", [](Wiz& w) { w.L2_Click(2); }, [](Wiz& w) { w.L2_Click(7); }, '9'},
        {"Percussion 11", [](Wiz& w) { w.L1_Click(5); }, [](Wiz& w) { w.Lp1_Click(11); }, '9'},
        {"Setup 4", {}, [](Wiz& w) { w.L1S_Click(4); }, 'C'},
        {"Setup 7", [](Wiz& w) { w.L1S_Click(6); }, [](Wiz& w) { w.L1S_Click(7); }, '9'},
        {"Quick Compose 4", {}, [](Wiz& w) { w.LQ1_Click(3); }, 'C'},
        {"Quick Compose 9", [](Wiz& w) { w.LQ1_Click(1); }, [](Wiz& w) { w.LQ1_Click(8); }, '9'},
    };
    Wiz& w = openTutorial();
    chooserAnswer = pickProgram(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        if (c.prepare) c.prepare(w);
        Shared().Score.Tempo = 400;
        CloseMidiOut();  // as the player leaves it
        clearMidiLog();
        c.run(w);
        const QStringList calls = midiCalls();
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_TRUE(calls.front().startsWith("open ")) << calls.join('|').toStdString();
        EXPECT_TRUE(Sends(calls, c.kind)) << calls.join('|').toStdString();
    }
}

}  // namespace
}  // namespace zl
