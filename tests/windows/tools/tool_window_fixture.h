#pragma once
// The Editing toolbar and the popup menus act on the main window: each test
// starts from a fresh main window (MainWindowTest), with the toolbar's and
// the menus' settings removed and the run flags they touch put back.
#include "support/main_window_fixture.h"
#include "platform/files/settings_store.h"
#include "core/score/score_model.h"
#include "core/score/shared_state.h"

namespace zl::testing {

class ToolWindowTest : public MainWindowTest {
public:
    // Open to the tables of cases.
    using MainWindowTest::clearMidiLog;
    using MainWindowTest::midiCalls;

protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The unload above closed the toolbar too, which saved its values.
        for (const char* key : {"form2 left", "form2 top", "Notes", "Repeat", "Beats", "Spaces", "Playing position",
                                "CopyonlyOneTrack", "XPInterface"})
            settings::DeleteSetting(key);
        SharedState& s = Shared();
        s.DuplicateTotal = s.DuplicateCycle = s.DuplicatePlayable = 0;
        s.Run.CopyonlyOneTrack = 0;
        s.Run.RightClickMode = 0;
        s.Run.ShowPlayPosition = -1;
        s.Run.LoopPlayback = 0;
        s.Run.PauseRequested = 0;
        s.Run.ScorePlaying = 0;
        s.Run.SelectionStart = s.Run.SelectionEnd = -1;
        form1();
        s.Main.ClipLength = 0;
        s.Main.InsertPosition = 0;
        s.Score.Tempo = 400;  // short steps for the plays
    }

public:
    // A note of `value` on `track` from column `from` to `to`.
    static void note(int track, int from, int to, int16_t value) {
        Grid& n = Shared().Score.NoteArray;
        n.set(track, from, value);
        for (int c = from + 1; c <= to; ++c) n.set(track, c, value + kHeldOffset);
    }
    static int16_t noteAt(int track, int column) { return Shared().Score.NoteArray.get(track, column); }
};

}  // namespace zl::testing
