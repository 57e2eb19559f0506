// The lesson "Create a Percussion section": three percussion channels, each
// with its sound and a rhythm entered on the percussion grid, repeated over
// the song with the Editing toolbar's duplicate, then played.
#include "core/score/shared_state.h"
#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/step_engine.h"
#include "windows/main/form1.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/lesson_support.h"
#include "windows/tutorial/wiz.h"

namespace zl {

using lesson::Actions;

namespace {

// One row of percussion strokes: y is shared by every stroke, and xs lists each stroke's x in the
// order it is clicked.
struct Strokes {
    float y;
    std::vector<float> xs;
};

// The rhythm of each "Add Percussion notes" step: row Y \ 12, columns X \ 12.
const Strokes* strokesOf(int step) {
    static const Strokes track8{12, {12, 24, 48, 60, 84}};
    static const Strokes track10{24, {12, 24, 48, 60, 84, 96, 120, 132}};
    static const Strokes track11{36, {36, 48, 60, 120, 132, 144, 204, 216}};
    // Only steps 3, 6 and 9 have strokes; every other step gets nullptr.
    switch (step) {
        case 3: return &track8;
        case 6: return &track10;
        case 9: return &track11;
        default: return nullptr;
    }
}

}  // namespace

// Builds "Create a Percussion section" step Index. Unknown indices reach RunStep with an empty
// list, so the Editing toolbar is still closed.
void Wiz::Lp1_Click(int16_t Index) {
    auto pause = [this] { pause1(); };
    auto beatboxHeight = [] { form1().Beatbox->SetHeight(48); };
    Actions a;
    switch (Index) {
        case 1:
            a = {[] { form1().Cmd2_Click(1); }, pause, beatboxHeight, pause, [] { form1().Label8_Click(8); },
                 [] { form1().DrawBeatArray(); }};
            break;
        case 2:
        // Steps 2, 5 and 8 share the percussion chooser sequence. It acts on the channel picked in
        // the step before: 8 in step 1, 10 in step 4 and 11 in step 7.
        case 5:
        case 8:
            a = lesson::Heard({[] { lesson::ShowToolbar(form3()); },
                               pause,
                               [] { form3().SSTab1->SetTab(0); },
                               pause,
                               [] { form3().LblInst2_DblClick(); },
                               [] { form3().Hide(); },
                               [] { form1().Combo5_Click(); },
                               [] { form1().Text5->SetText(Shared().Run.CurrentDrumName); }});
            break;
        case 3:
        case 6:
        case 9: {
            // s is never null here, because strokesOf returns a rhythm for exactly 3, 6 and 9.
            const Strokes* s = strokesOf(Index);
            for (std::size_t i = 0; i < s->xs.size(); ++i) {
                // Pauses go between strokes, never before the first one, so 5 strokes get 4
                // pauses.
                if (i > 0) a.push_back(pause);
                lesson::Append(a, lesson::BeatClick(s->xs[i], s->y));
            }
            a.push_back(lesson::DefaultCursor);
            break;
        }
        case 4: a = {beatboxHeight, [] { form1().Label8_Click(10); }}; break;
        case 7: a = {beatboxHeight, [] { form1().Label8_Click(11); }}; break;
        case 10:
            // Check3 is cleared and the toolbar moved to the left edge. The three boxes then get
            // 63, 8 and 8 before Cmd2_Click(17), with a pause after each action.
            a = {lesson::WaitCursor,
                 [] { lesson::ShowToolbar(form2()); },
                 [] { form2().Check3->SetValue(0); },
                 [] { form2().SetLeft(0); },
                 pause,
                 [] { form2().Cmd2_Click(11); },
                 pause,
                 [] { form1().FunctionBut_Click(2); },
                 pause,
                 [] { form2().Text3->SetText("63"); },
                 pause,
                 [] { form2().Text4->SetText("8"); },
                 pause,
                 [] { form2().Text5->SetText("8"); },
                 pause,
                 [] { form2().Cmd2_Click(17); },
                 pause,
                 [] { form1().RewindBut_Click(); },
                 beatboxHeight,
                 lesson::DefaultCursor};
            break;
        case 11:
            // ShowPlayPosition is set to 0 for the play call and back to -1 after it. The song is
            // then rewound.
            a = lesson::Heard({[] { Shared().Run.ShowPlayPosition = 0; }, [] { form1().PlayAndStop_Click(0); },
                               [] { Shared().Run.ShowPlayPosition = -1; }, [] { form1().RewindBut_Click(); }});
            break;
        default: break;
    }
    // Whatever was clicked, the Editing toolbar is closed at the end.
    RunStep(tutorial::kPercussion, Index, {}, a, {lesson::CloseEditingToolbar});
}

}  // namespace zl
