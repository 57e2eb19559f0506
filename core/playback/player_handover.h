#pragma once
// The hand-over of a play's columns to the output, and the one rule that
// keeps what sounds in step with the score while the output holds columns
// ahead of their time. Internal to the player; the step loop (player.cpp)
// only asks it for the column of each step and tells it when it waits.
//
// What a column sent. The step loop hands every column due within
// kHandOverLead to the output as soon as it can, so that a user-interface
// thread kept from running (a repaint, a busy machine) never makes a note
// late. Each column is kept as it was handed over: its place on the grid,
// every message it sent, each under a tag of its own (in the order of their
// due times), and the play's state from before it (RememberedState).
//
// What a note sounds. The play keeps, track by track, the keys its sounding
// note struck (the root, the chord tones, the strummed tones: Sounding). The
// note's end sends note-offs for exactly those keys, whatever the chord
// marks, the chord type, the Setup toolbar's boxes or the track's hide box
// say by then. A key that sounds is never struck again: its note-off goes
// first.
//
// What has sounded. A column of messages has sounded once the output has
// sent one of them to the device: a withdrawal names each message it took
// back, and each a note-off sent at once had dropped unsent, so the rest are
// known to have gone out. A column that sends nothing (a held cell, a rest)
// has sounded once its time has come.
//
// What a take-back restores. A change of what the play sounds (a track
// hidden or shown, an edit of the score or of a Setup toolbar box, list or
// slider, Clear) takes back, newest first, every column handed over that has
// not sounded, whatever it sent, and puts back the play's state as the
// newest sounded column left it; a column caught inside its strum keeps the
// tones still to come of the tracks that still sound. Then the notes of a
// hidden track end at once (after Clear, every note the play sounds), and
// the columns go out again as the score now is, so the next column after
// the change sounds it. A new play takes back all the running play handed
// over and ends every note it started.
//
// The play notices a change itself: after every round of handled input it
// writes the columns not yet due again as the score now is and compares
// them with what it handed over. A handler that keeps running after its
// change (Clear previews notes) reports it at once (player::PlayChanged).
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/playback/player.h"

namespace zl::player::detail {

class StepTimer;

// The keys each track's sounding note struck, as (channel, key).
class Sounding {
public:
    struct Key {
        uint8_t channel;
        uint8_t key;
        bool operator==(const Key&) const = default;
    };
    // A message `track` sends: a note-on adds its key, a note-off takes it
    // from whichever track holds it. For a note-on of a key that sounds
    // already, returns the note-off to send before it.
    std::optional<uint32_t> Apply(int track, uint32_t message);
    const std::vector<Key>& Of(int track) const { return keys_.at(static_cast<size_t>(track)); }
    // The note-offs that end `track`'s note; the track then sounds nothing.
    std::vector<uint32_t> End(int track);
    bool operator==(const Sounding&) const = default;

private:
    std::array<std::vector<Key>, kTableSize> keys_;
};

// The play's state that sending a column changes.
struct RememberedState {
    CheckedArray<int16_t, kTableSize> lastNote;
    CheckedArray<int16_t, kTableSize> lastInstrument;
    CheckedArray<bool, kTableSize> percussion;
    CheckedArray<int16_t, kTableSize> drumKey;
    CheckedArray<int16_t, 3> chordIntervals;
    Sounding sounding;
};

struct HandedMessage {
    uint32_t message;
    double due;
    int track;
    uint64_t tag;  // what the output knows it by
    bool operator==(const HandedMessage& o) const {
        return message == o.message && due == o.due && track == o.track;
    }
};

struct HandedColumn {
    int64_t column;
    double due;          // of its first message
    double lastMessage;  // of its last one (a strum lengthens the column)
    std::vector<HandedMessage> sent;
    RememberedState before;
    // Kept by a take-back: it has sounded (or the output cannot take it
    // back), so the play no longer compares it with the score.
    bool settled = false;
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
    // When the column after the last one handed over is due at a step of
    // `step` seconds (a looped play that starts over computes its step anew).
    double NextDueAtStep(float step) const { return lastMessage_ + step; }
    const std::deque<HandedColumn>& Columns() const { return columns_; }
    // The column after the last one handed over.
    int64_t NextColumn() const { return next_.column; }
    const Sounding& Sounds() const { return sounding_; }

    // A track was hidden or shown, a change was reported, or the score now
    // calls for other messages than the columns not yet due sent. The
    // comparison runs once per round of new input, so a difference it finds
    // stands until Amend.
    bool Changed();
    // Makes the columns handed over agree with the play as it now is (see
    // above); the loop hands them over again.
    void Amend();
    // A looped play went back to the start of its range: every note the
    // round left sounding ends at `due`, before the new round starts any.
    void EndRound(double due);
    // The play ends: every note it started ends now.
    void EndAll();
    // Another play starts: all this one handed over is taken back and every
    // note it started ends now.
    void Retire();

    // The running play's record, or null.
    static HandOver* Running();
    // Reports a change of what the running play sounds (a track hidden, the
    // score cleared) from a handler that goes on running after it: amended
    // at once, unless the record is being written (then at the loop's next
    // look). With `endSounding` (the score cleared) every note the play
    // sounds ends with the amendment.
    static void NoteChange(bool endSounding);

private:
    struct Next {
        int64_t column = 0;
        double due = 0;
    };
    using Out = std::function<void(uint32_t message, double at, int track)>;
    std::bitset<kTableSize> hiddenTracks() const;
    RememberedState state() const;
    void putBack(const RememberedState& s);
    double writeColumn(int64_t column, double due, const Out& out, bool dryRun);
    HandedColumn& handOver(int64_t column, double due);
    bool scoreChanged();
    void retract(const std::function<bool(int track)>& keep);
    void endNotes(const std::function<bool(int track)>& which);

    const PlayerEnv& env_;
    const StepTimer& timer_;
    HandOver* outer_;
    std::deque<HandedColumn> columns_;
    Next next_;
    double lastMessage_ = 0;  // of the last column handed over
    int64_t nextStep_ = 0;    // the column whose step comes next
    bool started_ = false;
    bool noted_ = false;
    bool endSounding_ = false;  // noted with the change: every note ends
    bool busy_ = false;  // writing the record: a change waits for the loop
    uint64_t inputSeen_ = 0;  // InputEvents at the last comparison
    bool compared_ = false;
    std::bitset<kTableSize> hidden_;
    Sounding sounding_;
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
