// The lessons "Composing a score" and "Using the Quick Compose bar": demo
// songs, channels, the note panel's values and playing.
#include "core/score/shared_state.h"
#include "core/tutorial/lesson_tables.h"
#include "windows/main/form1.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/lesson_support.h"
#include "windows/tutorial/wiz.h"

namespace zl {

using lesson::Actions;

namespace {

// A missing option button (TrackSel returning null) is skipped; otherwise `on` becomes the
// button's value.
void selectSetupTrack(int track, bool on) {
    if (ui::OptionButton* b = form3().TrackSel(track)) b->SetValue(on);
}

void frontSetupToolbar() { lesson::BringToFront(form3()); }

// Moves a tone slider's pointer to the bottom of its track: its maximum.
void pointerToBottom(const ui::Label* track, ui::Shape* pointer) {
    // The pointer's top is placed so its bottom edge meets the track's bottom. For a track at Top
    // 10 with Height 100 and a pointer 8 high, the top becomes 102. If either control is missing,
    // nothing changes.
    if (track && pointer) pointer->SetTop(track->Top() + track->Height() - pointer->Height());
}

}  // namespace

// Builds "Composing a score" step Index. ahead goes to RunStep apart from the list, and only step
// 1 sets it, to show the Setup toolbar. Indices outside 0..7 return before RunStep.
void Wiz::L1_Click(int16_t Index) {
    Actions a;
    std::function<void()> ahead;
    switch (Index) {
        case 0: a = {[] { form1().Cmd2_Click(1); }, [this] { lesson::BringToFront(*this); }}; break;
        case 1:
            ahead = [] { lesson::ShowToolbar(form3()); };
            a = {[this] { LoadDemoScore("\\media\\101.sng"); }, [this] { lesson::BringToFront(*this); }};
            break;
        case 2:
            // Channel 1 is picked on the main window, and the Setup toolbar's track 1 option is
            // set to match.
            a = {[] { form1().Label8_Click(1); }, [] { selectSetupTrack(1, true); }, frontSetupToolbar};
            break;
        case 3: a = {[this] { LoadDemoScore("\\media\\102.sng"); }, frontSetupToolbar}; break;
        case 4:
            // The percussion grid is made 48 high before channel 8 is picked. Track 1's option is
            // cleared and track 8's is set.
            a = {[] { form1().Beatbox->SetHeight(48); }, [] { selectSetupTrack(1, false); },
                 [] { form1().Label8_Click(8); }, [] { selectSetupTrack(8, true); }, frontSetupToolbar};
            break;
        case 5: a = {[this] { LoadDemoScore("\\media\\104.sng"); }, frontSetupToolbar}; break;
        case 6: a = lesson::Heard({[] { form1().PlayAndStop_Click(0); }, frontSetupToolbar}); break;
        case 7: a = {[] { form1().mSaveAs_Click(); }}; break;
        default: return;
    }
    RunStep(tutorial::kComposition, Index, ahead, a);
}

// Builds "Using the Quick Compose bar" step Index. Indices outside 0..8 return without running
// anything.
void Wiz::LQ1_Click(int16_t Index) {
    Actions a;
    switch (Index) {
        case 0: a = {[] { form1().Cmd2_Click(1); }, [this] { lesson::BringToFront(*this); }}; break;
        case 1: a = {[this] { LoadDemoScore("\\media\\101.sng"); }, [this] { lesson::BringToFront(*this); }}; break;
        case 2:
            a = {[] { form1().Label8_Click(1); }, [] { selectSetupTrack(1, true); },
                 [this] { LoadDemoScore("\\media\\102.sng"); }};
            break;
        case 3: a = lesson::Heard({[] { form1().Text5_DblClick(); }}); break;
        case 4: a = {[] { form1().vol3->SetCaption("95"); }}; break;
        case 5: a = {[] { form1().Combo3->SetListIndex(1); }}; break;
        case 6:
            // The four T captions are written as text. Then each of the four tone sliders has its
            // pointer moved to the bottom of its track.
            a = {[] { form1().T1->SetCaption("127"); },
                 [] { form1().T2->SetCaption("64"); },
                 [] { form1().T3->SetCaption("127"); },
                 [] { form1().T4->SetCaption("127"); },
                 [] { pointerToBottom(form1().LblMod, form1().lblModPtr); },
                 [] { pointerToBottom(form1().LblPan, form1().LblPanPtr); },
                 [] { pointerToBottom(form1().LblReverb, form1().LblReverbPtr); },
                 [] { pointerToBottom(form1().LblChorus, form1().LblChorusPtr); }};
            break;
        case 7:
            // Fifteen right presses on the note strip, cells 1 to 15 of the view.
            for (int i = 1; i <= 15; ++i) {
                // Cells are 12 wide and offset by 1, so i = 1 gives x = 13 and i = 15 gives x =
                // 181. Each press passes 2 and 1 as its first two arguments at y = 1.
                const float x = static_cast<float>(1 + 12 * i);
                a.push_back([x] { form1().Pic2a_MouseDown(2, 1, x, 1); });
            }
            break;
        case 8: a = lesson::Heard({[] { form1().PlayAndStop_Click(0); }}); break;
        default: return;
    }
    RunStep(tutorial::kQuickCompose, Index, {}, a);
}

}  // namespace zl
