#pragma once
// What a play has handed to the output and may not have sounded yet: one
// entry per column, in the order they were handed over, with the messages
// each sent (in the order of their due times) and the play's remembered
// state from before it. The step loop hands every column due within
// kHandOverLead to the output as soon as it can, so that a user-interface
// thread kept from running (a repaint, a busy machine) never makes a note
// late; its steps then only move the play position with the sound.
//
// A change of the play takes effect on what was handed over as on the
// columns not reached yet: a track hidden or shown, or a change the windows
// report (PlayChanged), takes back every column none of whose messages has
// sounded, puts the remembered state back to what the output sounds, ends
// the notes of the hidden tracks, and the columns go out again as they now
// are. A new play takes back all the running play has handed over and ends
// what it sounds. Internal to the player.
#include <bitset>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/playback/player.h"

namespace zl::player::detail {

class StepTimer;

// The part of the play's remembered state that sending a column changes.
struct RememberedState {
    CheckedArray<int16_t, kTableSize> lastNote;
    CheckedArray<int16_t, kTableSize> lastInstrument;
    CheckedArray<bool, kTableSize> percussion;
    CheckedArray<int16_t, kTableSize> drumKey;
    CheckedArray<int16_t, 3> chordIntervals;

    static RememberedState Of(const PlayerEnv& env);
    void PutBack(const PlayerEnv& env) const;
};

struct HandedMessage {
    uint32_t message;
    double due;
    int track;
};

struct HandedColumn {
    int64_t column;
    double due;          // of its first message
    double lastMessage;  // of its last one (a strum lengthens the column)
    uint64_t tag;        // what the output knows its messages by
    std::vector<HandedMessage> sent;
    RememberedState before;
};

class HandOver {
public:
    // Becomes the running play's record (a play started inside this one
    // takes its place until it ends).
    HandOver(const PlayerEnv& env, const StepTimer& timer);
    ~HandOver();
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // The next column to hand over is `column`, due at `due` (a play's
    // start, a looped play going back to the start of its range). What was
    // handed over before stays with the output.
    void StartAt(int64_t column, double due);
    bool Started() const { return started_; }
    // When the step of `column` is due: its place on the grid.
    double DueOf(int64_t column) const;
    // The step of `column`: the column as it was handed over, or handed
    // over now (at its place on the grid, or at once when that has passed).
    const HandedColumn& Step(int64_t column);
    // Hands over the columns of the range after the last one handed over
    // that are due by `until`, while the play runs.
    void HandAhead(double until);
    // When the column after the last one handed over is due.
    double NextDue() const { return next_.due; }
    // When it is due at a step of `step` seconds (a looped play that starts
    // over computes its step anew).
    double NextDueAtStep(float step) const { return lastMessage_ + step; }
    // What the columns handed over leave sounding: each track's note.
    const CheckedArray<int16_t, kTableSize>& Leaves() const { return leaves_; }
    const std::deque<HandedColumn>& Columns() const { return columns_; }
    // The column after the last one handed over.
    int64_t NextColumn() const { return next_.column; }

    // A track was hidden or shown, or a change was reported, since the
    // columns were handed over.
    bool Changed() const;
    // Makes the columns handed over agree with the play as it now is (see
    // above); the loop hands them over again.
    void Amend();
    // Another play starts: all this one handed over is taken back and what
    // it sounds ends now.
    void Retire();

    // The running play's record, or null.
    static HandOver* Running();
    // Reports a change of what the running play sounds (the score cleared);
    // it is amended at the loop's next look.
    static void NoteChange();

private:
    struct Next {
        int64_t column = 0;
        double due = 0;
    };
    std::bitset<kTableSize> hiddenTracks() const;
    HandedColumn& handOver(int64_t column, double due);
    void retract(const std::function<bool(int track)>& keep);
    size_t withdraw(uint64_t tag) const;
    void endNotes(const std::function<bool(int track)>& which);

    const PlayerEnv& env_;
    const StepTimer& timer_;
    HandOver* outer_;
    std::deque<HandedColumn> columns_;
    Next next_;
    double lastMessage_ = 0;  // of the last column handed over
    int64_t nextStep_ = 0;  // the column whose step comes next
    bool started_ = false;
    bool noted_ = false;
    std::bitset<kTableSize> hidden_;
    CheckedArray<int16_t, kTableSize> leaves_;
};

// Where a pause resumes: at the first column handed over whose last message
// has not sounded at `now`. One none of whose messages sounded yet resumes
// there, since the pause's reset drops it; one inside its strum sounds to
// its end first (`soundUntil`), and the play resumes after it.
struct PausePoint {
    int16_t column;
    double soundUntil;
};
PausePoint PausePointOf(double now, const HandOver& handed, int16_t next);

}  // namespace zl::player::detail
