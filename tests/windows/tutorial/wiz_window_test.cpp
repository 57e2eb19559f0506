// The tutorial window itself: the demo songs it refreshes when it opens, the
// place and the tips choice it keeps, where a tip shows and what it says, and
// the step highlight.
#include <QFile>
#include <QTimer>
#include <vector>

#include "core/shell/sample_songs.h"
#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/tip_texts.h"
#include "tutorial_fixture.h"
#include "ui/ui_test_util.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

using testing::TutorialTest;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const SampleSong& sample(const QString& name) {
    for (const SampleSong& s : SampleSongs())
        if (s.fileName == name) return s;
    return SampleSongs().front();
}

TEST_F(TutorialTest, OpeningWritesTheShippedDemoSongsAgainAndClosingStoresItsPlace) {
    Wiz& w = openTutorial();
    EXPECT_EQ(Shared().ToolWindowFlags.TutorialOpen, -1);
    w.Unload();
    for (const char* name : {"101.sng", "105.sng"}) {
        QFile changed(SampleFolder() + '/' + name);
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        changed.write("mine");
    }
    QFile::remove(SampleFolder() + "/103.sng");

    openTutorial();
    for (const char* name : {"101.sng", "103.sng", "105.sng"})
        EXPECT_EQ(fileBytes(SampleFolder() + '/' + name), SampleBytes(sample(name))) << name;

    ASSERT_TRUE(w.Move(1500, 3000));
    w.Unload();
    EXPECT_EQ(Shared().ToolWindowFlags.TutorialOpen, 0);
    EXPECT_EQ(settings::GetSetting("Wiz left"), "1500");
    EXPECT_EQ(settings::GetSetting("Wiz top"), "3000");
    openTutorial();
    EXPECT_EQ(w.Left(), 1500);
    EXPECT_EQ(w.Top(), 3000);
}

TEST_F(TutorialTest, TheTipsChoiceIsStoredAndReadBack) {
    Wiz& w = openTutorial();
    EXPECT_FALSE(w.TipsOn());
    w.Check1->SetValue(1);
    EXPECT_EQ(settings::GetSetting("Show tips"), "1");
    w.Unload();
    settings::SaveSetting("Show tips", "on");  // not a number: the designed state, ticked
    settings::SaveSetting("Wiz left", "x");
    openTutorial();
    EXPECT_TRUE(w.TipsOn());
}

struct SeenTip {
    QString text;
    double left = 0;
    double top = 0;
    bool setupShown = false;
    int shown = 0;
};

TEST_F(TutorialTest, WithTipsOnTheFirstStepsTipSaysItsTextBesideItsLabelBeforeTheStepRuns) {
    settings::SaveSetting("Show tips", "1");
    Wiz& w = openTutorial();
    ASSERT_TRUE(w.Move(3000, 2400));
    SeenTip seen;
    bool clearedBeforeTip = false;
    Shared().Score.NoteArray.set(0, 3, 40);
    ui::SetModalHook([&](ui::Form& f) {
        auto* info = dynamic_cast<FrmInfo*>(&f);
        ASSERT_NE(info, nullptr);
        seen = {info->Label1->Caption(), info->Left(), info->Top(), form3().Visible(), seen.shown + 1};
        clearedBeforeTip = Shared().Score.NoteArray.get(0, 3) == -1;
        info->Unload();  // the user closes the tip
    });

    w.L1_Click(0);
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.text, tutorial::TipText(tutorial::kComposition, 0));
    EXPECT_TRUE(seen.text.startsWith("Click the first button on the toolbar"));
    EXPECT_NEAR(seen.left, 3000 - 500, 15);  // one pixel
    EXPECT_EQ(seen.top, 2400 + 345 + 1500);
    EXPECT_FALSE(clearedBeforeTip);
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 3), -1);  // then the step ran
    EXPECT_FALSE(seen.setupShown);

    // The second step shows the Setup toolbar ahead of its tip; another
    // list's label places its tip by its own top.
    w.L1_Click(1);
    EXPECT_TRUE(seen.setupShown);
    EXPECT_EQ(seen.top, 2400 + 630 + 1500);
    w.LQ1_Click(4);
    EXPECT_EQ(seen.top, 2400 + 1470 + 1500);
    EXPECT_EQ(seen.shown, 3);
}

