// Stand-in bodies of the player's entry points, until the player is built:
// they keep the run-state flag and the controls as a play would, without
// sounding anything. The player replaces this file.
#include "score/form1.h"
#include "score/shared_state.h"

namespace zl {

void Form1::PlayAndStop_Click(int16_t StopFlag) {
    SharedState& s = Shared();
    if (StopFlag == 0 && s.ScorePlaying == 0) {
        s.ScorePlaying = -1;
        DisableControls();
        return;
    }
    s.ScorePlaying = 0;
    EnableControls();
}

void Form1::RewindBut_Click() {
    SharedState& s = Shared();
    if (s.ScorePlaying != 0) return;
    s.Main.InsertPosition = 0;
}

}  // namespace zl
