#include "windows/standins/standins_wiz.h"

#include "core/score/shared_state.h"
#include "core/shell/sample_songs.h"

namespace zl {

Wiz::Wiz() : StandInForm("Wiz", "Tutorial") {}

void Wiz::Form_Load() {
    Note("Form_Load");
    Shared().ToolWindowFlags.TutorialOpen = -1;
    // The lessons work on the sample songs: the missing ones are written now.
    ExtractSampleFiles();
}

void Wiz::Form_Unload(int& /*Cancel*/) {
    Note("Form_Unload");
    Shared().ToolWindowFlags.TutorialOpen = 0;
}

Wiz& wiz() { return ui::Touch<Wiz>(); }

}  // namespace zl