// A step clicked while the first step's tip is still loading waits until
// the first step has run: the first tip shows with its own text at its own
// place, the user closes it, the first step clears the score, and then the
// second step's tip shows and its demo song is loaded. Neither tip is lost,
// and neither is an empty pop-up at the pop-up's designed place.
TEST_F(TutorialTest, AStepClickedWhileAnotherStepsTipLoadsShowsBothTipsEachWithItsTextAtItsPlace) {
    settings::SaveSetting("Show tips", "1");
    FrmInfo::LoadWaitSeconds() = 0.05;
    Wiz& w = openTutorial();
    ASSERT_TRUE(w.Move(3000, 2400));
    std::vector<SeenTip> seen;
    ui::SetModalHook([&](ui::Form& f) {
        auto* info = dynamic_cast<FrmInfo*>(&f);
        ASSERT_NE(info, nullptr);
        seen.push_back({info->Label1->Caption(), info->Left(), info->Top(), false, 1});
        info->Unload();  // the user closes the tip
    });
    bool clickedDuringLoad = false;
    QTimer::singleShot(0, &w, [&] {
        clickedDuringLoad = ui::IsLoaded<FrmInfo>() && !frminfo().Visible() && seen.empty();
        w.L1_Click(1);
    });
    w.L1_Click(0);
    EXPECT_TRUE(clickedDuringLoad);
    ASSERT_EQ(seen.size(), 2u);
    const struct {
        const char* step;
        int16_t index;
        double labelTop;
    } expected[] = {{"the first step", 0, 345}, {"the second step, clicked while the first tip loaded", 1, 630}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(seen[i].text, tutorial::TipText(tutorial::kComposition, expected[i].index)) << expected[i].step;
        EXPECT_NEAR(seen[i].left, 3000 - 500, 15) << expected[i].step;
        EXPECT_EQ(seen[i].top, 2400 + expected[i].labelTop + 1500) << expected[i].step;
    }
    // The clear came first, then the demo song: Channel 1 holds its melody.
    int notes = 0;
    for (int col = 0; col < 37; ++col) notes += Shared().Score.NoteArray.get(0, col) != -1;
    EXPECT_GT(notes, 10);
}

// The toolbars a lesson shows live as long as the main window, not as the
// tutorial: each is owned by the main window, and closing the tutorial
// leaves them up with that owner. The recorder the tutorial shows is the
// main window's, with every source.
TEST_F(TutorialTest, EveryToolbarTheTutorialShowsBelongsToTheMainWindowAndStaysUpWhenItCloses) {
    settings::SaveSetting("Show tips", "1");
    Wiz& w = openTutorial();
    form3().Hide();
    w.L2_Click(4);  // "5. Enable Chord on Channel 1" shows the Setup toolbar
    w.L1E_Click(6);  // the Editing toolbar
    w.L1R_Click(1);  // the Recording toolbar
    const std::vector<std::pair<const char*, ui::Form*>> shown = {
        {"Setup toolbar", &form3()}, {"Editing toolbar", &form2()}, {"Recording toolbar", &record()}};
    for (const auto& [what, window] : shown) {
        EXPECT_TRUE(window->Visible()) << what;
        EXPECT_EQ(window->Owner(), &form1()) << what;
    }
    EXPECT_TRUE(record().Optsourcesng->Enabled());
    EXPECT_TRUE(record().Optsourcemid->Enabled());
    w.Unload();
    for (const auto& [what, window] : shown) {
        EXPECT_TRUE(window->Visible()) << what;
        EXPECT_EQ(window->Owner(), &form1()) << what;
    }
    record().Unload();
    form2().Unload();
}

// A step clicked while another step's actions run (its pauses let the click
// through) waits until that step has run whole: the Percussion lesson's
// play, clicked while its duplication runs, plays the duplicated song.
TEST_F(TutorialTest, AStepClickedWhileAnotherStepsActionsRunRunsWholeAfterIt) {
    Wiz& w = openTutorial();
    Wiz::PauseSeconds() = 0.01;
    for (int16_t step : {1, 3}) w.Lp1_Click(step);
    int playedFrom = -1;
    bool clickedDuringDuplicate = false;
    QTimer::singleShot(0, &w, [&] {
        clickedDuringDuplicate = ui::IsLoaded<Form2>() && form2().Visible();
        w.Lp1_Click(11);
    });
    const auto columnsWithBeats = [] {
        int n = 0;
        for (int col = 0; col <= 100; ++col) n += Shared().Score.NoteArray.get(8, col) != -1;
        return n;
    };
    const int before = columnsWithBeats();
    SetPlayerStepObserver([&](double, double) {
        if (playedFrom < 0) playedFrom = columnsWithBeats();
    });
    w.Lp1_Click(10);
    SetPlayerStepObserver({});
    EXPECT_TRUE(clickedDuringDuplicate);
    EXPECT_GT(columnsWithBeats(), before);
    EXPECT_EQ(playedFrom, columnsWithBeats());  // the play came after the whole duplication
    EXPECT_FALSE(ui::IsLoaded<Form2>());
}

