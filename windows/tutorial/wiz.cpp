/*
 * Builds, lays out and opens the tutorial window. The constructor makes the title strip, the tips
 * box and the tab control, then CreateTabs makes each tab's frame, panel, title, step labels and
 * notes before ConnectHighlight wires them. Design takes its size from designSize, which writes
 * the eight captions in two rows and measures the strip, then DesignTabs places and styles every
 * label. Form_Load restores the stored position, marks the tutorial open, rewrites the demo songs
 * and reads the tips setting. Form_Unload drops queued steps and stores the position.
 */
#include "windows/tutorial/wiz.h"

#include <QDir>
#include <algorithm>
#include <utility>

#include "core/base/file_helpers.h"
#include "core/score/shared_state.h"
#include "core/shell/sample_songs.h"
#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/step_engine.h"
#include "platform/files/data_folder.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "windows/recorder/record.h"
#include "windows/shell/window_places.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

// The narrowest window; it widens so that the tab strip shows every caption.
constexpr int kMinWidth = 320;
constexpr int kTabRows = 2;
constexpr int kTitleHeight = 20;
// The title strip ends at 20 and the check box spans 24 to 42, so the tab control starts just
// below it.
constexpr int kTabTop = 44;
constexpr int kTabMargin = 6;  // between the tab control and the window's edges
// Height of each lesson panel in pixels; designSize adds it, the strip and kPanelMarginY to get
// the tab control's height.
constexpr int kPanelHeight = 224;
// The tab control around a panel: its frame and margins, across and down.
constexpr int kPanelMarginX = 18;
constexpr int kPanelMarginY = 16;
// Given to every step label as its back colour, but painted only while the label's BackStyle is 1
// (lit).
const QColor kLitColour = ui::Rgb(255, 192, 192);
const QColor kTitleColour = ui::Rgb(0, 0, 192);

// Which FrameStep element holds each tab's panel (the Recording tab has none).
constexpr int kFrameOfTab[tutorial::kLessonCount] = {0, 1, 3, 8, -1, 2, 4, 5};

}  // namespace

Wiz::Wiz() : Form("Wiz") {
    Image1 = Add<ui::Image>("Image1");
    Image1->MouseDown = ui::Bind(this, &Wiz::Image1_MouseDown);
    Label2 = Add<ui::Label>("Label2");
    Label2->MouseDown = ui::Bind(this, &Wiz::Label2_MouseDown);
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &Wiz::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &Wiz::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &Wiz::imgTitleClose_MouseUp);
    Check1 = Add<ui::CheckBox>("Check1");
    Check1->Click = ui::Bind(this, &Wiz::Check1_Click);
    SSTab1 = Add<ui::TabContainer>("SSTab1");
    // Pages must exist before CreateTabs, which builds inside SSTab1->Page(tab).
    SSTab1->SetTabs(tutorial::kLessonCount);
    // Runs before ConnectHighlight, which walks the step lists and panels; if the order were
    // swapped, the lists would be empty and no step would answer a click.
    CreateTabs();
    ConnectHighlight();
}

// ---------------------------------------------------------------- life cycle

void Wiz::Design() {
    SetCaption("Zembrio Wizard");
    SetBackColor(ui::Rgb(212, 208, 200));
    // designSize writes the captions and rows again, so the strip is measured in its final state.
    const QSize size = designSize();
    const int width = size.width();
    const int tabsHeight = size.height() - kTabTop - kTabMargin;
    // E.g. at the narrowest width of 320: 320 - 12 - 18 = 290 pixels.
    panelWidth_ = width - 2 * kTabMargin - kPanelMarginX;
    MovePx(0, 0, width, size.height());
    Image1->Move(0, 0, width, kTitleHeight);
    shell::DesignTitleStrip(*Label2, *imgTitleClose, " Tutorial Wizard", width, kTitleHeight);
    Image1->ZOrder(1);
    Check1->SetCaption("Show Tips");
    Check1->Move(10, kTitleHeight + 4, 120, 18);
    {
        // The designed state (ticked) is no choice of the user's: it is not stored.
        const ui::EventHook saved = std::exchange(Check1->Click, ui::EventHook{});
        Check1->SetValue(1);
        Check1->Click = saved;
    }
    // Fills the window below kTabTop, leaving kTabMargin at the bottom.
    SSTab1->Move(kTabMargin, kTabTop, width - 2 * kTabMargin, tabsHeight);
    DesignTabs();
}

