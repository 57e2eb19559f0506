// The Editing toolbar's life cycle, commands, value boxes and hover look.
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"

#include <QMetaObject>

#include "core/base/stopwatch.h"
#include "core/base/vb_math.h"
#include "core/editing/editing_toolbar_rules.h"
#include "core/score/shared_state.h"
#include "platform/files/settings_store.h"
#include "windows/main/form1.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/shell/window_places.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form2_icons.h"

namespace zl {
namespace {

using namespace editbar;

const QColor kButtonFace = ui::Rgb(212, 208, 200);
const QColor kWhite = ui::Rgb(255, 255, 255);

QString flagWord(int16_t flag) { return flag != 0 ? QStringLiteral("True") : QStringLiteral("False"); }

// Writes a stored text into a box so that its change rule runs even when
// the box already holds that text (a write of the same text raises no
// change): the values the rule sets are then always those of the box.
void putText(ui::TextBox* box, const QString& text, void (Form2::*rule)(), Form2* window) {
    if (box->Text() == text)
        (window->*rule)();
    else
        box->SetText(text);
}

}  // namespace

// ---- life cycle

WindowBox Form2::DefaultPlace(double screenWidth, double screenHeight) {
    return FirstStartPlace(ToolWindowKind::Editing, screenWidth, screenHeight);
}

void Form2::Form_Load() {
    SharedState& s = Shared();
    const WindowBox place = DefaultPlace(ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
    double left = place.left;
    double top = place.top;
    const QString storedLeft = settings::GetSetting("form2 left", QString::number(left));
    const QString storedTop = settings::GetSetting("form2 top", QString::number(top));
    if (auto v = CSng(storedLeft)) left = *v;
    if (auto v = CSng(storedTop)) top = *v;
    RestorePlace(*this, {left, top, Width(), Height()}, {storedLeft, storedTop},
                 {place.left, place.top, Width(), Height()});

    s.ToolWindowFlags.EditingToolbarOpen = -1;
    DrawMode = 1;
    StoreFlag(s.Run.ShowPlayPosition, settings::GetSetting("Playing position", "True"));
    commandBar_->SetPicture(kPlayPosition, PlayPositionIcon(s.Run.ShowPlayPosition != 0),
                            ButtonToolTip(kPlayPosition));

    // "Beats" goes in while "Repeat" still holds its design text, so a stored
    // "Beats" above that comes back no higher.
    putText(Text5, settings::GetSetting("Beats", kDefaultBeats), &Form2::Text5_Change, this);
    putText(Text4, settings::GetSetting("Repeat", kDefaultRepeat), &Form2::Text4_Change, this);
    putText(Text3, settings::GetSetting("Notes", kDefaultNotes), &Form2::Text3_Change, this);
    Text1->SetText(settings::GetSetting("Spaces", kDefaultSpaces));
    Check3->SetValue(s.Run.CopyonlyOneTrack != 0 ? 1 : 0);

    commandBar_->PlaceIcons(kFirstButton, kLastButton, kIconXFraction, kIconYFraction);
    shell::LayoutToolWindowEdges(*this, 1);
}

void Form2::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
    // Leaving the toolbar leaves its selecting state too; when the whole
    // program closes there is no mode left to reset.
    if (UnloadMode == ui::kUnloadAppClosing) return;
    if (Form1* main = ui::Peek<Form1>(); main && main->Loaded()) main->FunctionBut_Click(0);
}

void Form2::Form_Unload(int& /*Cancel*/) {
    SharedState& s = Shared();
    s.ToolWindowFlags.EditingToolbarOpen = 0;
    settings::SaveSetting("form2 left", QString::number(Left()));
    settings::SaveSetting("form2 top", QString::number(Top()));
    settings::SaveSetting("Notes", Text3->Text());
    settings::SaveSetting("Repeat", Text4->Text());
    settings::SaveSetting("Beats", Text5->Text());
    settings::SaveSetting("Spaces", Text1->Text());
    settings::SaveSetting("Playing position", flagWord(s.Run.ShowPlayPosition));
}

// ---- commands

void Form2::Cmd2_Click(int Index) {
    SharedState& s = Shared();
    Form1& main = form1();
    switch (Index) {
        case kClear: main.Cmd2_Click(1); break;
        // The main window opens the dialog; the keyboard comes back here.
        case kOpen: {
            const ui::ModalOpener from(this);
            HideOpenToolbars();
            main.Command33_Click();
            ShowOpenToolbars();
            break;
        }
        case kSaveAs: {
            const ui::ModalOpener from(this);
            HideOpenToolbars();
            main.mSaveAs_Click();
            ShowOpenToolbars();
            break;
        }
        case kPlay: main.PlayAndStop_Click(0); break;
        case kPlaySelection:
            // Returns when the selection has played or the play was stopped.
            s.Run.ScorePlaying = -1;
            main.PlaySelection();
            s.Run.ScorePlaying = 0;
            break;
        case kPause: s.Run.PauseRequested = -1; break;
        case kStop: main.PlayAndStop_Click(1); break;
        case kRewind: main.RewindBut_Click(); break;
        case kPlayPosition:
            if (const auto next = ToggledFlag(s.Run.ShowPlayPosition)) {
                s.Run.ShowPlayPosition = *next;
                commandBar_->SetPicture(kPlayPosition, PlayPositionIcon(*next != 0), ButtonToolTip(kPlayPosition));
            }
            break;
        case kLoop:
            if (const auto next = ToggledFlag(s.Run.LoopPlayback)) {
                s.Run.LoopPlayback = *next;
                commandBar_->SetPicture(kLoop, LoopIcon(*next != 0), ButtonToolTip(kLoop));
            }
            break;
        case kDrawSelect: ToggleDrawMode(); break;
        case kCopy: main.copyIt(); break;
        case kCut: main.CutBut_Click(); break;
        case kPasteOver: main.PasteBut_Click(); break;
        case kPasteInsert: main.PasteIntoBut_Click(); break;
        case kInsertSpaces: main.InsertColumnBut_Click(); break;
        case kDuplicate: {
            const TrackRange r = DuplicateTracks(Check2->Value() == 1, Check1->Value() == 1);
            main.CopyNotes(r.first, r.last);
            break;
        }
        default: break;
    }
}

void Form2::ToggleDrawMode() {
    PumpMessagesIfInput();
    if (DrawMode == 0) {
        DrawMode = 1;
        ShowDrawingState();
        SetEditControlsEnabled(false, kButtonFace);
        form1().FunctionBut_Click(0);
    } else if (DrawMode == 1) {
        DrawMode = 0;
        ShowSelectingState();
        SetEditControlsEnabled(true, kWhite);
        PumpMessagesIfInput();
        form1().FunctionBut_Click(2);
        PumpMessagesIfInput();
    }
}

// Drawing: buttons 12 to 17 greyed, and their icons take no mouse moves,
// so hovering cannot show the buttons.
void Form2::ShowDrawingState() {
    commandBar_->SetPicture(kDrawSelect, DrawModeIcon(true), ButtonToolTip(kDrawSelect));
    for (int i = kFirstEditButton; i <= kLastEditButton; ++i) {
        commandBar_->SetPicture(i, InactiveIcon(i), ButtonToolTip(i));
        ImgPic(i)->SetEnabled(false);
    }
}

void Form2::ShowSelectingState() {
    commandBar_->SetPicture(kDrawSelect, DrawModeIcon(false), ButtonToolTip(kDrawSelect));
    for (int i = kFirstEditButton; i <= kLastEditButton; ++i) {
        commandBar_->SetPicture(i, ButtonIcon(i), ButtonToolTip(i));
        ImgPic(i)->SetEnabled(true);
    }
}

// The duplication panel's boxes, captions, spinners and switches and the
// "Spaces" box and caption; the four boxes take `boxColour`.
void Form2::SetEditControlsEnabled(bool enabled, const QColor& boxColour) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{Text3, Text4, Text5, Label1, Label2, Label3, VScroll2,
                                                              VScroll4, VScroll3, Check2, Check1, Text1, Label4})
        c->SetEnabled(enabled);
    for (ui::TextBox* box : {Text1, Text3, Text4, Text5}) box->SetBackColor(boxColour);
}

