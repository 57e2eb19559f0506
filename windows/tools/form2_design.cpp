// The Editing toolbar's controls: creating them and connecting their
// handlers (constructor), and their design state and layout (Design, run
// before every load so that a reloaded toolbar starts as designed).
#include <QLinearGradient>
#include <QPainter>

#include "core/editing/editing_toolbar_rules.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form2.h"
#include "windows/tools/form2_icons.h"

namespace zl {
namespace {

using namespace editbar;

// Layout in pixels for the designed 420 x 164 window: three bands stack under the 20-pixel title
// strip with 4-pixel gaps, compose at 24..56, edit at 60..92 and duplication at 96..158.
constexpr int kWidth = Form2::kDesignWidth;
constexpr int kHeight = Form2::kDesignHeight;
constexpr int kTitleHeight = 20;
constexpr int kPanelLeft = 6;
// Both panels and the duplication frame span the window less a 6-pixel margin on each side: 420 -
// 12 = 408.
constexpr int kPanelWidth = kWidth - 2 * kPanelLeft;
constexpr int kPanelHeight = 32;
constexpr int kComposeTop = 24;
constexpr int kEditTop = 60;
constexpr int kDuplicateTop = 96;
constexpr int kDuplicateHeight = 62;
// Buttons are 26-pixel squares placed 3 pixels below their panel's top, which leaves 3 pixels
// below them inside the 32-pixel panel.
constexpr int kButtonSize = 26;
constexpr int kButtonTop = 3;

const QColor kPanelColour = ui::Rgb(226, 226, 226);
const QColor kSilver = ui::Rgb(192, 192, 192);

// Left edges inside their panel: the file, transport and toggle groups on
// the first panel, the editing buttons on the second.
int buttonLeft(int index) {
    // Indexed by button number, so entry 0 is unused. Buttons step 28 pixels within a group and 36
    // between groups: button 3 ends at 86 and button 4 starts at 96. There is no bounds check, and
    // the callers pass only button indices.
    static const int kLefts[kLastButton + 1] = {0, 4, 32, 60, 96, 124, 152, 180, 208, 244, 272, 300,
                                                4, 32, 60, 88, 116, 144};
    return kLefts[index];
}


}  // namespace

// Creates every control once and binds its handlers; positions, texts and values are left to
// Design, which runs before each load.
Form2::Form2() : Form("Form2") {
    Image1 = Add<ui::Image>("Image1");
    Image1->MouseDown = ui::Bind(this, &Form2::Image1_MouseDown);
    // Moving onto the title strip hides any button left shown by the hover look.
    Image1->MouseMove = [this](int, int, float, float) { ResetAllButtonHover(); };
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &Form2::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &Form2::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &Form2::imgTitleClose_MouseUp);
    CreateButtons();
    CreateValueBoxes();
}

void Form2::CreateButtons() {
    ToolbCompose = Add<ui::PictureBox>("ToolbCompose");
    ToolbCompose->MouseDown = ui::Bind(this, &Form2::ToolbCompose_MouseDown);
    toolbEdit = Add<ui::PictureBox>("toolbEdit");
    toolbEdit->MouseDown = ui::Bind(this, &Form2::toolbEdit_MouseDown);
    // Reaching bare panel background means the pointer has left every icon, so any shown button is
    // hidden.
    for (ui::PictureBox* panel : {ToolbCompose, toolbEdit})
        panel->MouseMove = [this](int, int, float, float) { ResetAllButtonHover(); };

    // Each icon goes in before its button, so the button, shown on hover,
    // lies above it.
    for (int i = kFirstButton; i <= kLastButton; ++i) {
        QWidget* panel = i < kFirstEditButton ? ToolbCompose : toolbEdit;
        ui::Image* icon = AddTo(ImgPic, i, panel);
        // Each lambda captures its own i, so every icon and button reports its index to the shared
        // indexed handler.
        icon->MouseDown = [this, i](int b, int s, float x, float y) { ImgPic_MouseDown(i, b, s, x, y); };
        icon->MouseMove = [this, i](int b, int s, float x, float y) { ImgPic_MouseMove(i, b, s, x, y); };
        icon->MouseUp = [this, i](int b, int s, float x, float y) { ImgPic_MouseUp(i, b, s, x, y); };
        ui::CommandButton* b = AddTo(Cmd2, i, panel);
        b->Click = ui::BindIndex(this, &Form2::Cmd2_Click, i);
        b->MouseUp = [this, i](int bt, int s, float x, float y) { Cmd2_MouseUp(i, bt, s, x, y); };
    }
    // Built after the loop, once both arrays hold every entry from kFirstButton to kLastButton.
    commandBar_ = std::make_unique<ui::PictureCommandBar>(Cmd2, ImgPic);
    commandBar_->TakeArrivalsAsMoves(kFirstButton, kLastButton);

    Check3 = Add<ui::CheckBox>("Check3", toolbEdit);
    Check3->Click = ui::Bind(this, &Form2::Check3_Click);
    Label4 = Add<ui::Label>("Label4", toolbEdit);
    // Text1 gets no Change handler here; the grid reads its text directly.
    Text1 = Add<ui::TextBox>("Text1", toolbEdit);
}

