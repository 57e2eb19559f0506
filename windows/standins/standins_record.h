#pragma once
// Stand-in for the Recording toolbar `Record`, until the real window is
// built. It keeps the class name, the accessor and the members the rest of
// the program uses: loading sets RecordingToolbarOpen; unloading clears it
// and closes the MIDI output, which the main window opens again at its next
// activation. Its log box and log button are there for the log window.
// Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class Record : public StandInForm {
public:
    Record();
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // The progress display the player feeds while a score plays: the frame
    // `P2`, the bar `L2` inside it and the status line.
    ui::PictureBox* P2 = nullptr;
    ui::Label* L2 = nullptr;
    ui::Label* Status = nullptr;
    // The share of the song played so far (1 = all): the bar fills that
    // share of its frame and the status line shows it in whole per cent;
    // past the end (a looped play) the status line keeps its last text.
    void ShowPlayProgress(double fraction);
    // An empty bar and status line, at the end of a play.
    void ClearPlayProgress();
    // Stops and saves a recording of the score.
    void CmdStopRecording_Click();

    // The recording log (its text is the log) and the button that shows it
    // in the log window, owned by this toolbar.
    ui::TextBox* Text2 = nullptr;
    ui::CommandButton* CmdLog = nullptr;
    void CmdLog_Click();
};

// The one Recording toolbar, loaded (hidden) on first touch.
Record& record();

}  // namespace zl