// ---- hover look

void Form2::ImgPic_MouseMove(int Index, int, int, float, float) {
    if (commandBar_->ShowButton(Index)) commandBar_->HideNeighbours(Index);
}

void Form2::ImgPic_MouseDown(int, int, int, float, float) { ResetAllButtonHover(); }
void Form2::ImgPic_MouseUp(int, int, int, float, float) { ResetAllButtonHover(); }

void Form2::Cmd2_MouseUp(int Index, int, int, float, float) {
    // The button hides after the click that the same release raises has run.
    if (ui::CommandButton* b = Cmd2(Index))
        QMetaObject::invokeMethod(b, [b] { b->SetVisible(false); }, Qt::QueuedConnection);
}

void Form2::ResetAllButtonHover() { commandBar_->HideAll(kFirstButton, kLastButton); }

// ---- value boxes

void Form2::Text3_Change() {
    if (designing_) return;
    if (const auto v = BoxValue(Text3->Text())) Shared().DuplicateTotal = *v;
}

void Form2::Text4_Change() { BeatsRule(Text4, Shared().DuplicateCycle); }
void Form2::Text5_Change() { BeatsRule(Text5, Shared().DuplicatePlayable); }

// "Beats" never exceeds "Repeat"; then the changed box's value is stored.
void Form2::BeatsRule(ui::TextBox* changed, int16_t& value) {
    if (designing_) return;
    if (const auto beats = BeatsWithinRepeat(Text4->Text(), Text5->Text())) Text5->SetText(*beats);
    if (const auto v = BoxValue(changed->Text())) value = *v;
}

