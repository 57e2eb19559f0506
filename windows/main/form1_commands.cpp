// The main window's command bar and option controls: the fifteen picture
// buttons with their hover look, the dispatcher and its busy guard, the
// right-click and edit modes, the option boxes and small buttons, and the
// two procedures that disable and re-enable the controls around playback.
#include "platform/files/data_folder.h"
#include "windows/main/command_bar_icons.h"
#include "windows/main/command_bar_services.h"
#include "core/score/command_bar_tables.h"
#include "core/score/main_layout.h"
#include "platform/ui/twips.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/form2.h"
#include "windows/shell/info/frminfo.h"
#include "windows/tools/frmmenu.h"
#include "windows/recorder/record.h"
#include "windows/tutorial/wiz.h"

namespace zl {
namespace {

using commandbar::Strip;

// The toolbMenu strip holds two rows: the command bar with the option
// buttons, and the track, chord and instrument controls with the sliders.
constexpr int kMenuHeight = Form1::kMenuStripHeightPx;
// The main strip's place and size are in pixels, as passed to Move; the stop and exit strips share
// its top and height, so all three sit on one row.
constexpr int kMainStripLeft = 4;
constexpr int kStripTop = 2;
constexpr int kStripHeight = 28;
constexpr int kMainStripWidth = 424;
// The stop strip fills the gap the main strip leaves between buttons 6 and 9.
constexpr int kStopStripLeft = 182;
constexpr int kStopStripWidth = 58;
// The exit strip starts 6 pixels past the main strip's right edge (4 + 424 = 428).
constexpr int kExitStripLeft = 434;
constexpr int kExitStripWidth = 34;

// Runs a menu procedure of the popup-menu window: load it, pop the menu up,
// unload it again.
template <typename F>
void popupMenu(F procedure) {
    // Any parameterless Frmmenu procedure fits, since it is called through a pointer to member;
    // Unload runs as soon as that procedure returns.
    Frmmenu& menu = frmmenu();
    (menu.*procedure)();
    menu.Unload();
}

// The accessor is called only when the window's open flag is -1, so a window that is not open is
// never reached.
void enableIfOpen(int16_t flag, ui::Form& (*window)(), bool enabled) {
    if (flag == -1) window().SetEnabled(enabled);
}

// These wrappers give each window accessor the plain `ui::Form& (*)()` shape that enableIfOpen
// takes.
ui::Form& form2Window() { return form2(); }
ui::Form& form3Window() { return form3(); }
ui::Form& recordWindow() { return record(); }
ui::Form& wizWindow() { return wiz(); }

}  // namespace

// Creates the toolbMenu controls and binds their events; placing and styling them is left to
// DesignCommandControls. Within each strip an icon is added before its button, so the button
// stacks above it.
void Form1::CreateCommandControls() {
    Picture11 = Add<ui::PictureBox>("Picture11", toolbMenu);
    Picture11->MouseMove = ui::Bind(this, &Form1::Picture11_MouseMove);
    Picture11->MouseDown = ui::Bind(this, &Form1::Picture11_MouseDown);
    Picture5 = Add<ui::PictureBox>("Picture5", toolbMenu);
    Picture5->MouseMove = ui::Bind(this, &Form1::Picture5_MouseMove);
    Picture8 = Add<ui::PictureBox>("Picture8", toolbMenu);
    Picture8->MouseMove = ui::Bind(this, &Form1::Picture8_MouseMove);

    // Every strip value other than Stop and Exit lands in the main strip.
    auto stripOf = [this](Strip strip) -> QWidget* {
        switch (strip) {
            case Strip::Stop: return Picture5;
            case Strip::Exit: return Picture8;
            default: return Picture11;
        }
    };
    // The icon goes in first so the button, shown on hover, lies above it.
    ImgPic.Add(0, Add<ui::Image>("ImgPic", toolbMenu));
    for (const commandbar::ButtonPlace& place : commandbar::Buttons()) {
        QWidget* strip = stripOf(place.strip);
        AddTo(ImgPic, place.index, strip);
        AddTo(Cmd2, place.index, strip);
    }
    // Each icon and button captures its own index, so one handler per event serves the whole
    // array.
    ImgPic.ForEach([this](int i, ui::Image& icon) {
        icon.MouseDown = [this, i](int b, int s, float x, float y) { ImgPic_MouseDown(i, b, s, x, y); };
        icon.MouseMove = [this, i](int b, int s, float x, float y) { ImgPic_MouseMove(i, b, s, x, y); };
        icon.MouseUp = [this, i](int b, int s, float x, float y) { ImgPic_MouseUp(i, b, s, x, y); };
    });
    Cmd2.ForEach([this](int i, ui::CommandButton& b) {
        b.Click = ui::BindIndex(this, &Form1::Cmd2_Click, i);
        b.MouseDown = [this, i](int bt, int s, float x, float y) { Cmd2_MouseDown(i, bt, s, x, y); };
        b.MouseMove = [this, i](int bt, int s, float x, float y) { Cmd2_MouseMove(i, bt, s, x, y); };
        b.MouseUp = [this, i](int bt, int s, float x, float y) { Cmd2_MouseUp(i, bt, s, x, y); };
    });
    // The command bar is built only after both arrays hold every button. Arrivals count as moves
    // only for indices kFirstButton to kLastHoverIndex.
    commandBar_ = std::make_unique<ui::PictureCommandBar>(Cmd2, ImgPic);
    commandBar_->TakeArrivalsAsMoves(commandbar::kFirstButton, commandbar::kLastHoverIndex);

    Image5 = Add<ui::Image>("Image5", toolbMenu);
    Image6 = Add<ui::Image>("Image6", toolbMenu);
    Image11 = Add<ui::Image>("Image11", toolbMenu);

    Check1 = Add<ui::CheckBox>("Check1", toolbMenu);
    Check1->Click = ui::Bind(this, &Form1::Check1_Click);
    Check4 = Add<ui::CheckBox>("Check4", toolbMenu);
    Check4->Click = ui::Bind(this, &Form1::Check4_Click);
    // Three edit-mode option buttons, indices 0 to 2; the index a click passes becomes the edit
    // mode.
    for (int i = 0; i <= 2; ++i) AddTo(FunctionBut, i, toolbMenu)->Click = ui::BindIndex(this, &Form1::FunctionBut_Click, i);
    CmdUndo = Add<ui::CommandButton>("CmdUndo", toolbMenu);
    CmdUndo->Click = ui::Bind(this, &Form1::CmdUndo_Click);
    Check2 = Add<ui::CheckBox>("Check2", toolbMenu);
    Check2->Click = ui::Bind(this, &Form1::Check2_Click);
    C22 = Add<ui::CommandButton>("C22", toolbMenu);
    C22->Click = ui::Bind(this, &Form1::C22_Click);
    Cmdstop = Add<ui::CommandButton>("Cmdstop", toolbMenu);
    Cmdstop->Click = ui::Bind(this, &Form1::cmdStop_Click);

    // Label8 is indexed by track number, so a track without a label leaves a gap in the array, not
    // a shifted index.
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        if (!tracks::HasTrackLabel(t)) continue;
        ui::Label* label = AddTo(Label8, t, toolbMenu);
        label->Click = ui::BindIndex(this, &Form1::Label8_Click, t);
        label->MouseMove = [this, t](int b, int s, float x, float y) { Label8_MouseMove(t, b, s, x, y); };
    }
    LblTrk = Add<ui::Label>("LblTrk", toolbMenu);
    LblNote = Add<ui::Label>("LblNote", toolbMenu);
    Label7 = Add<ui::Label>("Label7", toolbMenu);
    CmdInst = Add<ui::CommandButton>("CmdInst", toolbMenu);
    CmdInst->Click = ui::Bind(this, &Form1::CmdInst_Click);
    Text5->DblClick = ui::Bind(this, &Form1::Text5_DblClick);

