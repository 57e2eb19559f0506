// Chords from the computer keyboard on the synthesizer window: Qt key events
// through the window's key handlers, checked note by note on the MIDI log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/midi_log.h"
#include "support/synth_window_fixture.h"
#include "ui/ui_test_util.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

class SynthChords : public testing::SynthWindowFixture {
protected:
    static void send(FrmSynth& w, QEvent::Type type, int key, const QString& text) { testing::SendKey(w, type, key, text); }
    static void tap(FrmSynth& w, int key, const QString& text) {
        send(w, QEvent::KeyPress, key, text);
        send(w, QEvent::KeyRelease, key, text);
    }
    void TearDown() override {
        // The fake clock lives on the test's stack; the window outlives it.
        if (ui::IsLoaded<FrmSynth>()) frmsynth().StrumWait = {};
        SynthWindowFixture::TearDown();
    }
    // The strum's waits pass on `now`, which only they advance.
    static void useFakeStrumClock(FrmSynth& w, std::chrono::nanoseconds& now) {
        w.StrumWait.Now = [&now] { return now; };
        w.StrumWait.Nap = [&now](std::chrono::nanoseconds d) { now += d; };
        w.StrumWait.PumpIfInput = [] {};
        w.StrumWait.Quitting = [] { return false; };
    }
    static QStringList on(std::initializer_list<const char*> hex) {
        QStringList out;
        for (const char* n : hex) out << QStringLiteral("short 90 %1 64").arg(QLatin1String(n));
        return out;
    }
    static QStringList off(std::initializer_list<const char*> hex) {
        QStringList out;
        for (const char* n : hex) out << QStringLiteral("short 80 %1 00").arg(QLatin1String(n));
        return out;
    }
};

