// The lesson "Creating Chords": a melody on Channel 1 played with and
// without its chord marks.
#include "core/base/stopwatch.h"
#include "core/score/shared_state.h"
#include "core/tutorial/lesson_score.h"
#include "core/tutorial/lesson_tables.h"
#include "windows/main/form1.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/lesson_support.h"
#include "windows/tutorial/wiz.h"

namespace zl {

using lesson::Actions;

void Wiz::L2_Click(int16_t Index) {
    auto showSetup = [] { lesson::ShowToolbar(form3()); };
    auto pause = [this] { pause1(); };
    // chordSwitch returns an action rather than acting at once, so the checkbox is set only when
    // the step reaches it. A missing Ch(0) is skipped.
    auto chordSwitch = [](int value) {
        return [value] {
            if (ui::CheckBox* ch = form3().Ch(0)) ch->SetValue(value);
        };
    };
    Actions a;
    switch (Index) {
        case 0: a = {[] { form1().Cmd2_Click(1); }, showSetup, pause}; break;
        case 1:
            // The Setup toolbar is hidden after the modal chooser returns. The main window then
            // applies the choice and puts the instrument's name in Text5.
            a = lesson::Heard({showSetup,
                               [] { form3().SSTab1->SetTab(0); },
                               [] { form3().LblInst1_DblClick(); },
                               [] { form3().Hide(); },
                               [] { form1().Combo1_Click(); },
                               [] { form1().Text5->SetText(Shared().Run.CurrentInstrumentName); }});
            break;
        case 2: a = {[this] { LoadDemoScore("\\media\\101.sng"); }}; break;
        case 3:
            a = {showSetup, [] { form3().SSTab1->SetTab(1); }, [] { form1().Combo3->SetListIndex(1); }, pause};
            break;
        case 4: a = {showSetup, pause, chordSwitch(1)}; break;
        // The toolbar list is reset to row 0 before the main list goes to 1. MarkChordRow then
        // calls the lambda once per column up to SongLength, so row 0 gives chord type 1.
        case 5:
            a = {showSetup,
                 pause,
                 [] { form3().Combo3->SetListIndex(0); },
                 [] { form1().Combo3->SetListIndex(1); },
                 [] {
                     // The Setup toolbar's chord list stands for types 1..7,
                     // read anew for each column.
                     tutorial::MarkChordRow(Shared().Score, Shared().Run.CurrentTrack, Shared().Score.SongLength,
                                            [] { return static_cast<int16_t>(form3().Combo3->ListIndex() + 1); });
                 }};
            break;
        case 6: a = lesson::Heard({[] { form3().Hide(); }, pause, [] { form1().PlayAndStop_Click(0); }}); break;
        case 7:
            // The chord switch is turned off, and VolumeArray entry (0, 0) is set to 127. Messages
            // are then pumped before play starts.
            a = lesson::Heard({showSetup,
                               pause,
                               chordSwitch(0),
                               [] { Shared().Score.VolumeArray.set(0, 0, 127); },
                               [] { PumpMessagesIfInput(); },
                               [] { form1().PlayAndStop_Click(0); }});
            break;
        default: return;
    }
    RunStep(tutorial::kPolyphonics, Index, {}, a);
}

}  // namespace zl