// The spinners write their own value; they do not follow typed text.
void Form2::VScroll2_Change() {
    if (!designing_) Text3->SetText(QString::number(VScroll2->Value()));
}
void Form2::VScroll4_Change() {
    if (!designing_) Text4->SetText(QString::number(VScroll4->Value()));
}
void Form2::VScroll3_Change() {
    if (!designing_) Text5->SetText(QString::number(VScroll3->Value()));
}

void Form2::Check3_Click() {
    if (designing_) return;
    SharedState& s = Shared();
    const bool one = Check3->Value() == 1;
    s.Run.CopyonlyOneTrack = VbFlag(one);
    Check3->SetToolTipText(OneTrackToolTip(one));
    settings::SaveSetting("CopyonlyOneTrack", flagWord(s.Run.CopyonlyOneTrack));
}

void Form2::chkgraphics_Click() {
    if (!designing_) Shared().Run.ShowPlayPosition = VbFlag(chkgraphics->Value() == 1);
}

void Form2::loopcheck_Click() {
    if (!designing_) Shared().Run.LoopPlayback = VbFlag(loopcheck->Value() == 1);
}

// ---- frame

void Form2::Form_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form2::Form_MouseMove(int, int, float, float) { ResetAllButtonHover(); }
void Form2::Image1_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form2::ToolbCompose_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form2::toolbEdit_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

void Form2::imgTitleClose_Click() { Unload(); }

// The pressed look: the image moves a pixel right and down while held.
void Form2::imgTitleClose_MouseDown(int, int, float, float) {
    imgTitleClose->Move(imgTitleClose->Left() + 1, imgTitleClose->Top() + 1);
}
void Form2::imgTitleClose_MouseUp(int, int, float, float) {
    imgTitleClose->Move(imgTitleClose->Left() - 1, imgTitleClose->Top() - 1);
}

Form2& form2() { return ui::Touch<Form2>(); }

}  // namespace zl
