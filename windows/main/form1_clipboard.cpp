// The main window's clip and column commands: copy, cut, paste over the
// score, paste with insertion, inserting empty columns and the repeated
// copy. Each handler reads the mode, the hide boxes and the toolbar's
// numbers when it runs, lets the core change the score and redraws both
// grids, whose tints then show the selection (gone after a copy or a cut)
// and the insertion position.
#include "core/editing/clipboard.h"
#include "core/editing/column_insert.h"
#include "core/editing/repeat_copy.h"
#include "core/base/vb_math.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

// What an operation edits, as things stand now; touching the Setup toolbar's
// hide boxes loads it (hidden) when it is not loaded yet.
columns::ColumnEdit CurrentEdit() {
    SharedState& s = Shared();
    columns::ColumnEdit e{s.Score, s.Run, s.Main, {}};
    Form3& setup = form3();
    for (int t = 0; t < kTrackCount; ++t) e.hidden[static_cast<std::size_t>(t)] = setup.TrackHidden(t);
    return e;
}

// The melodic grid takes the keyboard focus. A disabled grid (while the whole
// song plays) refuses it: the commands that stop there then do nothing.
bool TakeGridFocus(Form1& w) {
    if (!w.MusicBox->Enabled()) return false;
    if (w.MusicBox->isVisibleTo(&w)) w.MusicBox->SetFocus();
    return true;
}

void Redraw(Form1& w) {
    w.DrawNoteArray();
    w.DrawBeatArray();
}

void EndSelection() {
    Shared().Run.SelectionStart = -1;
    Shared().Run.SelectionEnd = -1;
}

}  // namespace

void Form1::copyIt() {
    if (!TakeGridFocus(*this)) return;
    auto e = CurrentEdit();
    if (clipboard::CopySelection(e)) Redraw(*this);
}

void Form1::CopySelectedArea() {
    auto e = CurrentEdit();
    clipboard::CopySelectedArea(e);
}

void Form1::CutBut_Click() {
    TakeGridFocus(*this);  // a cut goes ahead without the focus
    auto e = CurrentEdit();
    if (clipboard::CutSelection(e)) Redraw(*this);
}

void Form1::PasteBut_Click() {
    TakeGridFocus(*this);  // so does a paste
    auto e = CurrentEdit();
    clipboard::PasteClip(e);
    Redraw(*this);
}

void Form1::PasteIntoBut_Click() {
    if (!TakeGridFocus(*this)) return;
    // Nothing copied yet still opens one column, for the clip's column 0.
    int16_t count = 0;
    if (!StoreInt16(count, int32_t{Shared().Main.ClipLength} + 1)) return;
    InsertColumns(count);
    PasteBut_Click();
}

void Form1::PreparePaste() {
    auto e = CurrentEdit();
    clipboard::PreparePaste(e, Shared().DuplicatePlayable);
}

void Form1::Command6_Click() {
    PreparePaste();
    EndSelection();
    PasteBut_Click();
    Redraw(*this);
}

void Form1::InsertColumnBut_Click() {
    if (!TakeGridFocus(*this)) return;
    // A count that does not fit a 16-bit field inserts nothing.
    int16_t count = 0;
    if (!StoreInt16(count, Val(form2().Text1->Text()))) return;
    InsertColumns(count);
    Redraw(*this);
}

void Form1::InsertColumns(int16_t& count) {
    auto e = CurrentEdit();
    columns::InsertColumns(e, count);
}

void Form1::CopyNotes(int16_t first, int16_t last) {
    Command6_Click();
    auto e = CurrentEdit();
    repeatcopy::FillRepeatClip(e, first, last, Shared().DuplicatePlayable);
    EndSelection();
    PasteClipRange(first, last);
    Redraw(*this);
    // The redraw above marked where the repetition ended; the next paste
    // starts at the song's beginning.
    Shared().Main.InsertPosition = 0;
}

void Form1::PasteClipRange(int16_t first, int16_t last) {
    const SharedState& s = Shared();
    const repeatcopy::RepeatValues values{s.DuplicateTotal, s.DuplicateCycle, s.DuplicatePlayable};
    auto e = CurrentEdit();
    repeatcopy::PasteClipRange(e, first, last, values);
}

}  // namespace zl
