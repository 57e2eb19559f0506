// The step highlight: the step under the mouse is lit (pink), and moving the
// mouse onto a list's surroundings unlights that list.
#include "core/tutorial/lesson_tables.h"
#include "windows/tutorial/wiz.h"

namespace zl {

bool Wiz::Lit(const ui::Label* label) { return label && label->BackStyle() == 1; }

void Wiz::StepHighlightDown(ui::ControlArray<ui::Label>& list, int index) {
    if (ui::Label* l = list(index)) l->SetBackStyle(1);
}

void Wiz::StepHighlightMove(ui::ControlArray<ui::Label>& list, int index) {
    for (int i : list.Indexes())
        if (i != index) list(i)->SetBackStyle(0);
    StepHighlightDown(list, index);
}

void Wiz::StepUnlight(ui::ControlArray<ui::Label>& list) {
    for (int i : list.Indexes()) list(i)->SetBackStyle(0);
}

void Wiz::ConnectHighlight() {
    using Handler = void (Wiz::*)(int16_t);
    const Handler handlers[tutorial::kLessonCount] = {&Wiz::L1_Click,  &Wiz::L2_Click,  &Wiz::Lp1_Click,
                                                      &Wiz::L1E_Click, &Wiz::L1R_Click, &Wiz::L1M_Click,
                                                      &Wiz::L1S_Click, &Wiz::LQ1_Click};
    for (int tab = 0; tab < tutorial::kLessonCount; ++tab) {
        ui::ControlArray<ui::Label>* list = &StepList(tab);
        const Handler handler = handlers[tab];
        for (int i : list->Indexes()) {
            ui::Label* l = (*list)(i);
            l->Click = [this, handler, i] { (this->*handler)(static_cast<int16_t>(i)); };
            l->MouseDown = [this, list, i](int, int, float, float) { StepHighlightDown(*list, i); };
            l->MouseMove = [this, list, i](int, int, float, float) { StepHighlightMove(*list, i); };
        }
    }
    // The surroundings of each list unlight it.
    auto unlightOnMove = [this](ui::Control* c, ui::ControlArray<ui::Label>* list) {
        if (c) c->MouseMove = [this, list](int, int, float, float) { StepUnlight(*list); };
    };
    unlightOnMove(Ltit1, &L1);
    unlightOnMove(Picbac1, &L1);
    unlightOnMove(Ltit2, &L2);
    unlightOnMove(Picbac2, &L2);
    if (Picbac2) Picbac2->LostFocus = [this] { StepUnlight(L2); };
    unlightOnMove(Ltit3, &LP1);
    unlightOnMove(Picture3, &LP1);
    unlightOnMove(Label5, &LP1);
    for (int f : FrameStep.Indexes()) unlightOnMove(FrameStep(f), &LP1);
    unlightOnMove(Ltit4, &L1E);
    unlightOnMove(Picture4, &L1E);
    unlightOnMove(Label6, &L1E);
    unlightOnMove(Ltit5, &L1R);
    unlightOnMove(Picture5, &L1R);
    unlightOnMove(Ltit6, &L1M);
    for (int p : Picture1.Indexes()) unlightOnMove(Picture1(p), &L1M);
    unlightOnMove(Ltit7, &L1S);
    for (int p : Picture2.Indexes()) unlightOnMove(Picture2(p), &L1S);
    // The Quick Compose list would otherwise stay lit until the mouse
    // reaches another of its steps: its title unlights it.
    unlightOnMove(Label7, &LQ1);
}

}  // namespace zl