WindowBox Wiz::DefaultPlace(double screenWidth, double screenHeight) {
    return FirstStartPlace(ToolWindowKind::Tutorial, screenWidth, screenHeight);
}

QSize Wiz::DesignSize() {
    // Measured once, on the window object made without loading it: the
    // measure needs no lesson and no demo song, and a window shown keeps
    // its tab strip untouched.
    static const QSize size = [] {
        Wiz*& window = ui::FormSlot<Wiz>();
        if (!window) window = new Wiz();
        return window->designSize();
    }();
    return size;
}

// The eight captions stand in two rows, so all of them show at once; the
// window is as wide as the wider row needs.
QSize Wiz::designSize() {
    const auto& lessons = tutorial::Lessons();
    for (int tab = 0; tab < tutorial::kLessonCount; ++tab)
        SSTab1->SetTabCaption(tab, lessons[static_cast<std::size_t>(tab)].tabCaption);
    SSTab1->SetTabRows(kTabRows);
    // E.g. a strip needing 400 pixels gives 412; one needing 250 gives 262, raised to 320.
    const int width = std::max(kMinWidth, SSTab1->StripWidthNeeded() + 2 * kTabMargin);
    const int tabsHeight = SSTab1->StripHeight() + kPanelHeight + kPanelMarginY;
    // Height = 44 + strip + 224 + 16 + 6.
    return {width, kTabTop + tabsHeight + kTabMargin};
}