    CreateSliders();
}

// Lays out for an inner width 200 twips narrower than the screen, converts the bar's pixel
// rectangle back to twips and offsets it by the first-start origin.
WindowBox Form1::FirstStartCommandBar(double screenWidth, double /*screenHeight*/) {
    const mainlayout::Rect bar = mainlayout::Compute({.innerWidth = ui::TwipsToPixels(screenWidth - 200),
                                                      .menuHeight = kMenuHeight})
                                     .toolbMenu;
    return {kFirstStartLeft + ui::PixelsToTwips(bar.left), kFirstStartTop + ui::PixelsToTwips(bar.top),
            ui::PixelsToTwips(bar.width), ui::PixelsToTwips(bar.height)};
}

// Gives every control created in CreateCommandControls its place, look and starting state;
// commandBar_ must already exist, since the pictures go through it.
void Form1::DesignCommandControls() {
    toolbMenu->SetHeight(kMenuHeight);
    toolbMenu->SetToolTipText("Right click for menu");

    // ---- row 1: the command bar and the option buttons
    Picture11->Move(kMainStripLeft, kStripTop, kMainStripWidth, kStripHeight);
    Picture11->SetToolTipText("Right click for menu");
    Picture5->Move(kStopStripLeft, kStripTop, kStopStripWidth, kStripHeight);
    Picture8->Move(kExitStripLeft, kStripTop, kExitStripWidth, kStripHeight);
    for (ui::PictureBox* strip : {Picture11, Picture5, Picture8}) {
        strip->SetBackColor(toolbMenu->BackColor());
        strip->SetBorderStyle(0);
    }
    // The buttons are square, with the side converted once from twips, and they share one top.
    const int button = ui::TwipsToPixels(commandbar::kButtonTwips);
    for (const commandbar::ButtonPlace& place : commandbar::Buttons()) {
        ui::CommandButton* b = Cmd2(place.index);
        ui::PictureCommandBar::DesignButton(*b);
        b->Move(ui::TwipsToPixels(place.leftTwips), ui::TwipsToPixels(commandbar::kButtonTopTwips), button, button);
        // NoFocus keeps a click on a command button from taking the keyboard focus away from the
        // grids.
        b->setFocusPolicy(Qt::NoFocus);
        commandBar_->SetPicture(place.index, commandbar::CommandIcon(place.index),
                                commandbar::ButtonToolTip(place.index));
        ImgPic(place.index)->SetToolTipText(commandbar::IconToolTip(place.index));
    }
    // ImgPic(0), created on its own before the loop, sits on row 2 at (3, 36), left of the track
    // labels, with no tooltip.
    ImgPic(0)->SetPicture(commandbar::CommandIcon(0));
    ImgPic(0)->SetToolTipText(QString());
    ImgPic(0)->Move(3, 36);

    // These three pictures stay hidden; they only hold the icons that Check3_Click copies onto
    // command-bar button 4.
    ui::Image* modePictures[] = {Image5, Image6, Image11};
    for (int mode = 0; mode < commandbar::kRightClickModes; ++mode) {
        modePictures[mode]->SetPicture(commandbar::RightClickModeIcon(mode));
        modePictures[mode]->SetToolTipText(commandbar::RightClickModeToolTip(mode));
        modePictures[mode]->SetVisible(false);
    }

    Check1->Move(474, 7, 66, 18);
    Check1->SetCaption("Effects");
    Check1->SetToolTipText("Single Note Effects");
    // Unticked: a right-click erases a note until the user asks for effects.
    Check1->setChecked(false);
    Check4->Move(542, 7, 46, 18);
    Check4->SetCaption("Test");
    Check4->SetToolTipText("Static note Test");
    Check4->setChecked(false);
    // Three 26-pixel buttons at x = 590, 616 and 642; only edit mode 0 starts checked.
    for (int i = 0; i <= 2; ++i) {
        ui::OptionButton* b = FunctionBut(i);
        b->SetStyle(1);
        b->SetPicture(commandbar::EditModeIcon(i));
        b->Move(590 + 26 * i, 3, 26, 26);
        b->SetToolTipText("Start/Insertion Position");
        b->setFocusPolicy(Qt::NoFocus);
        b->setChecked(i == 0);  // design state only: no handler runs
    }
    CmdUndo->Move(672, 4, 42, 24);
    CmdUndo->SetCaption("Undo");
    CmdUndo->SetToolTipText("Undo Effects");
    Check2->SetStyle(1);
    Check2->SetPicture(commandbar::PercussionSwitchIcon());
    Check2->Move(718, 3, 26, 26);
    Check2->setChecked(false);
    // Hidden, so it is reached only by code; a click shows form5 modeless.
    C22->SetCaption("Command1");
    C22->SetVisible(false);
    // A plain button after the volume slider; clicking it does nothing.
    Cmdstop->Move(852, 4, 76, 24);
    Cmdstop->SetCaption("Command24");

    // ---- row 2: tracks, chord type, instrument, sliders
    Label8.ForEach([](int t, ui::Label& label) {
        // Tracks after the unlabelled one move down a slot so the labels leave no hole: a track t
        // past it goes to slot t - 1, at x = 24 + 19 * (t - 1).
        const int slot = t < tracks::kTrackWithoutLabel ? t : t - 1;
        label.Move(24 + 19 * slot, 37, 18, 18);
        label.SetCaption(tracks::TrackLabelCaption(t));
        label.SetAlignment(2);
        label.SetBorderStyle(1);
        label.SetFontSize(7.5);
        // The caption colour is picked from the back colour, so every label stays readable
        // whatever its track colour.
        const QColor back = ui::FromVbColor(tracks::DesignTrackColour(t));
        label.SetBackColor(back);
        label.SetForeColor(ui::ReadableTextOn(back));
    });
    LblTrk->Move(256, 35, 24, 22);
    LblTrk->SetCaption("1");
    LblTrk->SetAlignment(2);
    LblTrk->SetBorderStyle(1);
    LblTrk->SetFontBold(true);
    LblTrk->SetBackColor(ui::FromVbColor(tracks::DesignTrackColour(0)));
    LblTrk->SetForeColor(ui::ReadableTextOn(LblTrk->BackColor()));
    LblNote->Move(282, 35, 34, 22);
    LblNote->SetCaption("0");
    LblNote->SetAlignment(2);
    LblNote->SetBorderStyle(1);
    LblNote->SetBackColor(ui::Rgb(255, 255, 255));
    Combo3->Move(320, 35, 105, 22);
    Label7->Move(429, 37, 140, 18);
    Label7->SetCaption(*chords::SelectChordCaption(0));
    Label7->SetToolTipText("Chord Name");
    Label7->SetFontSize(7.5);
    Label7->SetBackStyle(0);
    Text5->Move(573, 35, 110, 22);
    CmdInst->Move(685, 35, 24, 22);
    CmdInst->SetPicture(commandbar::InstrumentIcon());
    CmdInst->SetToolTipText("Change instrument");
    CmdInst->setFocusPolicy(Qt::NoFocus);
    // The two instrument lists only carry handlers; their rows are never read.
    Combo1->SetVisible(false);
    Combo5->SetVisible(false);

    DesignSliders();
}

