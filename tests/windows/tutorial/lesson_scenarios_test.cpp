// Each lesson clicked through with tips off, step by step as the list
// reads, checked by what it leaves: the score's cells as a saved score file
// holds them, the windows' captions and the stored settings.
#include <QFile>

#include "core/shell/sample_songs.h"
#include "core/tutorial/lesson_tables.h"
#include "tutorial_fixture.h"
#include "windows/main/form1.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tools/frminst.h"
#include "windows/recorder/record.h"

namespace zl {
namespace {

using testing::TutorialTest;

// A sample song as the main window's short reader reads it.
ScoreModel sampleScore(const QString& name) {
    // Starts from the score MakeScore builds for the current song length, so a name that matches
    // no sample comes back unread; each matching sample is read into that same model in list
    // order, with the short layout.
    ScoreModel m = testing::MakeScore(Shared().Score.SongLength);
    for (const SampleSong& s : SampleSongs())
        if (s.fileName == name) scorefile::ReadScore(SampleBytes(s), m, scorefile::Layout::Short);
    return m;
}

// Columns 0 to `last` inclusive, so the default gives 41 cells. Tracks are compared as whole
// vectors, so a failure prints every cell of the track.
std::vector<int16_t> notesOf(const ScoreModel& m, int track, int last = 40) {
    std::vector<int16_t> out;
    for (int c = 0; c <= last; ++c) out.push_back(m.NoteArray.get(track, c));
    return out;
}

// A missing button (null from TrackSel) reads as unselected, the same as a button that is not set.
bool trackButton(int t) {
    ui::OptionButton* b = form3().TrackSel(t);
    return b && b->Value();
}

TEST_F(TutorialTest, ComposingAScoreBuildsTheFourPartSongAndPlaysIt) {
    Wiz& w = openTutorial();
    w.L1_Click(0);
    w.L1_Click(1);
    // After steps 0 and 1, Channel 1 holds the 101.sng melody, cell for cell.
    EXPECT_EQ(notesOf(savedScore(), 0), notesOf(sampleScore("101.sng"), 0));
    EXPECT_FALSE(form3().Visible());  // with tips off nothing is shown ahead
    w.L1_Click(2);
    EXPECT_EQ(Shared().Run.CurrentTrack, 1);
    EXPECT_TRUE(trackButton(1));
    w.L1_Click(3);
    w.L1_Click(4);
    // Step 4 moves the current track to 8 and sets the Beatbox height to 48; track 1's button is
    // released.
    EXPECT_EQ(Shared().Run.CurrentTrack, 8);
    EXPECT_EQ(form1().Beatbox->Height(), 48);
    EXPECT_FALSE(trackButton(1));
    EXPECT_TRUE(trackButton(8));
    w.L1_Click(5);
    const ScoreModel saved = savedScore();
    const ScoreModel demo = sampleScore("104.sng");
    // Tracks 0 to 12 each match the 104.sng demo; the streamed `t` names the failing track.
    for (int t = 0; t <= 12; ++t) EXPECT_EQ(notesOf(saved, t), notesOf(demo, t)) << t;
    EXPECT_EQ(Shared().Score.Tempo, 70);
    for (const char* name : {"101.sng", "102.sng", "104.sng"})
        EXPECT_FALSE(QFile::exists(SampleFolder() + '/' + name)) << name;  // deleted after loading

    // A tempo of 400 keeps the played song short.
    Shared().Score.Tempo = 400;
    bool enabledWhilePlaying = true;
    // The flag is ANDed with the window's enabled state at every player step. It starts true, so
    // it only turns false if the player stepped at least once while the tutorial was disabled.
    SetPlayerStepObserver([&](double, double) { enabledWhilePlaying = enabledWhilePlaying && w.isEnabled(); });
    w.L1_Click(6);
    // Cleared here because the observer captures `w` and the flag by reference, and both die with
    // this test.
    SetPlayerStepObserver({});
    EXPECT_FALSE(enabledWhilePlaying);
    // Once play ends, the tutorial is enabled again and ScorePlaying is back to 0.
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
}

TEST_F(TutorialTest, EditingAScoreDrawsNineNotesAndEditsThemOneByOneAndInGroups) {
    Wiz& w = openTutorial();
    const int16_t top = Shared().Main.FirstVisibleRow;
    // Maps a pixel y to a score row, 8 pixels per row counted from the first visible row. With top
    // 10, y 87 gives 87 / 8 = 10, plus 10, so row 20.
    auto row = [top](int y) { return static_cast<int16_t>(y / 8 + top); };
    // -1 is the cell value these checks treat as no note.
    const int16_t E = -1;

    w.L1E_Click(1);
    // Step 1 draws nine notes in columns 0 to 9, leaving column 4 empty; column 10 stays empty.
    EXPECT_EQ(notesOf(savedScore(), 0, 10), std::vector<int16_t>({row(87), row(78), row(66), row(51), E, row(64),
                                                                  row(92), row(115), row(134), row(163), E}));
    w.L1E_Click(2);
    w.L1E_Click(3);
    EXPECT_EQ(notesOf(savedScore(), 0, 9)[7], E);
    EXPECT_EQ(notesOf(savedScore(), 0, 9)[9], E);
    w.L1E_Click(4);
    w.L1E_Click(5);
    // After steps 4 and 5, columns 7 to 9 all hold row(115), the note step 1 drew at column 7.
    const int16_t r = row(115);
    const std::vector<int16_t> drawn = {row(87), row(78), row(66), row(51), E, row(64), row(92), r, r, r};
    EXPECT_EQ(notesOf(savedScore(), 0, 9), drawn);

    w.L1E_Click(6);
    // Step 6 puts the Editing toolbar at the screen's left edge in draw mode 0; step 7 switches it
    // to mode 1.
    EXPECT_EQ(form2().Left(), 0);
    EXPECT_EQ(form2().DrawMode, 0);
    w.L1E_Click(7);
    EXPECT_EQ(form2().DrawMode, 1);
    w.L1E_Click(8);  // editing again: the drag selects columns 1 to 7
    EXPECT_EQ(Shared().Run.SelectionStart, 1);
    EXPECT_EQ(Shared().Run.SelectionEnd, 7);
    w.L1E_Click(9);  // columns 1 to 7 written over 12 to 18
    // The paste model: the drawn cells padded with -1 to 19 cells, then column c (1 to 7) copied
    // to 11 + c. For example, column 1's row(78) lands at 12, and columns 10 and 11 stay empty.
    std::vector<int16_t> afterPaste = drawn;
    afterPaste.resize(19, E);
    for (int c = 1; c <= 7; ++c) afterPaste[static_cast<std::size_t>(11 + c)] = drawn[static_cast<std::size_t>(c)];
    EXPECT_EQ(notesOf(savedScore(), 0, 18), afterPaste);

    w.L1E_Click(10);  // 0..6 cut, later columns 7 to the left, then the cut inserted at 11
    // Traced: columns 7 to 17 land at 0 to 10 (the resize drops old column 18 from the shifted
    // part), the seven cut cells go at 11 to 17, and column 18 keeps its own cell.
    std::vector<int16_t> afterCut(afterPaste.begin() + 7, afterPaste.end());
    afterCut.resize(11, E);
    afterCut.insert(afterCut.end(), afterPaste.begin(), afterPaste.begin() + 7);
    afterCut.push_back(afterPaste[18]);
    EXPECT_EQ(notesOf(savedScore(), 0, 18), afterCut);
    // The cut leaves the insert position at its target column.
    EXPECT_EQ(Shared().Main.InsertPosition, 11);

    w.L1E_Click(11);  // repeated every 8 columns from column 11
    const std::vector<int16_t> replicated = notesOf(savedScore(), 0, 90);
    // Each 8-column block after the first, starting at 19, 27 and so on, must equal columns 11 to
    // 18. The bound 11 + 8k + 7 <= 81 allows k up to 7, so the last block checked is columns 67 to
    // 74.
    for (int k = 1; 11 + 8 * k + 7 <= 81; ++k)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(replicated[static_cast<std::size_t>(11 + 8 * k + c)], replicated[static_cast<std::size_t>(11 + c)])
                << k << " " << c;
    // Step 11 returns the insert position to 0.
    EXPECT_EQ(Shared().Main.InsertPosition, 0);

    w.L1E_Click(12);  // ten empty columns at column 2
    const std::vector<int16_t> spaced = notesOf(savedScore(), 0, 90);
    // Columns 2 to 11 are the ten inserted blanks. Column c from 12 to 80 holds what column c - 10
    // held before; columns 0 and 1 are not checked.
    for (int c = 2; c < 12; ++c) EXPECT_EQ(spaced[static_cast<std::size_t>(c)], E) << c;
    for (int c = 12; c <= 80; ++c) EXPECT_EQ(spaced[static_cast<std::size_t>(c)], replicated[static_cast<std::size_t>(c - 10)]) << c;

    // At the end the lesson has unloaded the Editing toolbar and stored the values it used as
    // settings.
    EXPECT_FALSE(ui::IsLoaded<Form2>());
    EXPECT_EQ(settings::GetSetting("Spaces"), "10");
    EXPECT_EQ(settings::GetSetting("Notes"), "70");
    EXPECT_EQ(settings::GetSetting("Repeat"), "8");
    EXPECT_EQ(settings::GetSetting("Beats"), "8");
    EXPECT_EQ(settings::GetSetting("form2 left"), "0");
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_EQ(ui::ScreenMousePointer(), ui::kPointerDefault);
}

TEST_F(TutorialTest, APercussionSectionOfThreeRhythmsIsRepeatedOverTheSong) {
    Wiz& w = openTutorial();
    const int16_t top = Shared().Main.FirstVisibleRow;
    // `row` is counted from the first visible row; `columns` are the stroked cells.
    struct Rhythm {
        int track;
        int row;
        std::vector<int> columns;
        int sound;  // the percussion chooser's row the user picks in the step before
    };
    const Rhythm rhythms[] = {{8, 1, {1, 2, 4, 5, 7}, 0},
                              {10, 2, {1, 2, 4, 5, 7, 8, 10, 11}, 3},
                              {11, 3, {3, 4, 5, 10, 11, 12, 17, 18}, 7}};
    // Each rhythm takes three steps, so this loop runs steps 1 to 9, and steps 10 and 11 follow.
    int16_t step = 1;
    for (const Rhythm& r : rhythms) {
        // Set before the steps run, because the fixture's modal hook answers the instrument
        // chooser with whatever `chooserAnswer` holds when it opens.
        chooserAnswer = pickPercussion(r.sound);
        w.Lp1_Click(step++);  // open the channel
        w.Lp1_Click(step++);  // choose its sound
        // Drum sounds are stored as 128 plus the chooser's row: row 3 becomes 131.
        EXPECT_EQ(Shared().Run.CurrentDrumSound, 128 + r.sound) << r.track;
        EXPECT_EQ(form3().LblInst2->Caption(), PercussionListName(r.sound)) << r.track;
        EXPECT_EQ(form1().Text5->Text(), PercussionListName(r.sound)) << r.track;
        EXPECT_FALSE(form3().Visible()) << r.track;
        w.Lp1_Click(step++);  // its strokes
    }
    // Only the three choosers were shown modally, and no message box appeared.
    EXPECT_EQ(modals_, QStringList({"FrmInst", "FrmInst", "FrmInst"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    const ScoreModel saved = savedScore();
    for (const Rhythm& r : rhythms) {
        // Expected cells: -1 everywhere in columns 0 to 19 except the rhythm's strokes, which sit
        // at top + row and carry instrument 128 + sound.
        std::vector<int16_t> want(20, -1);
        for (int c : r.columns) want[static_cast<std::size_t>(c)] = static_cast<int16_t>(top + r.row);
        EXPECT_EQ(notesOf(saved, r.track, 19), want) << r.track;
        for (int c : r.columns) EXPECT_EQ(saved.InstrumentArray.get(r.track, c), 128 + r.sound) << r.track << " " << c;
    }
    // The last rhythm's track, 11, is left current.
    EXPECT_EQ(Shared().Run.CurrentTrack, 11);
    EXPECT_EQ(form1().Beatbox->Height(), 48);
    EXPECT_FALSE(form3().Visible());

    w.Lp1_Click(10);
    const ScoreModel repeated = savedScore();
    // Step 10 repeats track 8 every 8 columns. Spot checks at offsets 8, 16 and 40 (k = 1, 2, 5)
    // compare against columns 1 to 7.
    for (int c = 1; c <= 7; ++c)
        for (int k : {1, 2, 5})
            EXPECT_EQ(repeated.NoteArray.get(8, c + 8 * k), repeated.NoteArray.get(8, c)) << c << " " << k;
    EXPECT_FALSE(ui::IsLoaded<Form2>());
    EXPECT_EQ(settings::GetSetting("Notes"), "63");
    EXPECT_EQ(settings::GetSetting("Repeat"), "8");
    EXPECT_EQ(settings::GetSetting("Beats"), "8");
    EXPECT_EQ(settings::GetSetting("form2 left"), "0");
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_EQ(ui::ScreenMousePointer(), ui::kPointerDefault);

    Shared().Score.Tempo = 400;
    // Starting at 0 lets the -1 afterwards show that step 11 turned the play position on and
    // stored it as "True".
    Shared().Run.ShowPlayPosition = 0;
    w.Lp1_Click(11);
    EXPECT_EQ(Shared().Run.ShowPlayPosition, -1);
    EXPECT_EQ(Shared().Main.InsertPosition, 0);
    EXPECT_EQ(settings::GetSetting("Playing position"), "True");
}

TEST_F(TutorialTest, TheQuickComposeBarGivesFifteenNotesOfChannel2ItsValues) {
    Wiz& w = openTutorial();
    int choosers = 0;
    // Replaces the fixture's hook, so `modals_` records nothing here. Every chooser is cancelled,
    // any other window is hidden, and each one is counted.
    ui::SetModalHook([&](ui::Form& f) {
        ++choosers;
        if (auto* chooser = dynamic_cast<FrmInst*>(&f)) chooser->CmdCancel_Click();
        else f.Hide();
    });
    for (int16_t step = 0; step <= 7; ++step) w.LQ1_Click(step);
    EXPECT_EQ(choosers, 1);  // step 3's chooser, answered
    EXPECT_EQ(Shared().Run.CurrentTrack, 1);
    EXPECT_TRUE(trackButton(1));

    Form1& f = form1();
    EXPECT_EQ(f.vol3->Caption(), "95");
    EXPECT_EQ(f.Combo3->ListIndex(), 1);
    EXPECT_EQ(QStringList({f.T1->Caption(), f.T2->Caption(), f.T3->Caption(), f.T4->Caption()}),
              QStringList({"127", "64", "127", "127"}));
    // Each pointer's bottom edge must sit level with the bottom of its track label.
    for (auto [track, pointer] : {std::pair{f.LblMod, f.lblModPtr}, std::pair{f.LblPan, f.LblPanPtr},
                                  std::pair{f.LblReverb, f.LblReverbPtr}, std::pair{f.LblChorus, f.LblChorusPtr}})
        EXPECT_EQ(pointer->Top() + pointer->Height(), track->Top() + track->Height());

    const ScoreModel saved = savedScore();
    const ScoreModel demo = sampleScore("102.sng");
    EXPECT_EQ(notesOf(saved, 0), notesOf(demo, 0));
    EXPECT_EQ(notesOf(saved, 1), notesOf(demo, 1));
    // The instrument is written at columns 1 to 15, while volume, modulation, pan, reverb and
    // chorus land one column later, at 2 to 16.
    for (int c = 1; c <= 15; ++c) {
        EXPECT_EQ(saved.InstrumentArray.get(1, c), 24) << c;
        EXPECT_EQ(saved.VolumeArray.get(1, c + 1), 95) << c;
        EXPECT_EQ(saved.ChordArray.get(2, c), 1) << c;
        EXPECT_EQ(saved.ModulationArray.get(1, c + 1), 127) << c;
        EXPECT_EQ(saved.PanArray.get(1, c + 1), 127) << c;  // the panel stores 64 + 64 as 127
        EXPECT_EQ(saved.ReverbArray.get(1, c + 1), 127) << c;
        EXPECT_EQ(saved.ChorusArray.get(1, c + 1), 127) << c;
    }
    EXPECT_EQ(saved.ChordArray.get(2, 0), 0);  // column 0 is left alone
    EXPECT_EQ(saved.ChordArray.get(2, 16), 0);
    // Column 1's modulation is outside the written range of 2 to 16, so it keeps the demo's value.
    EXPECT_EQ(saved.ModulationArray.get(1, 1), demo.ModulationArray.get(1, 1));

    Shared().Score.Tempo = 400;
    w.LQ1_Click(8);
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
}

TEST_F(TutorialTest, TheSetupLessonSetsTheTempoAndTheChannelAndGivesTheDemoTheChosenSounds) {
    Wiz& w = openTutorial();
    // Step 1 shows the Setup toolbar on tab 3; step 2 switches to tab 2 and sets the tempo to 70.
    w.L1S_Click(1);
    EXPECT_TRUE(form3().Visible());
    EXPECT_EQ(form3().SSTab1->Tab(), 3);
    w.L1S_Click(2);
    EXPECT_EQ(form3().SSTab1->Tab(), 2);
    EXPECT_EQ(form3().TempoLabel->Caption(), "70");
    EXPECT_EQ(Shared().Score.Tempo, 70);
    // Hidden here so the next check shows that step 3 itself leaves the toolbar hidden.
    form3().Hide();
    w.L1S_Click(3);
    EXPECT_FALSE(form3().Visible());  // not shown by this step
    EXPECT_EQ(Shared().Run.CurrentTrack, 1);
    EXPECT_TRUE(trackButton(1));
    EXPECT_EQ(form3().SSTab1->Tab(), 0);

    chooserAnswer = pickProgram(40);
    w.L1S_Click(4);
    EXPECT_EQ(Shared().Run.CurrentInstrument, 40);
    EXPECT_EQ(form3().LblInst1->Caption(), ProgramListName(40));
    EXPECT_EQ(form1().Text5->Text(), ProgramListName(40));
    EXPECT_FALSE(form3().Visible());
    chooserAnswer = pickPercussion(3);
    w.L1S_Click(5);
    EXPECT_EQ(Shared().Run.CurrentDrumSound, 128 + 3);
    EXPECT_EQ(form3().LblInst2->Caption(), PercussionListName(3));
    EXPECT_EQ(form1().Text5->Text(), PercussionListName(3));
    EXPECT_FALSE(form3().Visible());
    EXPECT_EQ(modals_, QStringList({"FrmInst", "FrmInst"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();

    // The Editing toolbar is opened beforehand so the test can see that step 6 leaves it loaded.
    form2().Show(ui::kModeless, &form1());
    w.L1S_Click(6);
    EXPECT_TRUE(ui::IsLoaded<Form2>());  // only this step leaves the Editing toolbar open
    EXPECT_EQ(Shared().Score.Tempo, 80);
    EXPECT_EQ(Shared().Run.CurrentTrack, 1);
    const ScoreModel saved = savedScore();
    const ScoreModel demo = sampleScore("301.sng");
    EXPECT_EQ(notesOf(saved, 1), notesOf(demo, 1));
    const int program = 40;  // step 4's choice
    for (int c = 0; c <= 35; ++c) {
        // Every column of the score; the saved file keeps the ones with notes.
        EXPECT_EQ(Shared().Score.InstrumentArray.get(1, c), program) << c;
        if (saved.NoteArray.get(1, c) != -1) {
            EXPECT_EQ(saved.InstrumentArray.get(1, c), program) << c;
        }
        const int16_t n = saved.NoteArray.get(8, c);
        // Only track 8 cells holding a note value from 0 to 999 are checked; each must carry 131,
        // which is 128 plus step 5's percussion row 3.
        if (n >= 0 && n < 1000) {
            EXPECT_EQ(saved.InstrumentArray.get(8, c), 131) << c;
        }
    }
    EXPECT_EQ(saved.InstrumentArray.get(7, 3), 0);  // track 7 is not written
    // Step 7 plays the song quickly at tempo 400 and then unloads the Editing toolbar.
    Shared().Score.Tempo = 400;
    w.L1S_Click(7);
    EXPECT_FALSE(ui::IsLoaded<Form2>());
}

TEST_F(TutorialTest, TheChordsLessonClearsLoadsSwitchesAndPlaysWithoutChords) {
    Wiz& w = openTutorial();
    w.L2_Click(0);
    EXPECT_TRUE(form3().Visible());
    chooserAnswer = pickProgram(24);
    w.L2_Click(1);
    EXPECT_EQ(Shared().Run.CurrentInstrument, 24);
    EXPECT_EQ(form3().LblInst1->Caption(), ProgramListName(24));
    EXPECT_EQ(form1().Text5->Text(), ProgramListName(24));
    EXPECT_FALSE(form3().Visible());
    EXPECT_EQ(modals_, QStringList({"FrmInst"}));
    w.L2_Click(2);
    EXPECT_EQ(notesOf(savedScore(), 0), notesOf(sampleScore("101.sng"), 0));
    w.L2_Click(3);
    EXPECT_EQ(form3().SSTab1->Tab(), 1);
    EXPECT_EQ(form1().Combo3->ListIndex(), 1);
    w.L2_Click(4);
    // Step 4 ticks the chord box of the first channel.
    EXPECT_EQ(form3().Ch(0)->Value(), 1);
    w.L2_Click(5);
    EXPECT_EQ(form3().Combo3->ListIndex(), 0);
    EXPECT_EQ(form1().Combo3->ListIndex(), 1);
    // Channel 1's chord row holds type 1 in every column of the song.
    const Grid& chords = Shared().Score.ChordArray;
    // ASSERT stops at the first wrong column; the range includes SongLength itself.
    for (int c = 0; c <= Shared().Score.SongLength; ++c) ASSERT_EQ(chords.get(1, c), 1) << c;
    EXPECT_EQ(savedScore().ChordArray.get(1, 36), 1);  // and the saved song keeps them
    // Set to 90 first, so that reading 127 back shows step 7 rewrote the cell.
    Shared().Score.VolumeArray.set(0, 0, 90);
    Shared().Score.Tempo = 400;
    w.L2_Click(7);
    EXPECT_EQ(form3().Ch(0)->Value(), 0);
    EXPECT_EQ(savedScore().VolumeArray.get(0, 0), 127);
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    // Step 6 is clicked after step 7 and hides the Setup toolbar.
    w.L2_Click(6);
    EXPECT_FALSE(form3().Visible());
}

TEST_F(TutorialTest, TheRecordingAndMidiStepsRunWithoutBlockingAndLoadTheirDemo) {
    Wiz& w = openTutorial();
    // Step 5 is the step the recording lesson test uses to record. Step 6 is a label with no step,
    // so clicking it does nothing.
    for (int16_t step = 1; step <= 10; ++step)
        if (step != 5 && step != 9) w.L1R_Click(step);
    EXPECT_TRUE(record().Visible());
    EXPECT_EQ(notesOf(savedScore(), 8), notesOf(sampleScore("104.sng"), 8));
    EXPECT_TRUE(QFile::exists(SampleFolder() + "/333.mid"));  // kept for the recording
    EXPECT_FALSE(QFile::exists(SampleFolder() + "/104.sng"));
    w.L1M_Click(1);
    EXPECT_EQ(notesOf(savedScore(), 2), notesOf(sampleScore("104.sng"), 2));
    w.L1M_Click(3);
    EXPECT_TRUE(record().Visible());
    w.L1M_Click(5);  // the file box names no MIDI file: nothing is played
    const QString mid = SampleFolder() + "/333.mid";
    // The dialog script is given the path before step 4 opens its file dialog; step 4 must ask
    // exactly once and put that path into the recorder with the MIDI source chosen.
    dialogs_.answer(mid);
    w.L1M_Click(4);
    ASSERT_EQ(dialogs_.requests().size(), 1u);
    EXPECT_EQ(record().Text6->Text(), mid);
    EXPECT_TRUE(record().Optsourcemid->Value());
}

}  // namespace
}  // namespace zl
