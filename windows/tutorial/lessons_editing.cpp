// The lesson "Editing a score": nine notes drawn on the melodic grid, then
// edited one at a time and in groups with the Editing toolbar.
#include "core/base/stopwatch.h"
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

// An x/y position on the melodic grid, handed to GridClick one point at a time.
struct Point {
    float x;
    float y;
};

// Step 1's melody: columns 0 to 3 and 5 to 9.
constexpr Point kMelody[] = {{8, 87},   {23, 78},  {29, 66},   {42, 51},  {68, 64},
                             {76, 92},  {89, 115}, {100, 134}, {115, 163}};
// The last three notes, and the three notes drawn over them on one row.
constexpr Point kLastThree[] = {{89, 115}, {100, 134}, {115, 163}};
// Uses the same x values as kLastThree with y fixed at 115, so all three notes fall on one row.
constexpr Point kOnOneRow[] = {{89, 115}, {100, 115}, {115, 115}};

// Every step ends by calling this with 0, which RunStep's after actions also do.
void functionBut(int mode) { form1().FunctionBut_Click(mode); }

}  // namespace

// Builds "Editing a score" step Index. Unknown indices, and step 2, reach RunStep with an empty
// list, so the after actions still restore mode 0 and the default cursor.
void Wiz::L1E_Click(int16_t Index) {
    auto pause = [this] { pause1(); };
    auto pump = [] { PumpMessagesIfInput(); };
    auto frontEditing = [] { lesson::BringToFront(form2()); };
    // Clicks points[0..count) with the given button and follows each click with pause1, so the
    // list ends on a pause. For a count of 3 it yields 3 × (down, pump, up) plus 3 pauses, 12
    // actions in all.
    auto clicksWithPauses = [&](int button, const Point* points, int count) {
        Actions out;
        for (int i = 0; i < count; ++i) {
            lesson::Append(out, lesson::GridClick(button, points[i].x, points[i].y));
            out.push_back(pause);
        }
        return out;
    };
    Actions a;
    switch (Index) {
        case 1:
            // The percussion grid is shrunk to 12 high before drawing, and the wait cursor stays
            // up across all nine clicks.
            a = {[] { form1().Beatbox->SetHeight(12); }, [] { form1().Cmd2_Click(1); }, pause, lesson::WaitCursor};
            for (int i = 0; i < 9; ++i) {
                lesson::Append(a, lesson::GridClick(1, kMelody[i].x, kMelody[i].y));
                // Only the fourth note (i == 3), just before the column gap in kMelody, is
                // followed by a pause. Every other note is followed by a pump alone.
                a.push_back(i == 3 ? std::function<void()>(pause) : std::function<void()>(pump));
            }
            a.push_back(lesson::DefaultCursor);
            break;
        case 2: break;  // the tip alone
        case 3:
            a = {lesson::WaitCursor};
            // Button 2 is the right button in the grid handlers' mouse convention.
            lesson::Append(a, clicksWithPauses(2, kLastThree, 3));
            a.push_back(lesson::DefaultCursor);
            break;
        case 4:
            a = {lesson::WaitCursor};
            lesson::Append(a, clicksWithPauses(1, kOnOneRow, 3));
            a.push_back(lesson::DefaultCursor);
            break;
        case 5:
            // The Setup toolbar's Combo1_Click runs before the same three one-row clicks used in
            // step 4.
            a = {[] { form3().Combo1_Click(); }, [] { lesson::BringToFront(form3()); },
                 lesson::WaitCursor};
            lesson::Append(a, clicksWithPauses(1, kOnOneRow, 3));
            lesson::Append(a, {lesson::DefaultCursor, [] { lesson::BringToFront(form3()); }});
            break;
        case 6:
            // The Editing toolbar is shown owned by the main window and moved to the left edge
            // before mode 2 and Cmd2_Click(11). Mode 0 is restored before the toolbar is raised.
            a = {[] { lesson::ShowToolbar(form2()); }, [] { form2().SetLeft(0); }, pause,
                 [] { functionBut(2); }, [] { form2().Cmd2_Click(11); }, [] { functionBut(0); }, frontEditing};
            break;
        case 7:
            a = {[] { lesson::ShowToolbar(form2()); }, pause, [] { functionBut(2); },
                 [] { form2().Cmd2_Click(11); }, pause, frontEditing, [] { functionBut(0); }};
            break;
        case 8:
            a = {lesson::WaitCursor, [] { functionBut(2); }, [] { form2().Cmd2_Click(11); }, pause};
            // The drag runs from x 23 to 89 along y 115, after the toolbar's Cmd2_Click(11) and
            // with the wait cursor up.
            lesson::Append(a, lesson::GridDrag(*this, 23, 89, 115));
            a.push_back(lesson::DefaultCursor);
            break;
        case 9:
            a = {[] { functionBut(2); }, [] { form1().copyIt(); }, frontEditing, pause};
            lesson::Append(a, lesson::GridClick(1, 145, 132));
            lesson::Append(a, {pause, [] { form1().PasteBut_Click(); }, frontEditing, [] { functionBut(0); }});
            break;
        case 10:
            a = {lesson::WaitCursor, [] { functionBut(2); }};
            lesson::Append(a, lesson::GridDrag(*this, 8, 76, 115));
            lesson::Append(a, {[] { form1().CutBut_Click(); }, frontEditing, pause});
            // The second drag, from 135 to 140, comes after the cut and before PasteIntoBut_Click.
            // The first drag ran from 8 to 76.
            lesson::Append(a, lesson::GridDrag(*this, 135, 140, 115));
            lesson::Append(a, {lesson::DefaultCursor, [] { form1().PasteIntoBut_Click(); }, frontEditing,
                               [] { functionBut(0); }});
            break;
        case 11:
            // Each toolbar box and its Shared() value are set together (Text3 and DuplicateTotal
            // 70, Text4 and DuplicateCycle 8, Text5 and DuplicatePlayable 8), so both hold the
            // same numbers before CopyNotes(0, 12) runs.
            a = {lesson::WaitCursor,
                 [] { functionBut(2); },
                 pump,
                 [] { form2().Text3->SetText("70"); },
                 [] { Shared().DuplicateTotal = 70; },
                 pump,
                 [] { form2().Text4->SetText("8"); },
                 [] { Shared().DuplicateCycle = 8; },
                 pump,
                 [] { form2().Text5->SetText("8"); },
                 [] { Shared().DuplicatePlayable = 8; },
                 pump,
                 [] { form1().CopyNotes(0, 12); },
                 pump,
                 frontEditing,
                 [] { functionBut(0); },
                 lesson::DefaultCursor};
            break;
        case 12:
            // Text1 gets "10" before the click at (33, 115) and the column insert. The step then
            // unloads the Editing toolbar itself.
            a = {[] { functionBut(2); }, [] { form2().Text1->SetText("10"); }, lesson::WaitCursor};
            lesson::Append(a, lesson::GridClick(1, 33, 115));
            lesson::Append(a, {lesson::DefaultCursor, [] { form1().InsertColumnBut_Click(); },
                               lesson::CloseEditingToolbar});
            break;
        default: break;
    }
    // Every click ends with the grids in note entry and the default cursor.
    RunStep(tutorial::kEditing, Index, {}, a, {[] { functionBut(0); }, lesson::DefaultCursor});
}

}  // namespace zl
