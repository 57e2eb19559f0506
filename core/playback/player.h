#pragma once
// The player: plays the score, or a range of its columns, one column per
// step, in a loop inside the call that started it. The loop waits on the
// player's stopwatch and pumps events, so Stop, Pause, the recorder and the
// tutorial run nested inside it and end it through the shared flags
// (ScorePlaying, PauseRequested); it ends only at a step boundary.
//
// The logic is kept free of windows, like the live notes: it reads and writes
// the score, the run flags and the main window's shared fields it is given,
// and reaches the outside world only through PlayerIo, so a test drives a
// whole play with a fake clock and pump and records what goes out.
//
// Column values are 16-bit fields; every one the player computes from a sum
// goes through NarrowColumn, so the end of a 32,766-column song never wraps
// to a negative column.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/delivery_lookahead.h"
#include "core/playback/live_notes.h"
#include "core/score/score_model.h"
#include "core/score/shared_state.h"

namespace zl::player {

// Seconds per column at tempo 300: 0.046 for the whole score, 0.04 for a
// selection (0.138 s and 0.12 s at tempo 100).
inline constexpr double kWholeScoreStepFactor = 0.046;
inline constexpr double kSelectionStepFactor = 0.04;
// A play needs a step between these (both included).
inline constexpr float kShortestStep = 0.01f;
inline constexpr float kLongestStep = 10.0f;
// How long before its column is due a step runs (never more than one step):
// the play position moves with the sound.
inline constexpr double kLookahead = kDeliveryLookahead;
// How far ahead of their due times the columns go to the output. Longer than
// a user-interface thread on a busy machine is kept from running, a page
// turn's repaint included, so no note is handed over late; a change of the
// play takes back what was handed over (player_handover.h), while an edit of
// the score reaches the sound up to this much later.
inline constexpr double kHandOverLead = 0.5;
// How often a play held by a modal window looks whether it closed.
inline constexpr double kModalLook = 0.02;

// What a withdrawal found of the tags it asked for: the messages it took
// back, and those the output had dropped unsent (a note-off sent at once lets
// go of its key's queued note-ons). A tag in neither list went out.
struct Unsent {
    std::vector<uint64_t> takenBack;
    std::vector<uint64_t> dropped;
};

struct PlayerIo {
    // A column's notes, instruments and effects go out through the live note
    // procedures with these hooks; their TrackHidden also tells the player
    // which tracks to skip.
    live::LiveNoteIo notes;
    // All notes and sustain off on every channel of the output.
    std::function<void()> ResetOutput;

    // The player's stopwatch: a start (false when it cannot run) and the
    // step wait, `seconds` measured from the call, handling input that is
    // pending meanwhile; it ends early once `interrupted` holds (looked at
    // before the wait and after every round of handled input), so that a
    // Stop or a Pause takes effect at once. Both wait at the same precision
    // as the rest of the program's timed loops.
    std::function<bool()> StartStopwatch;
    std::function<void(float seconds, const std::function<bool()>& interrupted)> StepWait;

    // The output's clock and its timed sends. Now reads the clock in
    // seconds; SendAt hands a message to the output, which sends it when
    // that clock reaches `due` (a reset drops what it still holds), marked
    // with `tag`; Withdraw takes back the messages of the tags
    // firstTag..lastTag that the output has not sent yet. With Now and
    // SendAt, the columns lie on a grid of steps on that clock and go to the
    // output kHandOverLead ahead, so a late user-interface thread no longer
    // makes a note late. Without them each column is sent when its step
    // wait ends.
    std::function<double()> Now;
    std::function<void(uint32_t message, double due, uint64_t tag)> SendAt;
    std::function<Unsent(uint64_t firstTag, uint64_t lastTag)> Withdraw;

    // The event pump: pending input only, or every pending event. Quitting
    // is true once the program has begun to end: every loop stops then.
    std::function<void()> PumpIfInput;
    std::function<void()> Pump;
    std::function<bool()> Quitting;
    // Whether a modal window is open (a dialog, the instrument chooser, a
    // message), whoever opened it.
    std::function<bool()> ModalWindowOpen;

