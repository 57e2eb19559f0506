// The Setup toolbar's instrument labels: the chooser's answer becomes the
// track's program (melodic) or drum sound (percussion), Cancel changes
// nothing (not even the track's per-column effects), and a choice of the
// wrong kind is refused with a message.
#include <QFile>
#include <QTemporaryDir>

#include "core/playback/score_file.h"
#include "form3_fixture.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

using testing::SetupToolbarTest;

TEST_F(SetupToolbarTest, TheMelodicLabelSendsTheChosenProgramOnTheCurrentTrack) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    f.SelectTrack(2);
    s.ChannelTable.find(2)->Modulation = 9;  // shown again by the sync at the end
    const struct {
        const char* name;
        std::function<void(FrmInst&)> answer;
        bool programSent;
    } cases[] = {
        {"cancel", [](FrmInst& c) { c.CmdCancel_Click(); }, false},
        {"ok on program 40", [](FrmInst& c) { c.LstInstruments->SetListIndex(40); c.CmdOk_Click(); }, true},
    };
    for (const auto& c : cases) {
        // The track's own per-column effects, as a score opened from a file
        // brings them: only a choice made replaces them by the channel's.
        s.Score.ModulationArray.fillRow(2, 50);
        s.Score.PanArray.fillRow(2, 30);
        f.LblInst1->SetCaption("before");
        f.LMod->SetCaption("");
        ui::SetModalHook([&](ui::Form& w) { c.answer(static_cast<FrmInst&>(w)); });
        clearMidiLog();
        f.Command2->SetValue(true);  // the "Inst" button does what a double click does
        EXPECT_EQ(midiCalls().contains("short C2 28 00"), c.programSent) << c.name;
        EXPECT_EQ(f.LblInst1->Caption(), c.programSent ? ProgramListName(40) : QString("before")) << c.name;
        EXPECT_EQ(f.LMod->Caption(), "9") << c.name;
        for (int column : {0, 7, s.Score.SongLength}) {
            EXPECT_EQ(s.Score.ModulationArray.get(2, column), c.programSent ? 9 : 50) << c.name << ", " << column;
            EXPECT_EQ(s.Score.PanArray.get(2, column), c.programSent ? kCentrePan : 30) << c.name << ", " << column;
        }
    }
}

TEST_F(SetupToolbarTest, TheDrumLabelShowsTheChosenSoundWithoutAProgramChange) {
    form1();
    Form3& f = form3();
    f.SelectTrack(8);
    ui::SetModalHook([](ui::Form& w) {
        auto& chooser = static_cast<FrmInst&>(w);
        chooser.LstInstruments2->SetListIndex(3);
        chooser.LstInstruments2_DblClick();
    });
    clearMidiLog();
    f.Command3->SetValue(true);
    EXPECT_EQ(Shared().Run.CurrentDrumSound, 131);
    EXPECT_EQ(f.LblInst2->Caption(), PercussionListName(3));
    EXPECT_EQ(form1().Text5->Text(), PercussionListName(3));
    EXPECT_EQ(Shared().Score.TrackInstrument.get(8), 131);
    for (const QString& c : midiCalls()) EXPECT_FALSE(c.startsWith("short C")) << c.toStdString();
}

// Cancel leaves the last drum sound's name in place, so only a sound chosen
// now reaches the track: without one (Cancel, the window closed, a melodic
// OK) the track keeps its sound, its notes' sounds, its labels and its own
// per-column effects.
TEST_F(SetupToolbarTest, TheDrumLabelChangesTheTrackOnlyForASoundChosen) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    f.SelectTrack(8);
    s.ChannelTable.find(8)->Modulation = 9;
    const struct {
        const char* name;
        std::function<void(FrmInst&)> answer;
        bool chosen;
    } cases[] = {
        {"cancel", [](FrmInst& c) { c.CmdCancel_Click(); }, false},
        {"closed", [](FrmInst& c) { c.Hide(); }, false},
        {"melodic ok", [](FrmInst& c) { c.LstInstruments->SetListIndex(12); c.CmdOk_Click(); }, false},
        {"sound chosen", [](FrmInst& c) { c.LstInstruments2->SetListIndex(3); c.LstInstruments2_DblClick(); }, true},
    };
    for (const auto& c : cases) {
        // The drum chosen earlier (132), and a song whose track plays 128
        // with one note selected.
        s.Run.CurrentDrumSound = 132;
        s.Run.CurrentDrumName = PercussionListName(4);
        s.Score.TrackInstrument.set(8, 128);
        s.Score.NoteArray.set(8, 6, 60);
        s.Score.InstrumentArray.set(8, 6, 128);
        s.Run.SelectionStart = 0;
        s.Run.SelectionEnd = 20;
        s.Score.ModulationArray.fillRow(8, 50);
        f.LblInst2->SetCaption("before");
        form1().Text5->SetText("before");
        ui::SetModalHook([&](ui::Form& w) { c.answer(static_cast<FrmInst&>(w)); });
        f.Command3->SetValue(true);
        const int16_t sound = c.chosen ? 131 : 128;
        EXPECT_EQ(s.Score.TrackInstrument.get(8), sound) << c.name;
        EXPECT_EQ(s.Score.InstrumentArray.get(8, 6), sound) << c.name;
        EXPECT_EQ(f.LblInst2->Caption(), c.chosen ? PercussionListName(3) : QString("before")) << c.name;
        EXPECT_EQ(form1().Text5->Text(), c.chosen ? PercussionListName(3) : QString("before")) << c.name;
        EXPECT_EQ(s.Score.ModulationArray.get(8, 5), c.chosen ? 9 : 50) << c.name;
        EXPECT_EQ(f.LMod->Caption(), "9") << c.name;
    }
}