TEST_F(TutorialTest, ALabelWithoutAStepDoesNothingAndShowsNoTip) {
    settings::SaveSetting("Show tips", "1");
    Wiz& w = openTutorial();
    int tips = 0;
    ui::SetModalHook([&](ui::Form& f) {
        ++tips;
        f.Hide();
    });
    Shared().Score.NoteArray.set(0, 3, 40);
    w.L1_Click(8);
    w.L2_Click(-1);
    w.L1R_Click(6);
    w.L1M_Click(0);
    w.LQ1_Click(9);
    EXPECT_EQ(tips, 0);
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 3), 40);
}

TEST_F(TutorialTest, TheStepUnderTheMouseIsLitUntilTheMouseMovesOntoItsSurroundings) {
    Wiz& w = openTutorial();
    auto move = [](ui::Control* c) { ui::Control::Fire(c->MouseMove, 0, 0, 1.0f, 1.0f); };
    move(w.L1(2));
    EXPECT_TRUE(Wiz::Lit(w.L1(2)));
    move(w.L1(5));
    EXPECT_FALSE(Wiz::Lit(w.L1(2)));
    EXPECT_TRUE(Wiz::Lit(w.L1(5)));
    ui::Control::Fire(w.LP1(3)->MouseDown, 1, 0, 1.0f, 1.0f);
    EXPECT_TRUE(Wiz::Lit(w.LP1(3)));
    move(w.Ltit1);
    EXPECT_FALSE(Wiz::Lit(w.L1(5)));
    EXPECT_TRUE(Wiz::Lit(w.LP1(3)));  // switching lists unlights nothing else
    move(w.FrameStep(4));             // any tab frame unlights the Percussion list
    EXPECT_FALSE(Wiz::Lit(w.LP1(3)));
    EXPECT_FALSE(static_cast<bool>(w.L1Rx(6)->MouseMove));
    EXPECT_FALSE(static_cast<bool>(w.L1M2->MouseMove));
    EXPECT_EQ(w.L1(0)->ToolTipText(), "Click to perform this step");
    EXPECT_EQ(w.SSTab1->TabCaption(3), "Editing     ");
}

// Steps, the lines drawn like steps and the MIDI tab's heading all carry the
// step tool tip.
TEST_F(TutorialTest, EveryStepLikeLineOfEveryTabSaysClickToPerformThisStep) {
    Wiz& w = openTutorial();
    std::vector<std::pair<QString, ui::Label*>> lines;
    for (int tab = 0; tab < tutorial::kLessonCount; ++tab)
        for (const tutorial::StepLabel& step : tutorial::Lessons()[static_cast<std::size_t>(tab)].steps)
            lines.emplace_back(step.caption, step.acts ? w.StepList(tab)(step.index) : w.L1Rx(step.index));
    lines.emplace_back("To play the MID file:", w.L1M2);
    for (const auto& [caption, label] : lines) {
        ASSERT_NE(label, nullptr) << caption.toStdString();
        EXPECT_EQ(label->Caption(), caption);
        EXPECT_EQ(label->ToolTipText(), "Click to perform this step") << caption.toStdString();
    }
}

// The tab strip shows all eight captions whole, in tab order, above the
// lessons' panels; a press on a tab opens its lesson.
TEST_F(TutorialTest, AllEightTabCaptionsShowWholeInTheirOrderAndOpenTheirLessons) {
    Wiz& w = openTutorial();
    ui::TabContainer& tabs = *w.SSTab1;
    ASSERT_TRUE(w.rect().contains(tabs.geometry()));
    const QFontMetrics metrics(tabs.font());
    QRect previous;
    for (int tab = 0; tab < tutorial::kLessonCount; ++tab) {
        SCOPED_TRACE(tab);
        const QString caption = tabs.TabCaption(tab);
        EXPECT_EQ(caption, tutorial::Lessons()[static_cast<std::size_t>(tab)].tabCaption);
        const QRect r = tabs.TabRect(tab);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(tabs.rect().contains(r));
        EXPECT_GE(r.width(), metrics.horizontalAdvance(caption.trimmed()) + 8);
        if (tab > 0) {
            // Reading order: further right in the same row, or a row further down.
            EXPECT_TRUE(r.top() > previous.top() || (r.top() == previous.top() && r.left() >= previous.right()));
        }
        previous = r;
        EXPECT_LT(r.bottom(), w.Panel(tab)->mapTo(&tabs, QPoint(0, 0)).y());

        const int other = (tab + 1) % tutorial::kLessonCount;
        tabs.SetTab(other);
        QWidget* strip = tabs.childAt(r.center());
        ASSERT_NE(strip, nullptr);
        ui::testing::Press(strip, strip->mapFrom(&tabs, r.center()));
        ui::testing::Release(strip, strip->mapFrom(&tabs, r.center()));
        EXPECT_EQ(tabs.Tab(), tab);
        EXPECT_TRUE(w.Panel(tab)->isVisibleTo(&w));
    }
}

}  // namespace
}  // namespace zl