void Wiz::Form_Load() {
    // DefaultPlace works in twips, so the screen is passed in twips.
    const WindowBox place = DefaultPlace(ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
    const QString storedLeft = settings::GetSetting("Wiz left"), storedTop = settings::GetSetting("Wiz top");
    // Every statement on its own: a failing one is skipped.
    tutorial::RunEach({
        [this, place, storedLeft, storedTop] {
            // A stored coordinate that StoredPosition cannot read falls back to the default place;
            // the raw strings and the default box are passed too.
            RestorePlace(*this,
                         {tutorial::StoredPosition(storedLeft).value_or(place.left),
                          tutorial::StoredPosition(storedTop).value_or(place.top), Width(), Height()},
                         {storedLeft, storedTop}, {place.left, place.top, Width(), Height()});
        },
        [] { Shared().ToolWindowFlags.TutorialOpen = -1; },
        [] {
            // The demo songs are written afresh, so a lesson never works on a
            // song the user changed.
            for (const QString& name : tutorial::RefreshedDemoSongs()) {
                const QString path = datafolder::ProgramFolder() + "/media/" + name;
                if (FileExists(path)) DeleteFileAndWait(path);
            }
        },
        [] { ExtractSampleFiles(); },
        [this] { Check1->SetValue(tutorial::StoredShowTips(settings::GetSetting("Show tips", "1"))); },
        [this] { shell::LayoutSkinEdges(*this, -1); },
    });
}

void Wiz::Form_Unload(int& /*Cancel*/) {
    steps_.Clear();  // steps clicked while another ran go with the window
    Shared().ToolWindowFlags.TutorialOpen = 0;
    // Positions are rounded to whole numbers before saving; Form_Load reads them back through
    // StoredPosition.
    settings::SaveSetting("Wiz left", QString::number(qRound(Left())));
    settings::SaveSetting("Wiz top", QString::number(qRound(Top())));
}

// Saved on every click, so the choice survives without waiting for unload.
void Wiz::Check1_Click() { settings::SaveSetting("Show tips", QString::number(Check1->Value())); }

// Any value other than 1 counts as tips off.
bool Wiz::TipsOn() const { return Check1->Value() == 1; }

// ---------------------------------------------------------------- tabs

ui::PictureBox* Wiz::Panel(int lesson) const {
    // Midi and Quick Compose share the Picture1 array (elements 1 and 0). Returns null before
    // CreateTabs has run, or for an unknown lesson.
    switch (lesson) {
        case tutorial::kComposition: return Picbac1;
        case tutorial::kPolyphonics: return Picbac2;
        case tutorial::kPercussion: return Picture3;
        case tutorial::kEditing: return Picture4;
        case tutorial::kRecording: return Picture5;
        case tutorial::kMidi: return Picture1(1);
        case tutorial::kSetup: return Picture2(1);
        case tutorial::kQuickCompose: return Picture1(0);
        default: return nullptr;
    }
}

ui::ControlArray<ui::Label>& Wiz::StepList(int lesson) {
    // Lists are picked by position, in the same order as the handler table in ConnectHighlight.
    ui::ControlArray<ui::Label>* lists[tutorial::kLessonCount] = {&L1, &L2, &LP1, &L1E, &L1R, &L1M, &L1S, &LQ1};
    // An out-of-range lesson gets the nearest end: -1 gives L1, 9 gives LQ1.
    return *lists[std::clamp(lesson, 0, tutorial::kLessonCount - 1)];
}

void Wiz::CreateTabs() {
    const auto& lessons = tutorial::Lessons();
    for (int tab = 0; tab < tutorial::kLessonCount; ++tab) {
        QWidget* page = SSTab1->Page(tab);
        QWidget* holder = page;
        // A framed tab gets its FrameStep element on the page, and the panel goes inside the
        // frame.
        if (kFrameOfTab[tab] >= 0) holder = AddTo(FrameStep, kFrameOfTab[tab], page);
        ui::PictureBox* panel = nullptr;
        switch (tab) {
            case tutorial::kComposition: panel = Picbac1 = Add<ui::PictureBox>("Picbac1", holder); break;
            case tutorial::kPolyphonics: panel = Picbac2 = Add<ui::PictureBox>("Picbac2", holder); break;
            case tutorial::kPercussion: panel = Picture3 = Add<ui::PictureBox>("Picture3", holder); break;
            case tutorial::kEditing: panel = Picture4 = Add<ui::PictureBox>("Picture4", holder); break;
            case tutorial::kRecording: panel = Picture5 = Add<ui::PictureBox>("Picture5", holder); break;
            case tutorial::kMidi: panel = AddTo(Picture1, 1, holder); break;
            case tutorial::kSetup: panel = AddTo(Picture2, 1, holder); break;
            case tutorial::kQuickCompose: panel = AddTo(Picture1, 0, holder); break;
        }
        const tutorial::Lesson& lesson = lessons[static_cast<std::size_t>(tab)];
        ui::Label* title = Add<ui::Label>(lesson.titleName, panel);
        // Tabs 0 to 6 keep their titles in Ltit1 to Ltit7 by position; the Quick Compose title is
        // kept in Label7.
        if (tab == tutorial::kQuickCompose) Label7 = title;
        switch (tab) {
            case 0: Ltit1 = title; break;
            case 1: Ltit2 = title; break;
            case 2: Ltit3 = title; break;
            case 3: Ltit4 = title; break;
            case 4: Ltit5 = title; break;
            case 5: Ltit6 = title; break;
            case 6: Ltit7 = title; break;
            default: break;
        }
        ui::ControlArray<ui::Label>& list = StepList(tab);
        for (const tutorial::StepLabel& step : lesson.steps) {
            // Acting steps join the lesson's list, which ConnectHighlight wires to the lesson
            // handler; the others go to L1Rx, which it does not wire.
            if (step.acts)
                AddTo(list, step.index, panel);
            else
                AddTo(L1Rx, step.index, panel);
        }
        if (lesson.heading) L1M2 = Add<ui::Label>(lesson.headingName, panel);
    }
    // The notes "*Click on each step...", at the foot of each panel.
    const std::pair<int, int> notes[] = {{8, 0}, {0, 1}, {2, 1}, {3, 2}, {4, 3}, {7, 4}, {9, 4}, {6, 5}, {5, 6}, {1, 7}};
    for (const auto& [element, tab] : notes) AddTo(Label4, element, Panel(tab));
    Label5 = Add<ui::Label>("Label5", Picture3);
    Label6 = Add<ui::Label>("Label6", Picture4);
}

void Wiz::DesignTabs() {
    const auto& lessons = tutorial::Lessons();
    auto designStep = [](ui::Label* l, const QString& caption, int left, int top, int width) {
        l->SetCaption(caption);
        // The lesson tables give positions in twips; each is divided by kTwipsPerPixel as an
        // integer, dropping remainders, and every step is 270 twips high.
        l->Move(left / ui::kTwipsPerPixel, top / ui::kTwipsPerPixel, width / ui::kTwipsPerPixel,
                270 / ui::kTwipsPerPixel);
        l->SetFontName("Arial");
        l->SetForeColor(ui::Rgb(0, 0, 0));
        l->SetBackColor(kLitColour);
        l->SetBackStyle(0);  // unlit: the pink shows only while the label is lit
        l->SetToolTipText(tutorial::kStepToolTip);
    };
    auto designNote = [this](ui::Label* l) {
        if (!l) return;
        l->SetCaption(tutorial::kClickNote);
        l->Move(8, kPanelHeight - 20, panelWidth_ - 16, 16);
        l->SetBackStyle(0);
        l->SetFontName("Arial");
    };
    for (int tab = 0; tab < tutorial::kLessonCount; ++tab) {
        const tutorial::Lesson& lesson = lessons[static_cast<std::size_t>(tab)];
        // The pages span the whole tab control, tab strip included.
        const int pageTop = SSTab1->StripHeight() + 4;
        if (kFrameOfTab[tab] >= 0)
            if (ui::Frame* f = FrameStep(kFrameOfTab[tab])) f->Move(4, pageTop, panelWidth_ + 8, kPanelHeight + 8);
        ui::PictureBox* panel = Panel(tab);
        if (!panel) continue;
        if (kFrameOfTab[tab] >= 0)
            panel->Move(4, 4, panelWidth_, kPanelHeight);
        else
            panel->Move(8, pageTop + 4, panelWidth_, kPanelHeight);
        panel->SetBackColor(ui::Rgb(255, 255, 255));
        // Same order as StepList; any null title is skipped.
        ui::Label* titles[tutorial::kLessonCount] = {Ltit1, Ltit2, Ltit3, Ltit4, Ltit5, Ltit6, Ltit7, Label7};
        if (ui::Label* title = titles[tab]) {
            title->SetCaption(lesson.title);
            title->Move(8, 2, panelWidth_ - 16, 17);
            title->SetFontBold(true);
            title->SetForeColor(kTitleColour);
            title->SetBackStyle(0);
        }
        for (const tutorial::StepLabel& step : lesson.steps) {
            // A missing element comes back null and is left undesigned.
            ui::Label* l = step.acts ? StepList(tab)(step.index) : L1Rx(step.index);
            if (l) designStep(l, step.caption, step.left, step.top, step.width);
        }
        // The heading is styled like a step, at a fixed left and width in twips.
        if (L1M2 && lesson.heading) designStep(L1M2, lesson.heading, 135, lesson.headingTop, 3810);
    }
    // Only the Label4 elements that CreateTabs made are styled.
    for (int element : Label4.Indexes()) designNote(Label4(element));
    designNote(Label5);
    designNote(Label6);
    // The window always opens on the first lesson.
    SSTab1->SetTab(0);
}

// ---------------------------------------------------------------- frame

void Wiz::Image1_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Wiz::Label2_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
// Unloading runs Form_Unload, which drops queued steps and stores the position.
void Wiz::imgTitleClose_Click() { Unload(); }
void Wiz::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void Wiz::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }

Wiz& wiz() { return ui::Touch<Wiz>(); }

}  // namespace zl