// "Z" plays key 0, note 36 (0x24), with the built-in scheme.
TEST_F(SynthChords, ModeAndChordTypeDecideTheNotesOfAKey) {
    struct Case {
        const char* what;
        bool always;  // mode 3 ticked, else mode 1
        const char* chordIndex;
        QStringList expected;
    };
    const Case cases[] = {
        {"single notes ignore the chord type", false, "1", on({"24"}) + off({"24"})},
        {"Major: root, then its three tones; the release silences root twice and tones", true, "1",
         on({"24", "28", "2B", "30"}) + off({"24", "24", "28", "2B", "30"})},
        {"Major 9th: the root goes out again before the four tones", true, "8",
         on({"24", "24", "28", "2B", "2F", "32"}) + off({"24", "24", "28", "2B", "2F", "32"})},
        {"chord index 0 in a chord mode: the root alone", true, "0", on({"24"}) + off({"24"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSynth& w = shown();
        (c.always ? w.Check8 : w.Check10)->SetValue(1);
        w.Text4->SetText(QString::fromLatin1(c.chordIndex));
        tap(w, Qt::Key_Z, "z");
        EXPECT_EQ(notes(), c.expected);
        unloadAll();
    }
}

TEST_F(SynthChords, ChordKeysTurnRedAndBackAtRelease) {
    FrmSynth& w = shown();
    w.Check8->SetValue(1);
    w.Text4->SetText("1");
    const QColor white = w.CmdKey(4)->BackColor();
    send(w, QEvent::KeyPress, Qt::Key_Z, "z");
    for (int k : {0, 4, 7, 12}) EXPECT_EQ(w.CmdKey(k)->BackColor(), ui::Rgb(255, 0, 0)) << k;
    send(w, QEvent::KeyRelease, Qt::Key_Z, "z");
    for (int k : {0, 4, 7, 12}) EXPECT_EQ(w.CmdKey(k)->BackColor(), white) << k;
}

// Ticking a mode box unticks the others; unticking leaves none ticked.
TEST_F(SynthChords, ModeBoxesExcludeEachOther) {
    FrmSynth& w = shown();
    EXPECT_EQ(w.Check10->Value(), 1);
    w.Check8->SetValue(1);
    EXPECT_EQ(w.Check10->Value(), 0);
    w.Check2->SetValue(1);
    EXPECT_EQ(w.Check8->Value(), 0);
    w.Check2->SetValue(0);
    EXPECT_EQ(w.Check10->Value() + w.Check2->Value() + w.Check8->Value(), 0);
}

// A mode box takes the click anywhere on its face, not only over its caption.
TEST_F(SynthChords, AModeBoxTakesTheClickAcrossItsWholeFace) {
    FrmSynth& w = shown();
    const int width = w.Check8->width(), middle = w.Check8->height() / 2;
    for (int x : {1, 6, 11, 14, 20, width - 2}) {
        w.Check8->SetValue(0);
        ui::testing::Press(w.Check8, QPoint(x, middle));
        ui::testing::Release(w.Check8, QPoint(x, middle));
        EXPECT_EQ(w.Check8->Value(), 1) << "x " << x << " of " << width;
        EXPECT_EQ(w.Check10->Value(), 0) << "x " << x;
    }
}

// Mode 2 with the space bar held strums from the highest tone down to the
// root, one strum delay (Text1 x 10 ms) apart, on a fake clock.
TEST_F(SynthChords, SpaceBarChordIsStrummedHighestFirst) {
    FrmSynth& w = shown();
    std::chrono::nanoseconds now{0};
    useFakeStrumClock(w, now);
    w.Check2->SetValue(1);
    w.Text4->SetText("1");
    w.Text1->SetText("3");
    send(w, QEvent::KeyPress, Qt::Key_Space, " ");
    ASSERT_EQ(w.Label5->Caption(), "32");
    send(w, QEvent::KeyPress, Qt::Key_Z, "z");
    EXPECT_GE(now, std::chrono::milliseconds(90));
    EXPECT_LT(now, std::chrono::milliseconds(100));
    send(w, QEvent::KeyRelease, Qt::Key_Z, "z");
    // The space bar's own typed character sounds no key; the release sends
    // the root's note-off once, from the chord release.
    EXPECT_EQ(notes(), on({"24", "30", "2B", "28", "24"}) + off({"24", "28", "2B", "30"}));
    send(w, QEvent::KeyRelease, Qt::Key_Space, " ");
}

// Every tone a key starts ends when that key goes up, whatever changed while
// it was held: the space bar let go first in mode 2 (its strummed tones end
// in the order they went out), another chord type, or another octave.
TEST_F(SynthChords, EveryToneAKeyStartedEndsAtItsRelease) {
    struct Case {
        const char* what;
        bool spaceBarMode;  // mode 2 with the space bar held, else mode 3
        std::function<void(FrmSynth&)> whileHeld;
        QStringList expectedOffs;
    };
    const Case cases[] = {
        {"mode 2, the space bar let go before the key", true,
         [](FrmSynth& w) { send(w, QEvent::KeyRelease, Qt::Key_Space, " "); }, off({"24", "30", "2B", "28"})},
        {"mode 3, the chord type changed to Minor", false, [](FrmSynth& w) { w.Text4->SetText("2"); },
         off({"24", "24", "27", "2B", "30", "28"})},
        {"mode 3, an octave up", false, [](FrmSynth&) { Shared().Transpose = 12; },
         off({"30", "30", "34", "37", "3C", "24", "28", "2B"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSynth& w = shown();
        std::chrono::nanoseconds now{0};
        useFakeStrumClock(w, now);
        (c.spaceBarMode ? w.Check2 : w.Check8)->SetValue(1);
        w.Text4->SetText("1");
        if (c.spaceBarMode) send(w, QEvent::KeyPress, Qt::Key_Space, " ");
        send(w, QEvent::KeyPress, Qt::Key_Z, "z");
        const qsizetype ons = notes().size();
        c.whileHeld(w);
        send(w, QEvent::KeyRelease, Qt::Key_Z, "z");
        EXPECT_EQ(notes().mid(ons), c.expectedOffs);
        Shared().Transpose = 0;
        w.StrumWait = {};
        unloadAll();
    }
}

// A release that runs inside the key's own strum (the strum's waits handle
// pending input) cannot silence tones not yet sent: what the strum sends
// after it ends as soon as the strum is over.
TEST_F(SynthChords, AReleaseInsideItsOwnStrumEndsTheTonesSentAfterIt) {
    FrmSynth& w = shown();
    std::chrono::nanoseconds now{0};
    useFakeStrumClock(w, now);
    bool released = false;
    w.StrumWait.PumpIfInput = [&] {
        if (std::exchange(released, true)) return;
        send(w, QEvent::KeyRelease, Qt::Key_Z, "z");
    };
    w.Check8->SetValue(1);
    w.Chkstrum->SetValue(1);
    w.Text4->SetText("1");
    send(w, QEvent::KeyPress, Qt::Key_Z, "z");
    ASSERT_TRUE(released);
    // Root, highest tone; the release (root twice, the chord); the rest of
    // the strum; then the offs of what it sent after the release.
    EXPECT_EQ(notes(), on({"24", "30"}) + off({"24", "24", "28", "2B", "30"}) + on({"2B", "28", "24"}) +
                           off({"2B", "28", "24"}));
}

// Keys pressed and let go while chords are being strummed: each key event
// comes at its time on a fake clock, handled inside whichever strum wait is
// running then, as the strum's waits handle pending input. Whatever nests in
// whatever, every note-on ends: with its key's release, or after the strum
// that sent it when its key was already up.
TEST_F(SynthChords, OverlappingKeysDuringAStrumLeaveNoNoteSounding) {
    struct Event {
        int ms;
        QEvent::Type type;
        int key;
        const char* text;
    };
    constexpr auto Down = QEvent::KeyPress;
    constexpr auto Up = QEvent::KeyRelease;
    struct Case {
        const char* what;
        bool spaceBarMode;  // mode 2 with the space bar held, else mode 3 with Strum
        const char* strumValue;
        std::vector<Event> events;
    };
    const std::vector<Case> cases = {
        {"mode 3, slowest strum: z, x, z up, x up 30 ms apart", false, "11",
         {{0, Down, Qt::Key_Z, "z"}, {30, Down, Qt::Key_X, "x"}, {60, Up, Qt::Key_Z, "z"}, {90, Up, Qt::Key_X, "x"}}},
        {"mode 2, space bar held, slowest strum", true, "11",
         {{0, Down, Qt::Key_Z, "z"}, {30, Down, Qt::Key_X, "x"}, {60, Up, Qt::Key_Z, "z"}, {90, Up, Qt::Key_X, "x"}}},
        {"mode 3, default strum: a quick run z x c", false, "1",
         {{0, Down, Qt::Key_Z, "z"},
          {8, Down, Qt::Key_X, "x"},
          {12, Up, Qt::Key_Z, "z"},
          {16, Down, Qt::Key_C, "c"},
          {21, Up, Qt::Key_X, "x"},
          {27, Up, Qt::Key_C, "c"}}},
        {"mode 3, slowest strum: x pressed and let go inside z's strum, z held on", false, "11",
         {{0, Down, Qt::Key_Z, "z"}, {30, Down, Qt::Key_X, "x"}, {60, Up, Qt::Key_X, "x"}, {500, Up, Qt::Key_Z, "z"}}},
        {"mode 2, digits, whose typed characters find their keys again after a key pressed inside the strum",
         true, "5",
         {{0, Down, Qt::Key_4, "4"}, {30, Down, Qt::Key_8, "8"}, {60, Up, Qt::Key_4, "4"}, {90, Up, Qt::Key_8, "8"}}},
        {"mode 3, slowest strum: z let go and pressed again inside its own strum", false, "11",
         {{0, Down, Qt::Key_Z, "z"}, {30, Up, Qt::Key_Z, "z"}, {60, Down, Qt::Key_Z, "z"}, {500, Up, Qt::Key_Z, "z"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSynth& w = shown();
        std::chrono::nanoseconds now{0};
        size_t next = 0;
        const auto deliver = [&] { 
            const Event e = c.events[next++];
            send(w, e.type, e.key, QString::fromLatin1(e.text));
        };
        w.StrumWait.Now = [&now] { return now; };
        w.StrumWait.Nap = [&now](std::chrono::nanoseconds d) { now += std::min<std::chrono::nanoseconds>(d, std::chrono::milliseconds(1)); };
        w.StrumWait.PumpIfInput = [&] {
            while (next < c.events.size() && std::chrono::milliseconds(c.events[next].ms) <= now) deliver();
        };
        w.StrumWait.Quitting = [] { return false; };
        (c.spaceBarMode ? w.Check2 : w.Check8)->SetValue(1);
        w.Chkstrum->SetValue(c.spaceBarMode ? 0 : 1);
        w.Text4->SetText("1");
        w.Text1->SetText(QString::fromLatin1(c.strumValue));
        if (c.spaceBarMode) send(w, QEvent::KeyPress, Qt::Key_Space, " ");
        while (next < c.events.size()) {
            now = std::max(now, std::chrono::nanoseconds(std::chrono::milliseconds(c.events[next].ms)));
            deliver();
        }
        if (c.spaceBarMode) send(w, QEvent::KeyRelease, Qt::Key_Space, " ");
        EXPECT_EQ(stillSounding().join(", ").toStdString(), "") << notes().join(" / ").toStdString();
        w.StrumWait = {};
        unloadAll();
    }
}

}  // namespace
}  // namespace zl
