// The synthesizer window's controls and their design state.
#include "windows/synth/frmsynth.h"

#include "core/score/command_bar_tables.h"
#include "core/score/shared_state.h"
#include "core/synth/keyboard_notes.h"
#include "platform/ui/pointer_arrival.h"
#include "windows/main/command_bar_icons.h"

namespace zl {
namespace {

// Height of the control strip Picture6 in pixels; Frame1 inside it is made 10 pixels taller.
constexpr int kStripHeight = 40;
constexpr int kButtonPx = 26;   // 390 twips
constexpr int kButtonTop = 8;   // 120 twips
// Left edges of neighbouring strip buttons are 30 apart, so 26-pixel buttons leave a 4-pixel gap.
constexpr int kButtonStep = 30;
constexpr int kFirstButtonLeft = 24;

// Left to right the buttons are 1, 2, 6, 5, 3, 4.
constexpr int kButtonOrder[] = {1, 2, 6, 5, 3, 4};

// Look of one strip button: its index in both Cmd2 and ImgPic, the command-bar icon it shows, and
// its tool tip.
struct ButtonLook {
    int index;
    int icon;
    const char* tip;
};
// Listed by index, not by place; DesignStrip looks each index up in kButtonOrder, so index 6, the
// Composer button, lands in the third slot.
constexpr ButtonLook kButtons[] = {
    {1, commandbar::kSetupMenu, "Setup"},
    {2, commandbar::kStopAllSound, "Stop"},
    {3, commandbar::kHelpMenu, "Help"},
    {4, commandbar::kExit, "Exit"},
    {5, commandbar::kRecordingToolbar, "Recording Toolbar"},
    {6, commandbar::kEditingToolbar, "Composer"},
};

// The panic bar's caption: its text twice, so it reads along the whole bar.
QString panicCaption() {
    const QString text = QStringLiteral("Move curser over this bar to stop sound");
    // The caption is 17 spaces, the text, 12 spaces and the text again, shown on a label 1985
    // pixels wide.
    return QString(17, QLatin1Char(' ')) + text + QString(12, QLatin1Char(' ')) + text;
}

}  // namespace

// Creates each control group and wires its events, but gives none a position, colour or caption;
// Design does that afterwards and relies on every pointer created here. Creation order also sets
// stacking, so later groups lie over earlier ones.
FrmSynth::FrmSynth() : Form("frmsynth") {
    CreateFrameControls();
    CreateStripControls();
    CreateKeyboardControls();
    CreatePanelControls();
    CreateSliders();
    CreateComposeControls();
    CreateMetronomeControls();
    CreateChordControls();
    // Hidden state boxes: private to the window, never shown.
    Text14 = Add<ui::TextBox>("Text14");
    Label5 = Add<ui::Label>("Label5");
    // The handles lie on top of everything else.
    shell::AddResizeHandles(*this, Resizer, shell::HandleSizes{14, 14, 10, 11, 14}, false);
    // Each handle passes its own index, captured by value, to the shared Resizer_MouseDown and
    // Resizer_MouseUp handlers.
    Resizer.ForEach([this](int i, ui::Image& r) {
        r.MouseDown = [this, i](int b, int s, float x, float y) { Resizer_MouseDown(i, b, s, x, y); };
        r.MouseUp = [this, i](int b, int s, float x, float y) { Resizer_MouseUp(i, b, s, x, y); };
    });
}

FrmSynth::~FrmSynth() = default;

void FrmSynth::CreateFrameControls() {
    // Edge pieces only report presses, each with its index, to Winedge_MouseDown.
    shell::AddSkinEdges(*this, Winedge, shell::EdgeLook::Modern);
    Winedge.ForEach([this](int i, ui::Image& edge) {
        edge.MouseDown = [this, i](int b, int s, float x, float y) { Winedge_MouseDown(i, b, s, x, y); };
    });
    Image22 = Add<ui::Image>("Image22");
    lblTitle = Add<ui::Label>("lblTitle");
    imgTitleHelp = Add<ui::Image>("imgTitleHelp");
    imgTitleMinimize = Add<ui::Image>("imgTitleMinimize");
    imgTitleMaxRestore = Add<ui::Image>("imgTitleMaxRestore");
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleMaximize = Add<ui::Image>("imgTitleMaximize");
    imgTitleRestore = Add<ui::Image>("imgTitleRestore");
    // Only the close and minimize images get click handlers here; the help image below gets only
    // the pressed look.
    imgTitleClose->Click = ui::Bind(this, &FrmSynth::imgTitleClose_Click);
    imgTitleMinimize->Click = ui::Bind(this, &FrmSynth::imgTitleMinimize_Click);
    // The pressed look on the three images that have it.
    for (ui::Image* image : {imgTitleClose, imgTitleHelp, imgTitleMinimize}) {
        // Each lambda captures its own image, so the shared helpers press and release the right
        // one.
        image->MouseDown = [image](int, int, float, float) { shell::TitleImageDown(*image); };
        image->MouseUp = [image](int, int, float, float) { shell::TitleImageUp(*image); };
    }
}

void FrmSynth::CreateStripControls() {
    Picture6 = Add<ui::PictureBox>("Picture6");
    Frame1 = Add<ui::Frame>("Frame1", Picture6);
    Frame1->MouseDown = ui::Bind(this, &FrmSynth::Frame1_MouseDown);
    Frame1->MouseMove = ui::Bind(this, &FrmSynth::Frame1_MouseMove);
    // Icons first, so that a shown button lies over its icon.
    for (const ButtonLook& b : kButtons) {
        // Icons and buttons both use the index from kButtons, 1 to 6, as their array index, all
        // inside Frame1.
        ui::Image* icon = AddTo(ImgPic, b.index, Frame1);
        const int i = b.index;
        icon->MouseDown = [this, i](int bt, int s, float x, float y) { ImgPic_MouseDown(i, bt, s, x, y); };
        icon->MouseMove = [this, i](int bt, int s, float x, float y) { ImgPic_MouseMove(i, bt, s, x, y); };
        icon->MouseUp = [this, i](int bt, int s, float x, float y) { ImgPic_MouseUp(i, bt, s, x, y); };
        // A click on the icon runs the same command as its button.
        icon->Click = [this, i] { Cmd2_Click(i); };
    }
    for (const ButtonLook& b : kButtons) {
        ui::CommandButton* button = AddTo(Cmd2, b.index, Frame1);
        const int i = b.index;
        button->Click = [this, i] { Cmd2_Click(i); };
        // ImgPic(i) exists here only because the icon loop ran first; TakeArrivalAsMove ties the
        // button to the icon of the same index.
        ui::TakeArrivalAsMove(*ImgPic(i), button);
    }
    CmdEdit = Add<ui::CommandButton>("CmdEdit", Frame1);
    CmdEdit->Click = ui::Bind(this, &FrmSynth::CmdEdit_Click);
    LblOct = Add<ui::Label>("LblOct", Frame1);
    LblOctPtr = Add<ui::Shape>("LblOctPtr", Frame1);
    LblOctave = Add<ui::Label>("LblOctave", Frame1);
    LblOct->MouseDown = ui::Bind(this, &FrmSynth::LblOct_MouseDown);
    LblOct->MouseMove = ui::Bind(this, &FrmSynth::LblOct_MouseMove);
    LblOct->MouseUp = ui::Bind(this, &FrmSynth::LblOct_MouseUp);
    // One slider object drives the track LblOct, the knob LblOctPtr and the readout LblOctave; the
    // readout text is the octave that synth::OctaveFromFraction gives for the knob's fraction.
    octSlider_ = std::make_unique<ui::LabelSlider>(LblOct, LblOctPtr, LblOctave, ui::LabelSlider::Axis::Horizontal,
                                                   [](double f) { return QString::number(synth::OctaveFromFraction(f)); });
    // A right click puts the knob in the middle: no shift.
    octSlider_->SetReset(0.5, QStringLiteral("0"));
    // Each move writes the transpose for that octave into the shared state, narrowed to int16_t;
    // the readout and the transpose come from the same fraction, so they agree.
    octSlider_->Changed = [](double f) {
        Shared().Transpose = static_cast<int16_t>(synth::TransposeOfOctave(synth::OctaveFromFraction(f)));
    };
    // A single option button at index 0 that only reports pointer moves; DesignStrip places it
    // after the readout and selects it.
    ui::OptionButton* opt = AddTo(OptOct, 0, Frame1);
    opt->MouseMove = [this](int b, int s, float x, float y) { OptOct_MouseMove(0, b, s, x, y); };
}

void FrmSynth::CreateKeyboardControls() {
    Picture5 = Add<ui::PictureBox>("Picture5");
    Picture5->MouseDown = ui::Bind(this, &FrmSynth::Picture5_MouseDown);
    Picture5->MouseMove = ui::Bind(this, &FrmSynth::Picture5_MouseMove);
    Image1 = Add<ui::Image>("Image1", Picture5);
    Image1->MouseMove = ui::Bind(this, &FrmSynth::Image1_MouseMove);
    Picture1 = Add<ui::PictureBox>("Picture1", Picture5);
    Picture1->MouseMove = ui::Bind(this, &FrmSynth::Picture1_MouseMove);
    // For each of the kKeyCount keys, a picture-box key and a letter box are added on the backdrop
    // Picture1 with the same index k, which every handler receives.
    for (int k = 0; k < synth::kKeyCount; ++k) {
        ui::PictureBox* key = AddTo(CmdKey, k, Picture1);
        key->MouseDown = [this, k](int b, int s, float x, float y) { CmdKey_MouseDown(k, b, s, x, y); };
        key->MouseUp = [this, k](int b, int s, float x, float y) { CmdKey_MouseUp(k, b, s, x, y); };
        key->MouseMove = [this, k](int b, int s, float x, float y) { CmdKey_MouseMove(k, b, s, x, y); };
        ui::TextBox* box = AddTo(NoteX, k, Picture1);
        // One character per box: a box holds the single letter that plays its key.
        box->SetMaxLength(1);
        box->Change = [this, k] { NoteX_Change(k); };
        box->MouseMove = [this, k](int b, int s, float x, float y) { NoteX_MouseMove(k, b, s, x, y); };
    }
    Label4 = Add<ui::Label>("Label4", Picture5);
    Label4->MouseDown = ui::Bind(this, &FrmSynth::Label4_MouseDown);
    Label4->MouseMove = ui::Bind(this, &FrmSynth::Label4_MouseMove);
    Label4->MouseUp = ui::Bind(this, &FrmSynth::Label4_MouseUp);
}

void FrmSynth::CreatePanelControls() {
    Picture2 = Add<ui::PictureBox>("Picture2");
    SSTab1 = Add<ui::TabContainer>("SSTab1", Picture2);
    // Four pages, one for each of Frame2, Frame4, Frame7 and Frame9 below, in that order.
    SSTab1->SetTabs(4);
    SSTab1->MouseMove = ui::Bind(this, &FrmSynth::SSTab1_MouseMove);
    Frame2 = Add<ui::Frame>("Frame2", SSTab1->Page(0));
    Frame4 = Add<ui::Frame>("Frame4", SSTab1->Page(1));
    Frame7 = Add<ui::Frame>("Frame7", SSTab1->Page(2));
    Frame9 = Add<ui::Frame>("Frame9", SSTab1->Page(3));
    Combo1 = Add<ui::ComboBox>("Combo1", Frame2);
    Combo1->SetStyle(0);
    Combo1->Click = ui::Bind(this, &FrmSynth::Combo1_Click);
    Label3 = Add<ui::Label>("Label3", Frame2);
    Check1 = Add<ui::CheckBox>("Check1", Frame2);
    Check1->Click = ui::Bind(this, &FrmSynth::Check1_Click);
    Command1 = Add<ui::CommandButton>("Command1", Frame2);
    Command1->Click = ui::Bind(this, &FrmSynth::Command1_Click);
    Command6 = Add<ui::CommandButton>("Command6", Frame2);
    Command6->Click = ui::Bind(this, &FrmSynth::Command6_Click);
    CmdEd = Add<ui::CommandButton>("CmdEd", Frame2);
    CmdEd->Click = ui::Bind(this, &FrmSynth::CmdEd_Click);
    LblInstrument = Add<ui::Label>("LblInstrument", Frame7);
    LblInstrument->DblClick = ui::Bind(this, &FrmSynth::LblInstrument_DblClick);
    Command5 = Add<ui::CommandButton>("Command5", Frame7);
    Command5->Click = ui::Bind(this, &FrmSynth::Command5_Click);
}

// Lays out each group in the order the constructor created them, then puts the window's state back
// to its start: the built-in scheme in the letter boxes, empty compose and synth key states, no
// space bar held, and both hidden boxes blank.
void FrmSynth::Design() {
    SetCaption(QStringLiteral("Zembrio Keyboard"));
    MovePx(100, 100, 900, 440);
    SetBackColor(ui::Rgb(207, 207, 207));
    DesignFrame();
    DesignStrip();
    DesignKeyboard();
    DesignPanel();
    DesignSliders();
    DesignCompose();
    DesignMetronome();
    DesignChords();
    for (ui::Control* hidden : std::initializer_list<ui::Control*>{Text14, Label5}) hidden->SetVisible(false);
    ShowScheme(keyscheme::BuiltInScheme());
    ComposeKeys = takes::ComposeKeyState{};
    SpaceKeyCode = 0;
    Text14->SetText(QString());
    Label5->SetCaption(QString());
    Keys = synth::SynthKeyState{};
}

void FrmSynth::DesignFrame() {
    Image22->SetStretch(true);
    Image22->SetPicture(shell::EdgePicture(shell::EdgeLook::Modern, 1));
    Image22->Move(26, 5, 200, 19);
    Image22->SetToolTipText(QStringLiteral("Move"));
    lblTitle->Move(34, 7, 190, 15);
    lblTitle->SetCaption(QStringLiteral("Zembrio  Keyboard  v1.0"));
    lblTitle->SetFontName(QStringLiteral("Tahoma"));
    lblTitle->SetFontBold(true);
    lblTitle->SetForeColor(ui::Rgb(255, 255, 255));
    lblTitle->SetBackStyle(0);
    const struct {
        ui::Image* image;
        shell::TitleImage look;
        const char* tip;
    } titles[] = {
        {imgTitleHelp, shell::TitleImage::Help, "Help"},
        {imgTitleMinimize, shell::TitleImage::Minimize, "Minimize"},
        {imgTitleMaxRestore, shell::TitleImage::Maximize, "Maximize"},
        {imgTitleClose, shell::TitleImage::Close, "Exit"},
        {imgTitleMaximize, shell::TitleImage::Maximize, ""},
        {imgTitleRestore, shell::TitleImage::Restore, ""},
    };
    // Title images step 20 right from x 810: help 810, minimize 830, max/restore 850, close 870,
    // then the two hidden holders at 890 and 910.
    int left = 810;
    for (const auto& t : titles) {
        t.image->SetPicture(shell::TitlePicture(t.look));
        t.image->Move(left, 8, 13, 13);
        t.image->SetToolTipText(QString::fromLatin1(t.tip));
        left += 20;
    }
    imgTitleMaximize->SetVisible(false);
    imgTitleRestore->SetVisible(false);
}

void FrmSynth::DesignStrip() {
    Picture6->Move(26, 30, 849, kStripHeight);
    Picture6->SetBackColor(ui::Rgb(207, 207, 207));
    // Placed at -8, -5 and sized 864 by 50, Frame1 overhangs Picture6 by 8 on the left, 5 above
    // and below and 7 on the right.
    Frame1->Move(-8, -5, 864, kStripHeight + 10);
    Frame1->SetCaption(QString());
    for (const ButtonLook& b : kButtons) {
        // The button's left-to-right slot is its place in kButtonOrder; each index 1 to 6 is
        // listed once, so the search ends inside the array. Index 5, for example, is slot 3, so
        // its left edge is 24 + 3 * 30 = 114.
        int pos = 0;
        while (kButtonOrder[pos] != b.index) ++pos;
        ui::CommandButton* button = Cmd2(b.index);
        ui::PictureCommandBar::DesignButton(*button);
        button->Move(kFirstButtonLeft + pos * kButtonStep, kButtonTop, kButtonPx, kButtonPx);
        button->SetPicture(commandbar::CommandIcon(b.icon));
        button->SetToolTipText(QString::fromLatin1(b.tip));
        ui::Image* icon = ImgPic(b.index);
        icon->SetPicture(commandbar::CommandIcon(b.icon));
        icon->SetToolTipText(QString::fromLatin1(b.tip));
        // The icon sits on its button's top-left corner at the command bar's icon size, using the
        // position just set on the button.
        icon->Move(button->Left(), button->Top(), commandbar::kIconSize, commandbar::kIconSize);
    }
    // First x past the six slots plus a 10-pixel gap: 24 + 6 * 30 + 10 = 214.
    const int afterButtons = kFirstButtonLeft + 6 * kButtonStep + 10;
    CmdEdit->Move(afterButtons, 10, 22, 22);
    CmdEdit->SetCaption(QStringLiteral("E"));
    CmdEdit->SetToolTipText(QStringLiteral("Show or hide the setup panel"));
    // Octave panel: track 720 twips, knob 105 twips with its left edge at 300.
    LblOct->Move(afterButtons + 36, 15, 48, 14);
    LblOct->SetCaption(QString());
    LblOct->SetBackColor(ui::Rgb(176, 184, 200));
    LblOct->SetBorderStyle(1);
    LblOct->SetTag(QStringLiteral("0"));
    LblOctPtr->Move(LblOct->Left() + 20, 15, 7, 14);
    LblOctPtr->SetBackStyle(1);
    LblOctPtr->SetBackColor(ui::Rgb(40, 60, 120));
    LblOctPtr->SetFillStyle(0);
    LblOctPtr->SetFillColor(ui::Rgb(40, 60, 120));
    LblOctave->Move(LblOct->Left() + 54, 14, 52, 16);
    LblOctave->SetCaption(QStringLiteral("Oct  0"));
    LblOctave->SetToolTipText(QStringLiteral("Octave"));
    LblOctave->SetBackStyle(0);
    OptOct(0)->Move(LblOctave->Left() + 56, 13, 18, 18);
    OptOct(0)->SetValue(true);
}

void FrmSynth::DesignKeyboard() {
    // The panel's top and height come from the same header constants that LeastHeightShowingKeysPx
    // adds up, so that height (74 + 168 + 20 = 262) matches this placement.
    Picture5->Move(25, kKeyboardPanelTopPx, 850, kKeyboardPanelHeightPx);
    Picture5->SetBackColor(ui::Rgb(17, 113, 197));
    Image1->Move(0, 0, 850, 14);
    Image1->SetStretch(true);
    Image1->SetPicture(shell::EdgePicture(shell::EdgeLook::Modern, 1));
    Image1->SetToolTipText(QStringLiteral("Move"));
    Image1->SetMousePointer(ui::kPointerSizeAll);
    Picture1->Move(10, 18, 830, 120);
    Picture1->SetBackColor(ui::Rgb(17, 113, 197));
    for (int k = 0; k < synth::kKeyCount; ++k) {
        // synth::IsBlackKeyIndex picks each key's colour; the letter box takes the same background
        // with the opposite text colour, white on black keys and black on white ones.
        const bool black = synth::IsBlackKeyIndex(k);
        const QColor colour = black ? ui::Rgb(0, 0, 0) : ui::Rgb(255, 255, 255);
        ui::PictureBox* key = CmdKey(k);
        key->SetBorderStyle(1);
        key->SetBackColor(colour);
        ui::TextBox* box = NoteX(k);
        box->SetBackColor(colour);
        box->SetForeColor(black ? ui::Rgb(255, 255, 255) : ui::Rgb(0, 0, 0));
        box->SetFontSize(8.25);
        box->SetAlignment(2);
        // Boxes start not editable, so a mouse press on one goes through to its key.
        SetLetterBoxEnabled(k, false);
    }
    // The panic bar starts 7 pixels left of the panel and is 1985 wide, far past the panel's 850,
    // so it spans the panel's full width.
    Label4->Move(-7, 143, 1985, 16);
    Label4->SetCaption(panicCaption());
    Label4->SetFontName(QStringLiteral("Britannic Bold"));
    Label4->SetBackColor(ui::Rgb(192, 192, 192));
    Label4->SetForeColor(ui::Rgb(192, 192, 192));
    Label4->SetToolTipText(QStringLiteral("Move cursor over Panic Bar to stop sound"));
}

void FrmSynth::DesignPanel() {
    // The setup panel starts at y 248, just under the keyboard panel, whose foot is at 74 + 168 =
    // 242.
    Picture2->Move(25, 248, 850, 172);
    Picture2->SetBackColor(ui::Rgb(207, 207, 207));
    Picture2->SetVisible(true);
    SSTab1->Move(6, 6, 837, 145);
    const char* captions[] = {"Setup", "Compose", "Sound 1", "Sound  2"};
    for (int t = 0; t < 4; ++t) SSTab1->SetTabCaption(t, QString::fromLatin1(captions[t]));
    // The panel opens on its first page, Setup.
    SSTab1->SetTab(0);
    for (ui::Frame* f : {Frame2, Frame4, Frame7, Frame9}) {
        f->Move(10, 28, 817, 112);
        f->SetCaption(QString());
    }
    Combo1->Move(12, 24, 240, 22);
    // The device list is emptied here, so it holds only entries added after Design.
    Combo1->Clear();
    Combo1->SetToolTipText(QStringLiteral("Midi Device"));
    Combo1->SetBackColor(ui::Rgb(128, 255, 128));
    Label3->Move(270, 28, 200, 16);
    Label3->SetCaption(QStringLiteral("keyboard.key"));
    Label3->SetToolTipText(QStringLiteral("Keyboard Setup File"));
    Label3->SetBackStyle(0);
    Command1->Move(270, 52, 56, 22);
    Command1->SetCaption(QStringLiteral("Open"));
    Command1->SetToolTipText(QStringLiteral("Open a keyboard scheme"));
    Command6->Move(332, 52, 56, 22);
    Command6->SetCaption(QStringLiteral("Save"));
    Command6->SetToolTipText(QStringLiteral("Save the keyboard scheme"));
    // After Design no scheme file counts as opened: the path is empty even though Label3 shows a
    // file name.
    KeySchemePath.clear();
    CmdEd->Move(270, 80, 64, 22);
    CmdEd->SetCaption(QStringLiteral("Edit"));
    CmdEd->SetToolTipText(QStringLiteral("Edit Keyboard setup"));
    // The edit switch is kept out of sight; CmdEd toggles it.
    Check1->Move(340, 82, 120, 18);
    Check1->SetCaption(QStringLiteral("Edit"));
    Check1->SetVisible(false);
    // Starts unticked, so the letter boxes are not in edit mode.
    Check1->SetValue(0);
    LblInstrument->Move(12, 20, 190, 20);
    // Shows a fixed instrument name at design; ApplyChosenInstrument later shows the chosen one.
    LblInstrument->SetCaption(QStringLiteral("Nylon Guitar"));
    LblInstrument->SetBorderStyle(1);
    LblInstrument->SetBackColor(ui::Rgb(255, 255, 255));
    Command5->Move(210, 19, 64, 22);
    Command5->SetCaption(QStringLiteral("Select"));
    Command5->SetToolTipText(QStringLiteral("Instrument:  Click to select"));
}

FrmSynth& frmsynth() { return ui::Touch<FrmSynth>(); }

}  // namespace zl
