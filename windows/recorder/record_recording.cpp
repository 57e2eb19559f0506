// The recording and encoding buttons of the Recording toolbar.
//
// The capture device ("waveaudio" in the command interpreter) and the MP3
// encoder are installed by the recording work that follows this window;
// these three handlers are where it plugs in. Until then Start Recording and
// Encode File say that they are not available and change nothing, and the
// stop puts the window back into its idle state, so the score player's call
// at the end of a song (made only while RecordingActive is set) is safe.
#include "core/score/shared_state.h"
#include "windows/recorder/record.h"

namespace zl {

void Record::CmdrecordSNG_Click() {
    Erbox->SetCaption("Recording is not available in this version yet.");
}

void Record::CmdStopRecording_Click() {
    RunState& run = Shared().Run;
    run.RecordingActive = 0;
    EnableRecording();
    Label8->SetCaption(QString());
}

void Record::Command20_Click() { Erbox->SetCaption("Encoding is not available in this version yet."); }

}  // namespace zl