    // Display. RedrawNotes / RedrawBeats repaint the melodic and percussion
    // grid from the view fields; ScrollTo sets the horizontal scroll bar,
    // whose change handler moves the view (and redraws both grids unless
    // SuppressScrollRedraw is set). The marker: RestoreUnderMarker puts back
    // the strip saved at a view column; DrawMarker saves the strip at a view
    // column and draws the play marker over it. FocusGrid gives the melodic
    // grid the keyboard focus (rewind).
    std::function<void()> RedrawNotes;
    std::function<void()> RedrawBeats;
    std::function<void(int32_t value)> ScrollTo;
    std::function<void(int16_t viewColumn)> RestoreUnderMarker;
    std::function<void(int16_t viewColumn)> DrawMarker;
    std::function<void()> FocusGrid;
    // A page turn redraws the grids, their rulers and the scroll bar; the
    // screen shows the new page after the step's own work, early in the next
    // wait, so that the step stays short. HoldDisplay (at the turn) keeps
    // what is redrawn off the screen; ReleaseDisplay (after every step's
    // pumps) shows it, and does nothing when nothing is held.
    std::function<void()> HoldDisplay;
    std::function<void()> ReleaseDisplay;

    // The recorder: whether its toolbar is open, its progress display (the
    // fraction of the song played, which may pass 1 on a looped play) and
    // its cleared display, and the stop of a recording of the score.
    std::function<bool()> RecorderOpen;
    std::function<void(double fraction)> ShowProgress;
    std::function<void()> ClearProgress;
    std::function<void()> StopRecording;

    // The controls a play disables (the grids, their scroll bars, the main
    // command strip, the tutorial) and gives back.
    std::function<void()> EnableControls;
    std::function<void()> DisableControls;
};

// What the player reads and writes: the score (arrays, Tempo, UsedColumns,
// TrackLastNote, TrackLastInstrument), the run flags and the selection, and
// the main window's view and player fields.
struct PlayerEnv {
    ScoreModel& model;
    RunState& run;
    MainWindowFields& main;
    const PlayerIo& io;
};

// 0 starts a whole-score play when none runs and returns when it has ended;
// any other value, or 0 while a play runs, stops it and returns at once.
void PlayAndStop(const PlayerEnv& env, int16_t stopFlag);
// Play position and view back to column 0; nothing while a play runs.
void Rewind(const PlayerEnv& env);
// The whole-score play: from column 0, or from the play position when
// resuming a pause.
void PlaySong2(const PlayerEnv& env);
// The selection play, from the play position up to PlaySelectionEnd; the
// caller sets ScorePlaying first.
void PlaySelection(const PlayerEnv& env);
// The program is ending while a play runs: that play's finishing steps run
// now, while the output is still open (every note it holds released, the
// output reset), without the last step's wait; the loop, as it unwinds,
// runs them no second time. Nothing when no play runs.
void FinishForProgramEnd(const PlayerEnv& env);
// The note changes of PlayColumn on every shown track.
void PlayNotes(const PlayerEnv& env);
// Something the running play sounds changed and the handler that changed it
// goes on running (Clear previews notes): the columns the play handed over
// ahead are taken back at once and go out again as they now are, and what
// they no longer sound ends. Nothing when no play runs. Any other change
// needs no report: after every round of handled input the play compares the
// columns it handed over with the score and the tracks (player_handover.h).
void PlayChanged();
// The score was cleared during a play: as PlayChanged, and every note the
// play sounds ends now, so that nothing of the old score goes on sounding
// under (or cuts short) the notes the handler previews next.
void PlayCleared();
// A look from any event loop that runs while a play waits, a modal window's
// own loop included (a timer of the program's calls it): when a modal window
// is open, the running play holds until it closes. Nothing when no play runs.
void WatchModalWindows();
// Ends a step: the marker, a page turn, the next column and the song end: a
// play ends there, or a looped one goes on from column 0 or starts over (its
// start-up steps run again here, so the running loop simply goes on).
void AdvancePlayPosition(const PlayerEnv& env);

}  // namespace zl::player
