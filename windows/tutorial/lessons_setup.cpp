// The lesson "Before you begin...Setup": the Setup toolbar's pages, the
// tempo, the channel and the two instruments, then a demo song with the
// chosen instruments, played.
#include "core/base/stopwatch.h"
#include "core/score/shared_state.h"
#include "core/tutorial/lesson_score.h"
#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/step_engine.h"
#include "windows/main/form1.h"
#include "windows/tools/form3.h"
#include "windows/tools/frminst.h"
#include "windows/tutorial/lesson_support.h"
#include "windows/tutorial/wiz.h"

namespace zl {

using lesson::Actions;

namespace {

constexpr int16_t kDemoLastColumn = 35;
constexpr int16_t kDemoPercussionTrack = 8;

// Gives the demo's notes the instruments chosen before: the melodic one (the
// chooser's melodic list position) on the current track in every column, and
// the current percussion sound on the note onsets of the percussion track.
void applyChosenInstruments() {
    ScoreModel& m = Shared().Score;
    const int program = frmInst().LstInstruments->ListIndex();
    for (int16_t c = 0; c <= kDemoLastColumn; ++c) {
        if (program >= 0 && program <= 127)
            tutorial::SetInstrumentCells(m, Shared().Run.CurrentTrack, c, c, static_cast<int16_t>(program));
        tutorial::SetOnsetInstruments(m, kDemoPercussionTrack, c, c, Shared().Run.CurrentDrumSound);
        PumpMessagesIfInput();
    }
}

}  // namespace

void Wiz::L1S_Click(int16_t Index) {
    auto pause = [this] { pause1(); };
    auto showSetup = [] { lesson::ShowToolbar(form3()); };
    auto frontSetup = [] { lesson::BringToFront(form3()); };
    auto tab = [](int t) { return [t] { form3().SSTab1->SetTab(t); }; };
    Actions a;
    switch (Index) {
        case 1: a = {showSetup, pause, tab(3), frontSetup}; break;
        case 2: a = {showSetup, tab(2), [] { form3().TempoLabel->SetCaption("70"); }, pause, frontSetup}; break;
        case 3:
            a = {[] { form1().Label8_Click(1); },
                 [] {
                     if (ui::OptionButton* b = form3().TrackSel(1)) b->SetValue(true);
                 },
                 tab(0), pause, frontSetup};
            break;
        case 4:
            a = lesson::Heard({showSetup,
                               frontSetup,
                               pause,
                               tab(0),
                               pause,
                               [] { form3().LblInst1_DblClick(); },
                               [] { form3().Hide(); },
                               [] { form1().Combo1_Click(); },
                               [] { form1().Text5->SetText(Shared().Run.CurrentInstrumentName); }});
            break;
        case 5:
            a = lesson::Heard({showSetup,
                               pause,
                               tab(0),
                               pause,
                               [] { form3().LblInst2_DblClick(); },
                               [] { form3().Hide(); },
                               [] { form1().Combo5_Click(); },
                               [] { form1().Text5->SetText(Shared().Run.CurrentDrumName); }});
            break;
        case 6:
            a = {[] { form3().Hide(); }, [] { form1().Cmd2_Click(1); }, [this] { LoadDemoScore("\\media\\301.sng"); },
                 [] { form1().Label8_Click(1); }, applyChosenInstruments};
            break;
        case 7: a = lesson::Heard({[] { form1().PlayAndStop_Click(0); }}); break;
        default: break;
    }
    // Every step but the demo's closes the Editing toolbar.
    Actions after;
    if (Index != 6) after = {lesson::CloseEditingToolbar};
    RunStep(tutorial::kSetup, Index, {}, a, after);
}

}  // namespace zl