// ---- dispatch

void Form1::Cmd2_Click(int Index) {
    // Busy is set to -1 while ClearScore pumps input, so a click during a clear is dropped here,
    // not queued.
    MainWindowFields& m = Shared().Main;
    // While the window changes its own state, clicks are dropped, not queued.
    if (m.Busy != 0) return;
    switch (Index) {
        case commandbar::kClear:
            // Clear shrinks the percussion grid to 12 pixels, clears the whole score, then selects
            // track 0 through its label.
            Beatbox->SetHeight(12);
            ClearAll();
            Label8_Click(0);
            break;
        // Only these two buttons put the tool windows away around their
        // dialog; the same commands from the menus leave them.
        case commandbar::kOpen:
            HideOpenToolbars();
            Command33_Click();
            ShowOpenToolbars();
            break;
        case commandbar::kSaveAs:
            HideOpenToolbars();
            mSaveAs_Click();
            ShowOpenToolbars();
            break;
        case commandbar::kRightClickMenu:
            CloseInfoPopup();
            popupMenu(&Frmmenu::Command5_Click);
            break;
        case commandbar::kRewind: RewindBut_Click(); break;
        case commandbar::kPlay: PlayAndStop_Click(0); break;
        case commandbar::kStop: PlayAndStop_Click(1); break;
        case commandbar::kStopAllSound: Command32_Click(); break;
        case commandbar::kSetupMenu: popupMenu(&Frmmenu::Command4_Click); break;
        case commandbar::kEditingToolbar: form2().Show(ui::kModeless, this); break;
        case commandbar::kRecordingToolbar: record().ShowFor(*this); break;
        case commandbar::kTutorial: wiz().Show(ui::kModeless, this); break;
        case commandbar::kHelpMenu:
            CloseInfoPopup();
            popupMenu(&Frmmenu::Command3_Click);
            break;
        case commandbar::kExit:
            CloseInfoPopup();
            Command3_Click();
            break;
        // This is the one case that returns before EnableControls.
        case commandbar::kKeyboard:
            // The main window is hidden now; nothing of it is re-enabled.
            OpenKeyboardSynth();
            return;
        default: break;
    }
    // Every case but the keyboard, including an unknown index, re-enables the open tool windows
    // and the five playback-disabled controls.
    EnableControls();
}

