/*
 * Builds the main window. The constructor creates every control under its parent (the menu strip,
 * the main panel, the note panel and the title groups) and connects the handlers; Design then
 * gives them fixed pixel boxes, captions and tips. The concern-specific Create and Design helpers
 * run last in each of these two methods. The file also holds the resize handles' press and
 * release, the window's accessor, and the program-end path, which a test can replace through a
 * stored handler.
 */
#include "windows/main/form1.h"

#include <QCoreApplication>

#include "core/base/stopwatch.h"
#include "platform/system/clock.h"

namespace zl {
namespace {

// A function-local static, so the handler exists on first use without depending on the order in
// which static objects are initialised; it stays empty until SetEndProgramHandler sets it.
std::function<void()>& endProgramHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

Form1::Form1() : Form("form1") {
    toolbMenu = Add<ui::PictureBox>("toolbMenu");
    Picture1 = Add<ui::PictureBox>("Picture1");
    Picture2 = Add<ui::PictureBox>("Picture2");
    Picmain = Add<ui::PictureBox>("Picmain");
    // The grids, rulers, scroll bars and note panel are created inside Picmain. Creation order
    // decides stacking, as the comment on L7 shows: a control made later lies over one made
    // earlier.
    QWidget* panel = Picmain;
    PicX = Add<ui::PictureBox>("PicX", panel);
    SideBar = Add<ui::Label>("SideBar", panel);
    TopBarOverlay = Add<ui::Label>("TopBarOverlay", panel);
    Shape2 = Add<ui::Shape>("Shape2", panel);
    MusicBox = Add<ui::PictureBox>("MusicBox", panel);
    SwapScreen = Add<ui::PictureBox>("SwapScreen", panel);
    BlueBox = Add<ui::PictureBox>("BlueBox", panel);
    GreenBox = Add<ui::PictureBox>("GreenBox", panel);
    RedBox = Add<ui::PictureBox>("RedBox", panel);
    Pic2 = Add<ui::PictureBox>("Pic2", panel);
    Picture10 = Add<ui::PictureBox>("Picture10", Pic2);
    Picture4 = Add<ui::PictureBox>("Picture4", Pic2);
    Pic2a = Add<ui::PictureBox>("Pic2a", Pic2);
    Pic3 = Add<ui::PictureBox>("Pic3", Pic2);
    Beatbox = Add<ui::PictureBox>("Beatbox", panel);
    // L7 runs the panel's whole width along the horizontal scroll bar; made
    // first, it lies under the bar, which keeps the mouse.
    L7 = Add<ui::Label>("L7", panel);
    HScroll1 = Add<ui::HScrollBar>("HScroll1", panel);
    VScroll1 = Add<ui::VScrollBar>("VScroll1", panel);
    Combo2 = Add<ui::ComboBox>("Combo2", toolbMenu);
    Combo2->Click = ui::Bind(this, &Form1::Combo2_Click);
    Combo1 = Add<ui::ComboBox>("Combo1", toolbMenu);
    Combo1->Click = ui::Bind(this, &Form1::Combo1_Click);
    Combo5 = Add<ui::ComboBox>("Combo5", toolbMenu);
    Combo5->Click = ui::Bind(this, &Form1::Combo5_Click);
    Combo3 = Add<ui::ComboBox>("Combo3", toolbMenu);
    Combo3->Click = ui::Bind(this, &Form1::Combo3_Click);
    Text5 = Add<ui::TextBox>("Text5", toolbMenu);
    Image22 = Add<ui::Image>("Image22", Picture1);
    lblTitle = Add<ui::Label>("lblTitle", Picture1);
    Image1 = Add<ui::Image>("Image1", Picture2);
    imgTitleHelp = Add<ui::Image>("imgTitleHelp", Picture2);
    imgTitleMinimize = Add<ui::Image>("imgTitleMinimize", Picture2);
    imgTitleMaxRestore = Add<ui::Image>("imgTitleMaxRestore", Picture2);
    imgTitleMaximize = Add<ui::Image>("imgTitleMaximize", Picture2);
    imgTitleRestore = Add<ui::Image>("imgTitleRestore", Picture2);
    imgTitleClose = Add<ui::Image>("imgTitleClose", Picture2);
    // The eight modern border pieces, indexes 0..7, get their pictures here; Design hides them.
    for (int i = 0; i < 8; ++i) AddTo(Image2, i)->SetPicture(shell::EdgePicture(shell::EdgeLook::Modern, i));
    shell::AddSkinEdges(*this, Winedge, shell::EdgeLook::Classic3D);
    shell::AddResizeHandles(*this, Resizer, shell::HandleSizes{}, false);
    // Each handle's index is captured in its lambdas, so the release can tell the resize gesture
    // which handle was dragged.
    Resizer.ForEach([this](int i, ui::Image& r) {
        r.MouseDown = [this, i](int b, int s, float x, float y) { Resizer_MouseDown(i, b, s, x, y); };
        r.MouseUp = [this, i](int b, int s, float x, float y) { Resizer_MouseUp(i, b, s, x, y); };
    });
    // These helpers run after the containers they place controls in (toolbMenu, Picmain, Pic2)
    // already exist.
    CreateGridControls();
    CreateCommandControls();
    CreateNotePanelControls();
    CreateFrameHandlers();
}

void Form1::Design() {
    SetCaption("Zembrio Lumo");
    MovePx(100, 100, 1000, 700);
    toolbMenu->Move(26, 33, 950, 25);
    Picmain->Move(26, 58, 949, 620);
    Picmain->SetBackColor(ui::Rgb(207, 207, 207));
    // Panel coordinates: the grids start at x 31, right of the 30-pixel pitch ruler, and at y 20,
    // below the 20-pixel measure ruler. VScroll1 sits at x 912, just right of MusicBox's 880-pixel
    // width, and HScroll1 sits at y 521, just below its 500-pixel height.
    PicX->Move(0, 20, 30, 500);
    PicX->SetBackColor(ui::Rgb(148, 222, 213));
    PicX->SetToolTipText("Octave; Note");
    SideBar->Move(0, 20, 30, 500);
    TopBarOverlay->Move(31, 0, 880, 20);
    Shape2->Move(31, 0, 645, 17);
    MusicBox->Move(31, 20, 880, 500);
    // The strip buffer and the three colour boxes take exactly MusicBox's box but stay hidden.
    for (ui::PictureBox* hidden : {SwapScreen, BlueBox, GreenBox, RedBox}) {
        hidden->Move(31, 20, 880, 500);
        hidden->SetVisible(false);
    }
    BlueBox->SetBackColor(ui::Rgb(0, 0, 255));
    GreenBox->SetBackColor(ui::Rgb(0, 255, 0));
    RedBox->SetBackColor(ui::Rgb(255, 0, 0));
    Pic2->Move(0, 480, 949, kNoteSelectorHeightPx);
    Pic2->SetBackColor(ui::Rgb(224, 224, 224));
    Pic2->SetToolTipText("Note selector");
    Picture10->Move(0, 0, 949, 10);
    Picture4->Move(0, 10, 949, 11);
    Pic2a->Move(31, 21, 949, 9);
    Pic2a->SetToolTipText("Note Selector");
    Pic3->Move(31, 30, 949, 10);
    Pic3->SetToolTipText("Polinote Selector");
    // The percussion grid shares the grid's top-left corner, so it covers the top of the melodic
    // grid.
    Beatbox->Move(31, 20, 880, kBeatboxHeightPx);
    Beatbox->SetBackColor(ui::Rgb(192, 255, 192));
    HScroll1->Move(32, 521, 880, kHScrollHeightPx);
    VScroll1->Move(912, 20, 17, 460);
    // L7 has HScroll1's y and height but starts at x 0 and runs the panel's full 949-pixel width.
    L7->Move(0, 521, 949, 17);
    Combo2->SetToolTipText("Midi Drivers");
    Combo2->SetVisible(false);
    Combo1->Move(420, 2, 150, 21);
    Combo5->Move(580, 2, 150, 21);
    Combo3->Move(250, 2, 160, 21);
    Combo3->SetToolTipText("Chord Selector");
    Text5->Move(740, 2, 180, 21);
    Text5->SetToolTipText("Instrument Selector");
    Image2.ForEach([](int, ui::Image& i) { i.SetVisible(false); });
    // Title bar: a stretched strip of the top border behind the title and
    // the title images, which are the window's only caption.
    const QPixmap titleStrip = shell::EdgePicture(shell::EdgeLook::Modern, 1);
    // Each strip is stretched to the width of its group (159 for Picture1, 88 for Picture2, set
    // below). The "Move" tip and the size-all pointer mark these strips as drag areas.
    for (auto [image, width] : {std::pair{Image22, 159}, std::pair{Image1, 88}}) {
        image->SetStretch(true);
        image->SetPicture(titleStrip);
        image->Move(0, 0, width, 17);
        image->SetToolTipText("Move");
        image->SetMousePointer(ui::kPointerSizeAll);
    }
    Picture1->Move(30, 6, 159, 17);
    Picture2->Move(850, 6, 88, 17);
    lblTitle->Move(4, 1, 155, 15);
    lblTitle->SetCaption("Zembrio Lumo  v2.3 ");
    lblTitle->SetFontName("Tahoma");
    lblTitle->SetFontBold(true);
    lblTitle->SetForeColor(ui::Rgb(255, 255, 255));
    lblTitle->SetBackStyle(0);
    // The buttons are placed 18 pixels apart at lefts 10, 28, 46 and 64. Maximize and Restore
    // share the MaxRestore slot at 46, have no tip, and are hidden just below; MaxRestore starts
    // with the Maximize picture.
    const struct { ui::Image* image; shell::TitleImage look; int left; const char* tip; } titleImages[] = {
        {imgTitleHelp, shell::TitleImage::Help, 10, "Help"},
        {imgTitleMinimize, shell::TitleImage::Minimize, 28, "Minimize"},
        {imgTitleMaxRestore, shell::TitleImage::Maximize, 46, "Maximize"},
        {imgTitleClose, shell::TitleImage::Close, 64, "Exit"},
        {imgTitleMaximize, shell::TitleImage::Maximize, 46, ""},
        {imgTitleRestore, shell::TitleImage::Restore, 46, ""}};
    for (const auto& t : titleImages) {
        t.image->SetPicture(shell::TitlePicture(t.look));
        t.image->Move(t.left, 2, 13, 13);
        t.image->SetToolTipText(t.tip);
    }
    imgTitleMaximize->SetVisible(false);
    imgTitleRestore->SetVisible(false);
    layoutReady_ = false;
    DesignGridControls();
    DesignCommandControls();
    DesignNotePanelControls();
}

// Any button: the window changes size once, when the handle is released.
void Form1::Resizer_MouseDown(int /*Index*/, int, int, float, float) { resize_.Pressed(); }

void Form1::Resizer_MouseUp(int Index, int, int, float, float) {
    // The handle's index is narrowed to int16_t for the gesture, which applies the size change on
    // release.
    resize_.Released(*this, static_cast<int16_t>(Index));
    PumpMessagesIfInput();
}

// Every caller gets the same instance, which is loaded on first touch.
Form1& form1() { return ui::Touch<Form1>(); }

// Passing an empty function makes EndProgram take its default path again, because the empty
// handler tests false.
void SetEndProgramHandler(std::function<void()> handler) { endProgramHandler() = std::move(handler); }

void EndProgram() {
    // When a handler is set, only the handler runs: the quitting flag is not set and the
    // application is not asked to exit.
    if (endProgramHandler()) {
        endProgramHandler()();
        return;
    }
    // The clock's quitting flag is set before exit(0).
    clock::SetQuitting(true);
    // exit() rather than quit(): quit() first asks every window to close,
    // and the windows refuse a close that does not go through their unload.
    QCoreApplication::exit(0);
}

}  // namespace zl
