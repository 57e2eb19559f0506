#pragma once
// Stand-in for the Recording toolbar `Record`, until the real window is
// built. It keeps the class name, the accessor and the members the rest of
// the program uses: loading sets RecordingToolbarOpen; unloading clears it
// and closes the MIDI output, which the main window opens again at its next
// activation. Calls are logged.
#include "toolwindows/standins_base.h"

namespace zl {

class Record : public StandInForm {
public:
    Record();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

// The one Recording toolbar, loaded (hidden) on first touch.
Record& record();

}  // namespace zl