void Form2::CreateValueBoxes() {
    Frame1 = Add<ui::Frame>("Frame1");
    Frame1->MouseMove = [this](int, int, float, float) { ResetAllButtonHover(); };
    // Focus entering or leaving the duplication panel also clears the hover look, so no button
    // stays shown while the boxes are in use.
    Frame1->GotFocus = [this] { ResetAllButtonHover(); };
    Frame1->LostFocus = [this] { ResetAllButtonHover(); };
    Label1 = Add<ui::Label>("Label1", Frame1);
    Label2 = Add<ui::Label>("Label2", Frame1);
    Label3 = Add<ui::Label>("Label3", Frame1);
    Text3 = Add<ui::TextBox>("Text3", Frame1);
    Text3->Change = ui::Bind(this, &Form2::Text3_Change);
    Text4 = Add<ui::TextBox>("Text4", Frame1);
    Text4->Change = ui::Bind(this, &Form2::Text4_Change);
    Text5 = Add<ui::TextBox>("Text5", Frame1);
    Text5->Change = ui::Bind(this, &Form2::Text5_Change);
    VScroll2 = Add<ui::VScrollBar>("VScroll2", Frame1);
    VScroll2->Change = ui::Bind(this, &Form2::VScroll2_Change);
    VScroll4 = Add<ui::VScrollBar>("VScroll4", Frame1);
    VScroll4->Change = ui::Bind(this, &Form2::VScroll4_Change);
    VScroll3 = Add<ui::VScrollBar>("VScroll3", Frame1);
    VScroll3->Change = ui::Bind(this, &Form2::VScroll3_Change);
    Check2 = Add<ui::CheckBox>("Check2", Frame1);
    Check1 = Add<ui::CheckBox>("Check1", Frame1);
    // The captions and the "Notes" box end the hover look too; "Spaces" is
    // a caption label of its own.
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label1, Label2, Label3, Label4, Text3})
        c->MouseMove = [this](int, int, float, float) { ResetAllButtonHover(); };

    // Parented to the form rather than a panel; Design places them at x = 440, just past the
    // 420-pixel width, so they hold values while staying out of sight.
    chkgraphics = Add<ui::CheckBox>("chkgraphics");
    chkgraphics->Click = ui::Bind(this, &Form2::chkgraphics_Click);
    loopcheck = Add<ui::CheckBox>("loopcheck");
    loopcheck->Click = ui::Bind(this, &Form2::loopcheck_Click);
}

void Form2::Design() {
    // Raised first so that every SetText and SetValue below reaches the controls without running
    // their handlers; it is lowered only after the last value is set.
    designing_ = true;
    SetCaption("Editing Toolbar");
    // Keeps the toolbar where it is and resets only its size to the design size.
    MovePx(LeftPx(), TopPx(), kWidth, kHeight);
    shell::DesignToolbarTitle(*Image1, *imgTitleClose, "Editing Toolbar", kWidth, kTitleHeight);
    DesignButtons();
    DesignValueBoxes();
    // The drawing state, with the boxes silver until button 11 first colours
    // them.
    DrawMode = 1;
    ShowDrawingState();
    SetEditControlsEnabled(false, kSilver);
    designing_ = false;
}

