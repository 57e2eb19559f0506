#include "windows/shell/file_dialog_toolbars.h"

#include <algorithm>
#include <array>

#include "platform/ui/form_registry.h"
#include "core/score/shared_state.h"
#include "windows/tools/form3.h"
#include "windows/tools/form2.h"
#include "windows/recorder/record.h"
#include "windows/tutorial/wiz.h"

namespace zl {
namespace {

struct ToolWindow {
    int16_t flag;
    ui::Form* window;  // nullptr when it was never created
};

// In the order the windows are hidden and shown.
std::array<ToolWindow, 4> toolWindows() {
    const ToolWindowFlagSet& f = Shared().ToolWindowFlags;
    return {{{f.EditingToolbarOpen, ui::Peek<Form2>()},
             {f.SetupToolbarOpen, ui::Peek<Form3>()},
             {f.RecordingToolbarOpen, ui::Peek<Record>()},
             {f.TutorialOpen, ui::Peek<Wiz>()}}};
}

}  // namespace

void HideOpenToolbars() {
    for (const ToolWindow& t : toolWindows())
        if (t.flag == -1 && t.window) t.window->SetVisible(false);
}

// Each window comes back in the stacking order it had: the one that was
// lowest is shown first, so the one that was on top ends on top again and
// clicks meant for it land on it.
void ShowOpenToolbars() {
    std::array<ToolWindow, 4> windows = toolWindows();
    std::stable_sort(windows.begin(), windows.end(), [](const ToolWindow& a, const ToolWindow& b) {
        return (a.window ? a.window->FrontSerial() : 0) < (b.window ? b.window->FrontSerial() : 0);
    });
    for (const ToolWindow& t : windows)
        if (t.flag == -1 && t.window && t.window->Loaded()) t.window->ShowWithoutActivating();
}

}  // namespace zl
