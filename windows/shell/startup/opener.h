#pragma once
// The start-up window `openerF`: the first window the program makes. Its
// load checks the system and refuses a second instance, shows itself in the
// middle of the screen with the wait pointer for five seconds and then loads
// the main window, whose load removes it. Its "Exit" button ends the program
// at once, before the main window exists.
#include <cstdint>
#include <functional>

#include "platform/ui/controls.h"

namespace zl {

class OpenerF : public ui::Form {
public:
    OpenerF();

    ui::Image* Image3 = nullptr;          // the start-up picture, over the whole window
    ui::CommandButton* Command1 = nullptr;  // "Exit"

    void Design() override;
    void Form_Load() override;
    void Command1_Click();

    // How long the window shows before the main window loads, in seconds of
    // the time of day (5; tests shorten it).
    static double& WaitSeconds();

    // The two checks the load starts with (-1 true, 0 false): the system is
    // supported, another instance already runs. Tests put their own answers
    // in; the process's single-instance lock can be taken only once.
    struct Checks {
        std::function<int16_t()> supportedSystem;
        std::function<int16_t()> alreadyRunning;
    };
    static Checks& StartupChecks();

private:
    bool exitPressed_ = false;
};

// Creates the start-up window and runs its load: the whole start-up.
OpenerF& openerF();
// Unloads the start-up window when it is loaded; the main window's load
// calls it once the main window is ready to show.
void CloseStartupWindow();

}  // namespace zl
