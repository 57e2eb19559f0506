#pragma once
// The process-wide state the windows share, in one place. Everything runs on
// the one user-interface thread, so there are no locks: windows read and
// write these fields directly, as the score model's users always have.
//
//   zl::Shared()            the one instance
//   Shared().Score          the document (core/score/score_model.h)
//   Shared().Run            the session's choices and run flags (run_state.h)
//   Shared().Main...        fields of the main window that other windows and
//                           the player read (MainWindowFields)
//
// Algorithms never reach for Shared() themselves; they take the model or the
// values they need, so tests build their own state.
#include <cstdint>

#include <QString>

#include "platform/midi/midi_out.h"
#include "core/score/run_state.h"
#include "core/score/score_model.h"
#include "core/base/stopwatch.h"

namespace zl {

// A colour as the windows compute it: red + green * 256 + blue * 65536.
constexpr uint32_t VbRgb(int red, int green, int blue) {
    return static_cast<uint32_t>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// Set while each tool window is open (-1), 0 otherwise; a flag counts as set
// only when it holds -1. The Setup toolbar's is set while it is shown.
struct ToolWindowFlagSet {
    int16_t EditingToolbarOpen = 0;
    int16_t SetupToolbarOpen = 0;
    int16_t RecordingToolbarOpen = 0;
    int16_t TutorialOpen = 0;
};

// One MIDI channel's sound settings, shared by the Setup toolbar (entries
// 0..12) and the keyboard synthesizer (all 16).
struct ChannelRecord {
    QString Name;
    int16_t Program = 0;
    int16_t Volume = 0;
    int16_t Pan = 0;         // 0..128, centre 64
    int16_t Reverb = 0;
    int16_t Chorus = 0;
    int16_t Modulation = 0;
    int16_t Sustain = 0;     // 1 on, 0 off
    int16_t Mute = 0;        // 1 muted, 0 not
    bool operator==(const ChannelRecord&) const = default;
};

// Which of the two plays runs its loop.
enum class PlayKind : int8_t { None, WholeScore, Selection };

// Fields of the main window that the layout, the grids, the note panel, the
// player and the tool windows share (start-up values). Where two parts of the
// program know one field under two names, the other name is noted.
struct MainWindowFields {
    int16_t Busy = 0;              // -1 while the main window changes its own controls
    int32_t MidiDeviceId = 0;      // last device number read from "Devices"
    int32_t MidiResult = 0;        // result of the last reset, close or open
    int32_t PlayStopwatch = 0;     // the player's stopwatch slot

    // The view: columns and rows shown, and where they start.
    int16_t VisibleColumns = 39;
    int16_t VisibleRows = 8;
    int16_t HalfVisibleColumns = 20;   // also the player's ScrollOrigin
    int16_t HalfVisibleRows = 4;
    int16_t FirstVisibleColumn = 0;
    int16_t LastVisibleColumn = 39;
    int16_t FirstVisibleRow = 42;
    int16_t LastVisibleRow = 50;
    int16_t InResize = 0;              // the scroll handlers do nothing while set
    int16_t ViewChanged = 0;           // also GridRedrawn
    int16_t SuppressScrollRedraw = 0;  // also ScrollByPlayer
    int16_t MenuBarTop = 33;           // 23 with the classic border look

    int16_t EditMode = 0;              // 0 notes, 1 insertion position, 2 select
    int16_t InsertPosition = 0;        // also the player's PlayPosition
    int16_t NoteTrackArgument = 0;     // also NoteTrack
    QString ScoreFileName;

    // Grid presses.
    int16_t MouseColumn = 0;
    int16_t MouseRow = 0;
    int16_t DragStartColumn = 0;
    int16_t DragEndColumn = 0;
    int16_t DragLastColumn = 0;
    int16_t GridPressed = 0;
    int16_t PreviewColumn = 0;         // also PressColumn

    // Grid entry (the grids' own fields): where the last note press was
    // (the release highlight is drawn around it), the pointer row the
    // percussion grid's move handler saw last, and the pitch name that
    // NoteNameOfRow produced last.
    int32_t PressX = 0;
    int32_t PressY = 0;
    int16_t LastPointerRow = 0;
    QString NoteNameText;
    // Instrument choice as the grids read it: the instrument value last
    // chosen, the drum sound as the percussion list last left it, and
    // 1 + the track last selected.
    int16_t ActiveInstrument = 0;
    int16_t LastDrumChoice = 0;
    int16_t SelectedTrackNumber = 0;

    // Pitch ruler: y + 5 of the staff rows "6F", "6D", "5B", "5G", "5E".
    CheckedArray<int16_t, 5> StaffRowY;

    // Clipboard.
    int16_t ClipLength = 0;
    int16_t ClipTrack = 0;

    // Player.
    int16_t PlayColumn = 0;
    // The first visible column at the press that began a selection drag, and
    // the selection's end when the drag ended: the selection play runs up
    // to PlaySelectionEnd, and only when that lies after SelectionViewColumn.
    int16_t SelectionViewColumn = 0;
    int16_t PlaySelectionEnd = 0;
    int16_t SelectionPlay = 0;
    // The play whose loop is running: the song end of a looped play runs
    // that play's start-up steps again, in the same loop.
    PlayKind RunningPlay = PlayKind::None;
    int16_t MarkerColumn = 0;
    int16_t MarkerSaved = 0;
    int32_t StepsPlayed = 0;

    // Drawing colours.
    CheckedArray<uint32_t, kTableSize> TrackColor;
    uint32_t CurrentTrackColor = 0;
    CheckedArray<uint32_t, kTableSize> TrackPaleColor{
        VbRgb(192, 192, 255), VbRgb(255, 192, 255), VbRgb(255, 192, 192), VbRgb(192, 255, 192),
        VbRgb(192, 255, 255), VbRgb(192, 192, 255), VbRgb(255, 192, 255), VbRgb(238, 204, 170),
        VbRgb(255, 192, 192), VbRgb(255, 255, 192), VbRgb(184, 250, 210), VbRgb(192, 255, 255),
        VbRgb(192, 255, 255)};
};

struct SharedState {
    // The document and the session's run and view state, side by side.
    ScoreModel Score;
    RunState Run;

    // The one MIDI output: 0 before the first opening; closing leaves the
    // value in place, and sends on a closed handle are lost without notice.
    winmm::HMIDIOUT MidiOutHandle = 0;
    // Output devices found by the latest DetectMidiOutputs.
    int32_t MidiOutCount = 0;

    QString SongsFolder;
    QString OpenFolder;
    QString SaveFolder;
    QString MediaFolder;

    ToolWindowFlagSet ToolWindowFlags;

    int16_t SaveAsMidi = 0;           // 1 when the save dialog ended on its first filter

    // The Editing toolbar's "Notes", "Repeat" and "Beats" for the repeated copy.
    int16_t DuplicateTotal = 0;
    int16_t DuplicateCycle = 0;
    int16_t DuplicatePlayable = 0;

    // The instrument chooser's single-note mode and its answer.
    int16_t ChooseForNote = 0;
    int16_t ChosenProgram = 0;
    QString ChosenProgramName;

    // Keyboard synthesizer.
    int16_t SynthChannel = 0;         // 0..8
    int16_t Transpose = 0;            // semitones
    CheckedArray<ChannelRecord, kTableSize> ChannelTable;

    StopWatchState StopWatch;

    MainWindowFields Main;
};

// The program's one shared state, created on first use.
SharedState& Shared();

// The same operations on the program's stopwatch (Shared().StopWatch).
int32_t NewStopWatch();
int32_t StartStopWatch(int32_t slot);
float ReadStopWatch(int32_t slot);
void WaitFor(int32_t slot, float seconds);
void WaitForIfInput(int32_t slot, float seconds);

}  // namespace zl
