#include "toolwindows/standins_record.h"

#include "score/shared_state.h"
#include "shell/midi_helpers.h"

namespace zl {

Record::Record() : StandInForm("Record", "Recording Toolbar") {}

void Record::Form_Load() {
    Note("Form_Load");
    Shared().ToolWindowFlags.RecordingToolbarOpen = -1;
}

void Record::Form_Unload(int& /*Cancel*/) {
    Note("Form_Unload");
    Shared().ToolWindowFlags.RecordingToolbarOpen = 0;
    CloseMidiOut();
}

Record& record() { return ui::Touch<Record>(); }

}  // namespace zl
