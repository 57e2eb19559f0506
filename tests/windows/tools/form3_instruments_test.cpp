// The Setup toolbar's instrument labels: the chooser's answer becomes the
// track's program (melodic) or drum sound (percussion), Cancel changes
// nothing, and a choice of the wrong kind is refused with a message.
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
        {"ok on program 40", [](FrmInst& c) { c.LstInstruments->SetListIndex(40); c.CmdOk_Click(); }, true},
        {"cancel", [](FrmInst& c) { c.CmdCancel_Click(); }, false},
    };
    for (const auto& c : cases) {
        f.LblInst1->SetCaption("before");
        f.LMod->SetCaption("");
        ui::SetModalHook([&](ui::Form& w) { c.answer(static_cast<FrmInst&>(w)); });
        clearMidiLog();
        f.Command2->SetValue(true);  // the "Inst" button does what a double click does
        EXPECT_EQ(midiCalls().contains("short C2 28 00"), c.programSent) << c.name;
        EXPECT_EQ(f.LblInst1->Caption(), c.programSent ? ProgramListName(40) : QString("before")) << c.name;
        EXPECT_EQ(f.LMod->Caption(), "9") << c.name;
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