// A press on any command button closes the info popup first.
void Form1::Cmd2_MouseDown(int /*Index*/, int, int, float, float) { CloseInfoPopup(); }

void Form1::Cmd2_MouseMove(int Index, int, int, float, float) { ResetButtonHover(Index); }

// Queued, so the hide runs only after the Click raised by this same release has been dispatched;
// hiding at once could lose that click.
void Form1::Cmd2_MouseUp(int Index, int, int, float, float) {
    // The help menu (13) and exit (14) act once, in the click; a release only
    // ends the hover look. The button hides after the click that the same
    // release raises has run.
    if (ui::CommandButton* b = Cmd2(Index)) QMetaObject::invokeMethod(b, [b] { b->SetVisible(false); }, Qt::QueuedConnection);
}

// ---- hover look

void Form1::ImgPic_MouseMove(int Index, int, int, float, float) {
    // Hovering an icon shows its button and hides every other button in the hover range, so at
    // most one shows at a time.
    commandBar_->ShowButton(Index);
    ResetButtonHover(Index);
}

// Pressing or releasing on an icon drops the hover look of every button.
void Form1::ImgPic_MouseDown(int, int, int, float, float) { ResetAllButtonHover(); }
void Form1::ImgPic_MouseUp(int, int, int, float, float) { ResetAllButtonHover(); }