void Form2::DesignButtons() {
    ToolbCompose->Move(kPanelLeft, kComposeTop, kPanelWidth, kPanelHeight);
    toolbEdit->Move(kPanelLeft, kEditTop, kPanelWidth, kPanelHeight);
    for (ui::PictureBox* panel : {ToolbCompose, toolbEdit}) {
        panel->SetBorderStyle(0);
        panel->SetBackColor(kPanelColour);
    }
    // Gives all seventeen buttons their look, place and active picture; NoFocus keeps a click from
    // pulling keyboard focus into the toolbar.
    for (int i = kFirstButton; i <= kLastButton; ++i) {
        ui::CommandButton* b = Cmd2(i);
        ui::PictureCommandBar::DesignButton(*b);
        b->Move(buttonLeft(i), kButtonTop, kButtonSize, kButtonSize);
        b->setFocusPolicy(Qt::NoFocus);
        commandBar_->SetPicture(i, ButtonIcon(i), ButtonToolTip(i));
        ImgPic(i)->SetToolTipText(IconToolTip(i));
        ImgPic(i)->SetEnabled(true);
    }
    // Design places; the load moves each icon onto its button.
    ImgPic.ForEach([](int i, ui::Image& icon) { icon.Move(buttonLeft(i), kButtonTop); });

    Check3->SetStyle(1);
    Check3->SetPicture(OneTrackIcon());
    Check3->Move(180, kButtonTop, kButtonSize, kButtonSize);
    Check3->setFocusPolicy(Qt::NoFocus);
    // Starts unchecked, so editing covers all tracks, with the tooltip that matches the unchecked
    // state.
    Check3->SetValue(0);
    Check3->SetToolTipText(OneTrackToolTip(false));
    // Label4 spans 214..260 and Text1 264..304, to the right of the one-track box at 180..206,
    // which itself clears button 17's right edge at 170.
    Label4->Move(214, 9, 46, 16);
    Label4->SetCaption("Spaces");
    Label4->SetAlignment(1);
    Label4->SetBackStyle(0);
    Text1->Move(264, 5, 40, 22);
    Text1->SetText(kDesignSpaces);
    Text1->SetToolTipText("Insert # of spaces");
}

void Form2::DesignValueBoxes() {
    Frame1->Move(kPanelLeft, kDuplicateTop, kPanelWidth, kDuplicateHeight);
    Frame1->SetCaption("Duplicate notes");
    struct Box {
        ui::Label* label;
        const char* caption;
        ui::TextBox* box;
        const char* tooltip;
        ui::VScrollBar* spinner;
        SpinnerRange range;
        const char* text;
    };
    // One row per value group, so the three label, box and spinner sets are laid out by one loop;
    // Repeat and Beats share a range and a starting text.
    const Box boxes[] = {
        {Label1, "Notes", Text3, "Total duplicated notes", VScroll2, kNotesSpinner, kDesignNotes},
        {Label2, "Repeat", Text4, "Total # of notes in duplicated cycle", VScroll4, kCycleSpinner, kDesignCycle},
        {Label3, "Beats", Text5, "Total # of Playable notes in duplicated cycle", VScroll3, kCycleSpinner,
         kDesignCycle},
    };
    for (int g = 0; g < 3; ++g) {
        const Box& b = boxes[g];
        // Groups sit 100 pixels apart. For g = 2 the label starts at 208, the box at 255 and the
        // spinner spans 288..303, clear of the check boxes at 312.
        const int x = 8 + 100 * g;
        b.label->Move(x, 27, 44, 16);
        b.label->SetCaption(b.caption);
        b.label->SetAlignment(1);
        b.label->SetBackStyle(0);
        b.box->Move(x + 47, 24, 32, 22);
        b.box->SetText(b.text);
        b.box->SetToolTipText(b.tooltip);
        b.spinner->Move(x + 80, 23, 15, 24);
        // Runs from its top end at `high` to `low`, so the up arrow adds one.
        b.spinner->SetMin(b.range.high);
        b.spinner->SetMax(b.range.low);
        // The box text and the spinner's start are set separately; with designing_ raised, neither
        // Change handler runs.
        b.spinner->SetValue(b.range.start);
    }
    Check2->Move(312, 17, 92, 18);
    Check2->SetCaption("Melody");
    Check2->SetToolTipText("Duplicate Instrument section");
    // Both sections start checked, so a duplication covers melody and percussion until the user
    // unchecks one.
    Check2->SetValue(1);
    Check1->Move(312, 37, 92, 18);
    Check1->SetCaption("Percussion");
    Check1->SetToolTipText("Duplicate Percussion section");
    Check1->SetValue(1);

    // These values match the design pictures of buttons 9 and 10: play position followed, looping
    // off.
    chkgraphics->Move(kWidth + 20, 10, 80, 18);
    chkgraphics->SetValue(1);
    loopcheck->Move(kWidth + 20, 30, 80, 18);
    loopcheck->SetValue(0);
}

}  // namespace zl
