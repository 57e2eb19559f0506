// The keyboard synthesizer window: what its first open sends, the mouse on
// the on-screen keys, the panic bar, the octave shift, the sound sliders, the
// resize layout and closing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "core/score/command_bar_tables.h"
#include "core/score/shared_state.h"
#include "core/synth/key_layout.h"
#include "core/synth/synth_device.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/midi_log.h"
#include "support/synth_window_fixture.h"
#include "ui/ui_test_util.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/synth/frmsynth.h"
#include "core/synth/channel_table.h"
#include "platform/ui/slider_math.h"

namespace zl {
namespace {

using ui::testing::MoveTo;
using ui::testing::Press;
using ui::testing::Release;

QString hex(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }
QString shortMsg(int status, int d1, int d2) {
    return QStringLiteral("short %1 %2 %3").arg(hex(status), hex(d1), hex(d2));
}

class SynthWindow : public testing::SynthWindowFixture {
protected:
    void SetUp() override {
        SynthWindowFixture::SetUp();
        Shared().MidiOutCount = 2;
    }
    void clearLog() const { testing::ClearMidiLog(log_); }
    static QPoint middleOf(const QWidget* w) { return QPoint(w->width() / 2, w->height() - 4); }

};

TEST_F(SynthWindow, FirstOpenSendsThePercussionProgramTheChannelTableThenItsOwnVolumeAndProgram) {
    settings::SaveSetting("Devices", "1");
    FrmSynth& w = frmsynth();
    const QStringList c = calls();
    const qsizetype open = c.indexOf("open 1");
    ASSERT_GE(open, 0) << c.join('\n').toStdString();

    // Programs of the sixteen channels, as the start-up table sets them.
    const int programs[16] = {0, 16, 24, 34, 48, 50, 52, 61, 80, 0, 85, 89, 91, 97, 115, 102};
    QStringList expected{shortMsg(0xC9, 0, 0)};
    for (int ch = 0; ch < 16; ++ch) {
        expected << shortMsg(0xC0 + ch, programs[ch], 0) << shortMsg(0xB0 + ch, 7, 100)
                 << shortMsg(0xB0 + ch, 10, 64) << shortMsg(0xB0 + ch, 91, 0) << shortMsg(0xB0 + ch, 93, 0)
                 << shortMsg(0xB0 + ch, 1, 0) << shortMsg(0xB0 + ch, 64, 0);
    }
    expected << shortMsg(0xB0, 7, 127) << shortMsg(0xC0, 24, 0);
    EXPECT_EQ(c.mid(open + 1), expected);
    EXPECT_EQ(w.Text14->Text(), "8325");
    EXPECT_EQ(w.LblInstrument->Caption(), "Nylon Guitar");
    EXPECT_EQ(w.Combo1->Text(), "MIDI Mapper");
    EXPECT_EQ(w.Combo1->ListCount(), 3);
}

TEST_F(SynthWindow, TheEditSwitchAndTheChannelLabelStartAsDesigned) {
    FrmSynth& w = frmsynth();
    EXPECT_EQ(w.CmdEd->ToolTipText(), "Edit Keyboard setup");
    EXPECT_EQ(w.Check1->Caption(), "Edit");
    EXPECT_FALSE(w.Check1->Visible());
    EXPECT_EQ(w.Check1->Value(), 0);
    EXPECT_EQ(w.LblChannel->Caption(), " Ch 0");
}

// The recorder opened from the synthesizer offers the keyboard alone, so
// Start Recording records what is played here, not the hidden main score.
TEST_F(SynthWindow, TheRecordingToolbarButtonOffersTheKeyboardAsTheOnlySource) {
    FrmSynth& w = shown();
    w.Cmd2_Click(5);
    Record& r = record();
    EXPECT_TRUE(r.Visible());
    EXPECT_TRUE(r.Optsourcekeyboard->Enabled());
    EXPECT_TRUE(r.Optsourcekeyboard->Value());
    EXPECT_FALSE(r.Optsourcesng->Value());
    EXPECT_FALSE(r.Optsourcesng->Enabled());
    EXPECT_FALSE(r.Optsourcemid->Enabled());
    r.Unload();
}

// The recorder offers what the window it serves needs: the keyboard alone
// while it serves the synthesizer, every source (and the score chosen
// again) once the main window has it, whether the synthesizer handed it
// over or the main window showed it; and a keyboard recording that cannot
// start says why on the status line.
TEST_F(SynthWindow, TheRecorderOffersEverySourceAgainOnceItServesTheMainWindow) {
    const struct {
        const char* what;
        void (*toMain)();
    } cases[] = {
        {"the main window's Recording toolbar button, the synthesizer still up",
         [] { form1().Cmd2_Click(commandbar::kRecordingToolbar); }},
        {"the synthesizer's button back to the main window",
         [] {
             frmsynth().Cmd2_Click(6);
             form1().Cmd2_Click(commandbar::kRecordingToolbar);
         }},
        {"the same without the main window's button", [] { frmsynth().Cmd2_Click(6); }},
    };
    for (const auto& c : cases) {
        FrmSynth& w = shown();
        w.Cmd2_Click(5);
        Record& r = record();
        ASSERT_EQ(r.Owner(), &w) << c.what;
        ASSERT_FALSE(r.Optsourcesng->Enabled()) << c.what;
        c.toMain();
        EXPECT_TRUE(r.Visible()) << c.what;
        EXPECT_EQ(r.Owner(), &form1()) << c.what;
        for (ui::OptionButton* o : {r.Optsourcesng, r.Optsourcemid, r.Optsourcekeyboard})
            EXPECT_TRUE(o->Enabled()) << c.what << " " << o->Caption().toStdString();
        EXPECT_TRUE(r.Optsourcesng->Value()) << c.what;
        // Back to the synthesizer: the keyboard alone again.
        w.Show(ui::kModeless, nullptr);
        w.Cmd2_Click(5);
        EXPECT_EQ(r.Owner(), &w) << c.what;
        EXPECT_TRUE(r.Optsourcekeyboard->Value()) << c.what;
        EXPECT_FALSE(r.Optsourcemid->Enabled()) << c.what;
        r.Unload();
        w.Hide();
    }

    // The keyboard chosen while the synthesizer is not up: the reason stays.
    Record& r = record();
    r.Show(ui::kModeless, &form1());
    r.Optsourcekeyboard->SetValue(true);
    r.CmdrecordSNG_Click();
    EXPECT_EQ(r.Erbox->Caption(), "The keyboard synthesizer is not open. Recording Cancelled");
    EXPECT_TRUE(r.CmdrecordSNG->Visible());
    r.Unload();
}

// The stored volume is the one the label shows and the knob stands at; the
// other knobs stand at their start values.
TEST_F(SynthWindow, EveryKnobStandsWhereItsValueIsAtLoad) {
    for (const char* stored : {"127", "80", "0"}) {
        SetUp();
        settings::SaveSetting("Volume", stored);
        FrmSynth& w = frmsynth();
        const auto fraction = [](const ui::Label& track, const ui::Control& knob, bool vertical) {
            const double offset = vertical ? knob.Top() - track.Top() : knob.Left() - track.Left();
            return offset / (vertical ? ui::SliderTravel(track.Height(), knob.Height())
                                      : ui::SliderTravel(track.Width(), knob.Width()));
        };
        EXPECT_EQ(w.SynthVolume, QString(stored).toInt());
        EXPECT_EQ(w.Label11->Caption(), stored);
        EXPECT_EQ(synth::VolumeFromFraction(fraction(*w.lblVolume, *w.lblVolumePtr, false)), w.SynthVolume) << stored;
        // The channel knob stands at the channel in use; its label keeps its
        // start text " Ch 0" until the knob is moved.
        EXPECT_EQ(synth::ChannelFromFraction(fraction(*w.LblCh, *w.LblChPtr, false)), Shared().SynthChannel);
        EXPECT_EQ(synth::PanShownFromFraction(fraction(*w.LblPan, *w.LblPanPtr, true)), 0);
        for (const auto& [track, knob] : {std::pair{w.LblReverb, w.LblReverbPtr}, std::pair{w.LblChorus, w.LblChorusPtr},
                                          std::pair{w.LblMod, w.lblModPtr}})
            EXPECT_EQ(synth::EffectFromFraction(fraction(*track, *knob, true)), 0) << track->Name().toStdString();
        TearDown();
    }
}

TEST_F(SynthWindow, AnInstrumentChosenEarlierInTheRunIsNotSentAgain) {
    Shared().Run.CurrentInstrumentName = "Violin";
    frmsynth();
    const QStringList c = calls();
    EXPECT_EQ(c.last(), shortMsg(0xB0, 7, 127));
    EXPECT_EQ(frmsynth().LblInstrument->Caption(), "Nylon Guitar");
}

TEST_F(SynthWindow, EachMousePressSoundsOnceAndEachReleaseSilencesOnce) {
    FrmSynth& w = shown();
    struct Case { int key; int note; } cases[] = {{0, 36}, {1, 37}, {43, 79}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        clearLog();
        QWidget* key = w.CmdKey(c.key);
        Press(key, middleOf(key));
        EXPECT_EQ(w.CmdKey(c.key)->BackColor(), QColor(255, 0, 0));
        for (int i = 0; i < 5; ++i) MoveTo(key, middleOf(key) + QPoint(0, -i), Qt::LeftButton);
        EXPECT_EQ(calls(), QStringList{shortMsg(0x90, c.note, 100)});  // nothing while held
        Release(key, middleOf(key));
        EXPECT_EQ(calls(), (QStringList{shortMsg(0x90, c.note, 100), shortMsg(0x80, c.note, 0)}));
        const QColor rest = synth::IsBlackKeyIndex(c.key) ? QColor(0, 0, 0) : QColor(255, 255, 255);
        EXPECT_EQ(w.CmdKey(c.key)->BackColor(), rest);
    }
    // A right press sounds nothing; its release still silences the last root.
    clearLog();
    Press(w.CmdKey(5), middleOf(w.CmdKey(5)), Qt::RightButton);
    Release(w.CmdKey(5), middleOf(w.CmdKey(5)), Qt::RightButton);
    EXPECT_EQ(calls(), QStringList{shortMsg(0x80, 79, 0)});
}

TEST_F(SynthWindow, ThePanicBarSilencesEverythingAndAPressOnItRepaintsTheKeys) {
    FrmSynth& w = shown();
    Press(w.CmdKey(5), middleOf(w.CmdKey(5)));  // held, never released
    clearLog();
    MoveTo(w.Label4, QPoint(20, 5));
    EXPECT_EQ(calls(), QStringList{"reset"});
    EXPECT_EQ(w.Label4->ForeColor(), QColor(128, 255, 255));  // the caption shows
    EXPECT_EQ(w.CmdKey(5)->BackColor(), QColor(255, 0, 0));
    Press(w.Label4, QPoint(20, 5));
    EXPECT_EQ(w.CmdKey(5)->BackColor(), QColor(255, 255, 255));
    // Leaving the keys for the panel around them silences too.
    clearLog();
    MoveTo(w.Picture5, QPoint(3, 3));
    EXPECT_EQ(calls(), QStringList{"reset"});
}

TEST_F(SynthWindow, TheOctaveSliderShiftsByWholeOctavesWithinTheMidiRange) {
    FrmSynth& w = shown();
    const float right = static_cast<float>(w.LblOct->Width());
    struct Case { float x; int button; QString caption; int transpose; } cases[] = {
        {right, 1, "2", 24},  // the far end stops at +2 octaves
        {0, 1, "-3", -36},    // the start at -3: key 0 then sounds note 0
        {right, 2, "0", 0},   // right button: the middle, no shift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        w.LblOct_MouseDown(c.button, 0, c.x, 5);
        w.LblOct_MouseUp(c.button, 0, c.x, 5);
        EXPECT_EQ(w.LblOctave->Caption(), c.caption);
        EXPECT_EQ(Shared().Transpose, c.transpose);
        clearLog();
        for (int key : {0, 43}) {
            Press(w.CmdKey(key), middleOf(w.CmdKey(key)));
            Release(w.CmdKey(key), middleOf(w.CmdKey(key)));
        }
        EXPECT_EQ(calls(), (QStringList{shortMsg(0x90, 36 + c.transpose, 100), shortMsg(0x80, 36 + c.transpose, 0),
                                        shortMsg(0x90, 79 + c.transpose, 100),
                                        shortMsg(0x80, 79 + c.transpose, 0)}));
    }
}

TEST_F(SynthWindow, SoundSlidersChangeTheCurrentChannelAndSendAtOnce) {
    FrmSynth& w = shown();
    const float chEnd = static_cast<float>(w.LblCh->Width());
    w.LblCh_MouseDown(1, 0, chEnd, 5);
    w.LblCh_MouseUp(1, 0, chEnd, 5);
    EXPECT_EQ(Shared().SynthChannel, 8);
    EXPECT_EQ(w.LblChannel->Caption(), " Ch 09");
    clearLog();
    const float panTop = 0;
    w.LblPan_MouseDown(1, 0, 5, panTop);
    w.LblPan_MouseUp(1, 0, 5, panTop);
    EXPECT_EQ(w.LPan->Caption(), "-64");
    w.LblPan_MouseDown(2, 0, 5, panTop);  // right: back to the middle
    w.LblPan_MouseUp(2, 0, 5, panTop);
    EXPECT_EQ(w.LPan->Caption(), "0");
    w.LblReverb_MouseDown(4, 0, 5, 60);  // middle button: re-sends the shown value
    w.LblReverb_MouseUp(4, 0, 5, 60);
    EXPECT_EQ(calls(), (QStringList{shortMsg(0xB8, 10, 0), shortMsg(0xB8, 10, 64), shortMsg(0xB8, 91, 0)}));
    EXPECT_EQ(Shared().ChannelTable.get(8).Pan, 64);
    // Back on channel 1 the effect labels show that channel's values.
    w.LblCh_MouseDown(2, 0, 0, 5);
    w.LblCh_MouseUp(2, 0, 0, 5);
    EXPECT_EQ(w.LblChannel->Caption(), " Ch 01");
    EXPECT_EQ(w.LPan->Caption(), "0");
}

TEST_F(SynthWindow, WideningMovesTheTitleImagesAndWidensThePanels) {
    FrmSynth& w = shown();
    const int close = w.imgTitleClose->Left(), panel = w.Picture5->Width(), keys = w.Picture1->Width();
    const int setup = w.Picture2->Width(), strip = w.Picture6->Width(), top = w.Image1->Width();
    w.MovePx(w.LeftPx(), w.TopPx(), w.WidthPx() + 100, w.HeightPx());
    EXPECT_EQ(w.imgTitleClose->Left(), close + 100);
    EXPECT_EQ(w.Picture5->Width(), panel + 100);
    EXPECT_EQ(w.Picture1->Width(), keys + 100);
    EXPECT_EQ(w.Picture2->Width(), setup + 100);
    EXPECT_EQ(w.Picture6->Width(), strip + 100);
    EXPECT_EQ(w.Image1->Width(), top + 100);
}

// The keys follow the window's width against the natural width in Text14,
// which is validated when read: a zero or an empty box lays out as 8325.
TEST_F(SynthWindow, KeysFollowTheWindowWidthWhateverText14Holds) {
    FrmSynth& w = shown();
    for (const char* text : {"8325", "0", ""}) {
        SCOPED_TRACE(text);
        w.Text14->SetText(QString::fromLatin1(text));
        for (int widthPx : {700, 1000}) {
            w.MovePx(w.LeftPx(), w.TopPx(), widthPx, w.HeightPx());
            const synth::KeyboardLayout l =
                synth::LayoutKeys(synth::KeyScaleFor(w.Width(), "8325"), synth::RestingKeyKinds(), {});
            EXPECT_EQ(w.CmdKey(43)->Left(), ui::TwipsToPixels(l[43].key.left)) << widthPx;
            EXPECT_EQ(w.CmdKey(43)->Width(), ui::TwipsToPixels(l[43].key.width)) << widthPx;
            EXPECT_FALSE(w.NoteX(5)->Enabled());
        }
    }
}

TEST_F(SynthWindow, ExitSavesThePlaceAndTheSchemeAndEndsTheProgram) {
    bool ended = false;
    SetEndProgramHandler([&ended] { ended = true; });
    FrmSynth& w = shown();
    w.Cmd2_Click(4);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(ui::IsLoaded<FrmSynth>());
    EXPECT_TRUE(calls().contains("reset"));
    EXPECT_FALSE(settings::GetSetting("formS Width").isEmpty());
    EXPECT_TRUE(settings::GetSetting("keyfile").endsWith("keyboard.key"));
    SetEndProgramHandler([] {});
}

}  // namespace
}  // namespace zl