void Form1::ResetButtonHover(int Index) {
    commandBar_->HideAllExcept(Index, commandbar::kFirstButton, commandbar::kLastHoverIndex);
}

void Form1::ResetAllButtonHover() { commandBar_->HideAll(commandbar::kFirstButton, commandbar::kLastHoverIndex); }

// Moving over a strip's bare background hides all hover buttons, so none stays up once the pointer
// leaves the icons.
void Form1::Picture5_MouseMove(int, int, float, float) { ResetAllButtonHover(); }
void Form1::Picture8_MouseMove(int, int, float, float) { ResetAllButtonHover(); }
void Form1::Picture11_MouseMove(int, int, float, float) { ResetAllButtonHover(); }

// Button value 2 is the right button, matching the strip's "Right click for menu" tooltip.
void Form1::Picture11_MouseDown(int Button, int, float, float) {
    if (Button == 2) popupMenu(&Frmmenu::Command1_Click);
}

void Form1::LayoutCommandButtons() {
    // Icons 0 to kLastHoverIndex are placed at the same fractional offsets within their buttons.
    commandBar_->PlaceIcons(0, commandbar::kLastHoverIndex, commandbar::kIconXFraction, commandbar::kIconYFraction);
}

// ---- modes

void Form1::Check3_Click() {
    // The tooltips of both grids are cleared before the mode is checked, so an out-of-range mode
    // still clears them but leaves button 4's picture as it was.
    Beatbox->SetToolTipText(QString());
    MusicBox->SetToolTipText(QString());
    ui::Image* modePictures[] = {Image5, Image6, Image11};
    const int mode = Shared().Run.RightClickMode;
    if (mode < 0 || mode >= commandbar::kRightClickModes) return;
    commandBar_->SetPicture(4, modePictures[mode]->Picture(), commandbar::RightClickModeToolTip(mode));
}