// A song read from a file brings its tracks' effects: the channels take
// them, the Sound Control tab shows them, and a choice in either chooser
// keeps them in the score.
TEST_F(SetupToolbarTest, AChoiceKeepsTheEffectsOfASongOpened) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    const struct {
        const char* what;
        int track;
        int16_t modulation, pan, reverb;
        ui::CommandButton* inst;
        std::function<void(FrmInst&)> answer;
    } cases[] = {
        {"melodic", 0, 54, 23, 89, f.Command2,
         [](FrmInst& c) { c.LstInstruments->SetListIndex(12); c.CmdOk_Click(); }},
        {"percussion", 8, 40, 20, 70, f.Command3,
         [](FrmInst& c) { c.LstInstruments2->SetListIndex(3); c.LstInstruments2_DblClick(); }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("effects.sng");
    // One note on each track, its effects those of the whole track, as the
    // sliders leave them.
    for (const auto& c : cases) {
        s.Score.NoteArray.set(c.track, 3 + c.track, 60);
        s.Score.ModulationArray.fillRow(c.track, c.modulation);
        s.Score.PanArray.fillRow(c.track, c.pan);
        s.Score.ReverbArray.fillRow(c.track, c.reverb);
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(scorefile::WriteScore(s.Score));
    }
    for (const auto& c : cases) {
        s.Score.ModulationArray.fillRow(c.track, 0);
        s.Score.PanArray.fillRow(c.track, kCentrePan);
        s.Score.ReverbArray.fillRow(c.track, 0);
    }
    form1().OpenPoliFile(path);
    for (const auto& c : cases) {
        f.SelectTrack(c.track);
        ui::SetModalHook([&](ui::Form& w) { c.answer(static_cast<FrmInst&>(w)); });
        c.inst->SetValue(true);
        for (int column : {0, 7, s.Score.SongLength}) {
            EXPECT_EQ(s.Score.ModulationArray.get(c.track, column), c.modulation) << c.what << ", " << column;
            EXPECT_EQ(s.Score.PanArray.get(c.track, column), c.pan) << c.what << ", " << column;
            EXPECT_EQ(s.Score.ReverbArray.get(c.track, column), c.reverb) << c.what << ", " << column;
        }
        EXPECT_EQ(f.LMod->Caption(), QString::number(c.modulation)) << c.what;
        EXPECT_EQ(f.LPan->Caption(), QString::number(c.pan - kCentrePan)) << c.what;
        EXPECT_EQ(f.LReverb->Caption(), QString::number(c.reverb)) << c.what;
    }
}

TEST_F(SetupToolbarTest, AChoiceOfTheWrongKindIsRefusedWithAMessage) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    QStringList messages;
    ui::SetMessageBoxHook([&](const ui::MessageBoxCall& call) {
        messages << call.text;
        return 1;
    });
    ui::SetModalHook([](ui::Form& w) { w.Hide(); });
    s.Run.CurrentInstrument = 130;
    s.Run.CurrentInstrumentName = "drum";
    clearMidiLog();
    f.LblInst1_DblClick();
    s.Run.CurrentInstrument = 24;
    s.Run.CurrentDrumSound = 100;
    f.LblInst2_DblClick();
    EXPECT_EQ(messages, (QStringList{"This is a percussion instrument", "This is Not a percussion instrument"}));
    EXPECT_TRUE(midiCalls().isEmpty());
}

}  // namespace
}  // namespace zl
