#pragma once
// The "Recording input" window that the Recording toolbar's "Volume Control"
// button opens: which input a recording listens to. The first row is the
// program's own output mix (what the program plays, always there); the other
// rows are the system's audio inputs. The choice is kept in the setting
// "Recording input" (empty for the program's output, else the input's id),
// which the capture reads when it opens. When the sound server's mixer
// (pavucontrol) is installed, a button starts it for the system's levels.
#include <functional>

#include "platform/ui/controls.h"

namespace zl {

class FrmRecordingInput : public ui::Form {
public:
    FrmRecordingInput();

    ui::Label* lblTitle = nullptr;
    ui::Image* imgTitleClose = nullptr;
    ui::Label* Label1 = nullptr;
    ui::ListBox* List1 = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdMixer = nullptr;

    void Design() override;
    void Form_Load() override;
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdMixer_Click();
    void imgTitleClose_Click();
    void lblTitle_MouseDown(int Button, int Shift, float X, float Y);

    // The input ids of List1's rows (row 0: empty, the program's output).
    std::vector<QString> RowIds;
    // Starts a program by name without waiting; tests replace it.
    std::function<bool(const QString& program)> StartProgram;
    // Where the mixer program is found; empty when it is not installed.
    std::function<QString()> FindMixer;
};

FrmRecordingInput& frmRecordingInput();

inline constexpr const char* kRecordingInputKey = "Recording input";
inline constexpr const char* kMixerProgram = "pavucontrol";

}  // namespace zl