// Stores the edit mode (0 to 2) and sets the grid's pointer to match; the grid gets the focus
// first when it can take it.
void Form1::FunctionBut_Click(int Index) {
    // A disabled grid (during playback) cannot take the focus; the mode and
    // the pointer change all the same.
    if (MusicBox->Enabled() && MusicBox->isVisibleTo(this)) {
        MusicBox->SetFocus();
        // A window that is not active yet keeps the focus request for later,
        // but the grid's focus handler (which reselects the current track)
        // must run now, before the mode changes.
        if (!MusicBox->hasFocus()) MusicBox_GotFocus();
    }
    // Index 0 gives the default pointer and 1 or 2 the cross; any other index is stored but leaves
    // the pointer as it was.
    Shared().Main.EditMode = static_cast<int16_t>(Index);
    if (Index == 0)
        MusicBox->SetMousePointer(ui::kPointerDefault);
    else if (Index == 1 || Index == 2)
        MusicBox->SetMousePointer(ui::kPointerCross);
}

void Form1::Cmdhelp_Click() {
    // The program folder is made current before the help file is opened from it.
    datafolder::MakeProgramFolderCurrent();
    ShowHelp(datafolder::ProgramFolder() + "/zembrio.chm");
}

// ---- option controls

void Form1::Check1_Click() {
    // Value 1 is ticked; the five effect controls are enabled or disabled together, so unticking
    // also greys out the instrument and chord controls.
    const bool on = Check1->Value() == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{Text5, CmdInst, Picture7, Combo3, Picture9})
        c->SetEnabled(on);
}

void Form1::Check2_Click() {
    // Toggles the percussion grid and aligns it so its right edge meets the melodic grid's: with
    // MusicBox at left 100 and width 600, Beatbox gets left 53 and width 647, both ending at 700.
    Beatbox->SetVisible(!Beatbox->Visible());
    Beatbox->Cls();
    Beatbox->SetLeft(MusicBox->Left() - 47);
    Beatbox->SetWidth(MusicBox->Width() + 47);
}

// Ticking or unticking the test box shows "-" as the chord name.
void Form1::Check4_Click() { Label7->SetCaption("-"); }

void Form1::CmdInst_Click() { Text5_DblClick(); }

// Undo runs ClearScore(true): the notes stay, the chord marks of tracks 0 to 12 go and the effects
// reset, with the current instrument over each row.
void Form1::CmdUndo_Click() { ClearEffects(); }

void Form1::C22_Click() { form5().Show(ui::kModeless, this); }

// Empty: the button after the volume slider does nothing when clicked.
void Form1::cmdStop_Click() {}

// ---- around playback

void Form1::DisableControls() {
    // Of the tool windows only the tutorial is disabled here, and only while its open flag is -1;
    // EnableControls later enables all four open windows.
    if (Shared().ToolWindowFlags.TutorialOpen == -1) wiz().SetEnabled(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{Picture11, MusicBox, Beatbox, HScroll1, VScroll1})
        c->SetEnabled(false);
}

// Reverses DisableControls after a command or playback; each tool window is enabled only if its
// open flag is -1, then the same five controls come back.
void Form1::EnableControls() {
    const ToolWindowFlagSet& f = Shared().ToolWindowFlags;
    enableIfOpen(f.EditingToolbarOpen, form2Window, true);
    enableIfOpen(f.SetupToolbarOpen, form3Window, true);
    enableIfOpen(f.RecordingToolbarOpen, recordWindow, true);
    enableIfOpen(f.TutorialOpen, wizWindow, true);
    for (ui::Control* c : std::initializer_list<ui::Control*>{Picture11, MusicBox, Beatbox, HScroll1, VScroll1})
        c->SetEnabled(true);
}

}  // namespace zl
