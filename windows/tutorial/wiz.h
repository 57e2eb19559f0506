#pragma once
// The tutorial window `Wiz`: eight lessons, one per tab, each a list of step
// labels. Clicking a step shows its tip in the info pop-up (when "Show Tips"
// is ticked) and then performs the step on the other windows by calling
// their handlers and writing their controls, as a user would.
//
// Every lesson handler runs its step's actions one by one (RunEach): an
// action that fails is skipped and the step goes on. The step's waits pump
// events, so another step clicked meanwhile runs nested, and every wait ends
// when the program quits. Opening the window writes the demo songs 101 to 105
// afresh, so a lesson always starts from the shipped samples.
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/score/setup_toolbar.h"
#include "core/tutorial/step_engine.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_places.h"

namespace zl {

class Wiz : public ui::Form {
public:
    Wiz();

    // ---- title strip and frame
    ui::Image* Image1 = nullptr;   // the title strip's picture: drags the window
    ui::Label* Label2 = nullptr;   // " Tutorial Wizard"
    ui::Image* imgTitleClose = nullptr;
    ui::CheckBox* Check1 = nullptr;  // "Show Tips"
    ui::TabContainer* SSTab1 = nullptr;

    // ---- per tab: frame, panel, title, step list, notes
    ui::ControlArray<ui::Frame> FrameStep{this, "FrameStep"};  // 0, 1, 2, 3, 4, 5, 8
    ui::PictureBox* Picbac1 = nullptr;
    ui::PictureBox* Picbac2 = nullptr;
    ui::ControlArray<ui::PictureBox> Picture1{this, "Picture1"};  // 0 Quick Compose, 1 Midi
    ui::ControlArray<ui::PictureBox> Picture2{this, "Picture2"};  // 1 Setup
    ui::PictureBox* Picture3 = nullptr;
    ui::PictureBox* Picture4 = nullptr;
    ui::PictureBox* Picture5 = nullptr;
    ui::Label* Ltit1 = nullptr;
    ui::Label* Ltit2 = nullptr;
    ui::Label* Ltit3 = nullptr;
    ui::Label* Ltit4 = nullptr;
    ui::Label* Ltit5 = nullptr;
    ui::Label* Ltit6 = nullptr;
    ui::Label* Ltit7 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::ControlArray<ui::Label> L1{this, "L1"};
    ui::ControlArray<ui::Label> L2{this, "L2"};
    ui::ControlArray<ui::Label> LP1{this, "LP1"};
    ui::ControlArray<ui::Label> L1E{this, "L1E"};
    ui::ControlArray<ui::Label> L1R{this, "L1R"};
    ui::ControlArray<ui::Label> L1Rx{this, "L1Rx"};  // look like steps, do nothing
    ui::ControlArray<ui::Label> L1M{this, "L1M"};
    ui::Label* L1M2 = nullptr;                        // "To play the MID file:"
    ui::ControlArray<ui::Label> L1S{this, "L1S"};
    ui::ControlArray<ui::Label> LQ1{this, "LQ1"};
    ui::ControlArray<ui::Label> Label4{this, "Label4"};
    ui::Label* Label5 = nullptr;
    ui::Label* Label6 = nullptr;

    // The demo song the last step loaded (empty until then).
    QString DemoFilePath;

    // ---- life cycle
    // Where the window opens on a screen of this size (twips) when no
    // position is stored.
    static WindowBox DefaultPlace(double screenWidth, double screenHeight);
    // Its size as designed, in pixels: as wide as its tab strip needs.
    static QSize DesignSize();
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Check1_Click();

    // ---- the lessons: Index is the clicked label's index
    void L1_Click(int16_t Index);   // Composing a score
    void L2_Click(int16_t Index);   // Creating Chords
    void Lp1_Click(int16_t Index);  // Create a Percussion section
    void L1E_Click(int16_t Index);  // Editing a score
    void L1R_Click(int16_t Index);  // Recording a score
    void L1M_Click(int16_t Index);  // Create a MIDI file
    void L1S_Click(int16_t Index);  // Before you begin...Setup
    void LQ1_Click(int16_t Index);  // Using the "Quick Compose" bar

    // ---- the step protocol
    // The half-second pause between a step's actions; events are handled
    // meanwhile. Ends early when the program quits.
    void pause1();
    // Shows the tip of `label` (a step of tab `lesson`) in the info pop-up
    // beside the label, first showing the windows `ahead` asks for, and waits
    // until the user closes or hides it. Does nothing with tips off.
    void ShowStepTip(int lesson, const ui::Label* label, int16_t index, const std::function<void()>& ahead = {});
    // Loads a demo song ("\media\101.sng") into the main window, writing the
    // samples first when it is missing, and deletes it again; `beforeDelete`
    // runs between the load and the deletion.
    void LoadDemoScore(const QString& demo, const std::function<void()>& beforeDelete = {});
    // Whether tips are on.
    bool TipsOn() const;

    // ---- the step highlight
    // Lights element `index` of `list` (MouseDown) / lights it and unlights
    // the rest (MouseMove) / unlights the whole list.
    void StepHighlightDown(ui::ControlArray<ui::Label>& list, int index);
    void StepHighlightMove(ui::ControlArray<ui::Label>& list, int index);
    void StepUnlight(ui::ControlArray<ui::Label>& list);
    static bool Lit(const ui::Label* label);

    // ---- frame handlers
    void Image1_MouseDown(int Button, int Shift, float X, float Y);
    void Label2_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);

    // Seconds of one pause1 (0.5; tests shorten it).
    static double& PauseSeconds();

    // The panel of tab `lesson` (the parent of its step labels).
    ui::PictureBox* Panel(int lesson) const;
    // The step list of tab `lesson`.
    ui::ControlArray<ui::Label>& StepList(int lesson);

private:
    QSize designSize();
    void CreateTabs();
    void DesignTabs();
    void ConnectHighlight();
    // The step runner shared by every lesson handler: the prologue (program
    // folder made current), then the step's tip and actions (when `index`
    // has a step), then `after`, what the lesson does at the end of every
    // click; all of it in the order the steps were clicked (steps_), so a
    // click's ending never runs inside another step.
    void RunStep(int lesson, int16_t index, const std::function<void()>& ahead,
                 const std::vector<std::function<void()>>& actions,
                 const std::vector<std::function<void()>>& after = {});

    tutorial::StepQueue steps_;
    int panelWidth_ = 290;  // the lessons' panels, as wide as the window allows
};

// The one tutorial window, loaded (hidden) on first touch.
Wiz& wiz();

}  // namespace zl
