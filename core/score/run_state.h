#pragma once
// The run and view state of the session: what the user has chosen (track,
// instrument, selection, chord, right-click mode, row height) and the flags
// of what is running (a play, a recording, an encoding). Kept apart from the
// document (ScoreModel), which is what gets saved and played.
#include <cstdint>

#include <QString>

#include "core/score/score_grid.h"

namespace zl {

struct RunState {
    // Current selections and settings (start-up values; the main window reads
    // the settings over them).
    int16_t CurrentTrack = 0;
    int16_t SelectionStart = -1;
    int16_t SelectionEnd = -1;
    int16_t CurrentInstrument = 24;   // "Intrumentval"
    int16_t CurrentDrumSound = 128;   // "Intrumentval2"
    QString CurrentInstrumentName;
    QString CurrentDrumName;
    float StepSeconds = 0.0f;
    int16_t LineHeight = 8;           // "Line_Height"
    int16_t ShowSharpGuides = 1;      // "Show_Sharp_guides"
    int16_t CopyonlyOneTrack = 0;     // "CopyonlyOneTrack"
    int16_t RightClickMode = 0;
    // The chord offsets in use.
    CheckedArray<int16_t, 3> ChordIntervals{3, 7, 12};

    // Run-state flags (-1 true, 0 false).
    int16_t ScorePlaying = 0;
    int16_t PauseRequested = 0;
    int16_t LoopPlayback = 0;
    int16_t ShowPlayPosition = -1;    // "Playing position"
    int16_t RecordingActive = 0;
    int16_t PlayerCancel = 0;
    int16_t EncodeCancel = 0;
};

}  // namespace zl
