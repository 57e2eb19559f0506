#pragma once
// The hand-over of a play's columns to the output, and the one rule that
// keeps what sounds in step with the score while the output holds columns
// ahead of their time. Internal to the player; the step loop (player.cpp)
// only asks it for the column of each step and tells it when it waits.
//
// What a column sent. The step loop hands every column due within
// kHandOverLead to the output as soon as it can, so that a user-interface
// thread kept from running (a repaint, a busy machine) never makes a note
// late. A looped play's hand-over runs on across the end of its range into
// the next round, as the next round will start (the start column, the end of
// the range and the step its start-up steps will compute), so the seam keeps
// the same lead. Each column is kept as it was handed over, under the play's
// step sequence (the same grid column comes again in every round): its place
// on the grid, every message it sent, each under a tag of its own (in the
// order of their due times), and the play's state from before it
// (RememberedState). A round's first column first ends what the last round
// left sounding.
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
// not sounded, whatever it sent and whichever round it belongs to, and puts
// back the play's state as the newest sounded column left it; a column
// caught inside its strum keeps the tones still to come of the tracks that
// still sound. Then the notes of a hidden track end at once (after Clear,
// every note the play sounds), and the columns go out again as the score now
// is, so the next column after the change sounds it. A new play takes back
// all the running play handed over and ends every note it started.
//
// Where a play ends or pauses. A play that ends at its range's end (Loop
// unticked in a looped play's last round included) takes back only what it
// handed over for a round that will not come: its last round sounds to its
// end as it was handed over (a take-back after its last step hands the
// columns the loop stepped over again), and its finishing wait runs until a
// step after the last column the loop stepped, so its last notes end where
// the score ends them. A pause resumes at the next column the play would
// sound, taken from the columns that sounded (PausePointOf), never from
// where the hand-over stands: a take-back in the same wake as the Pause may
// have left nothing handed over past a round's end.
//
// A modal window opened while the play waits holds the play: what it handed
// over and has not sounded is taken back and every key it sounds ends, so
// nothing drones under the window; when the window closes the play goes on
// from the first column that had not sounded. A note held across the window
// waits for its next onset: striking it again in the middle of its length
// would be an onset the score does not have.
//
// The play notices a change itself: whenever the score's revision moved
// (score_revision.h) it writes the columns not yet due again as the score
// now is and compares them with what it handed over. A handler that keeps
// running after its change (Clear previews notes) reports it at once
// (player::PlayChanged).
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
    int64_t step;        // the play's step sequence
    int64_t column;      // its place on the grid
    int64_t round;       // of a looped play (0: the first)
    bool roundStart;     // its round starts with it: what sounds ends first
    bool freshRound;     // and no instrument is remembered from before
    float stepSeconds;   // its round's step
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

    // The play starts: its first column is `column`, due at `due`.
    void StartAt(int64_t column, double due);
    bool Started() const { return started_; }
    // When the loop's next step is due: its place on the grid.
    double DueOfStep() const;
    // When the column after the loop's last step would be due: a step after
    // that column's last message, whatever was taken back after it. The
    // play's finishing wait ends there.
    double DueAfterLastStep() const;
    // The loop's next step, at `column`: the column as it was handed over,
    // or handed over now (at its place on the grid, or at once when that has
    // passed).
    const HandedColumn& Step(int64_t column);
    // Hands over the columns after the last one handed over that are due by
    // `until`, while the play runs; a looped play's across the end of its
    // range. Those of the steps the loop took go out whenever they are not
    // handed over (a take-back after a play's last step), unless it pauses.
    void HandAhead(double until);
    // A looped play went back to the start of its range (`column`, with the
    // range's end and the step its start-up steps computed) and the model's
    // play state to a fresh round's; `writing` is that state as the
    // hand-over had left it. Columns handed over for that round stand if
    // they were planned so; otherwise they go out again as the round is.
    void NewRound(int64_t column, int64_t lastColumn, const RememberedState& writing);
    // The play's state as the columns handed over left it.
    RememberedState Writing() const { return state(); }
    const std::deque<HandedColumn>& Columns() const { return columns_; }
    // The column the play sounds after `h`: the next one of its round, or
    // at its round's end the next round's start when another round comes;
    // the column after the range when none comes (the play ends there).
    int64_t ColumnAfter(const HandedColumn& h) const;
    const Sounding& Sounds() const { return sounding_; }

    // A track was hidden or shown, a change was reported, or the score now
    // calls for other messages than the columns not yet due sent. The
    // comparison runs once per round of new input, so a difference it finds
    // stands until Amend.
    bool Changed();
    // Makes the columns handed over agree with the play as it now is (see
    // above); the loop hands them over again.
    void Amend();
    // A modal window is open (`ModalWindowOpen`, asked by the play's wait
    // and by WatchModalWindows): the play holds (see above). True while it
    // holds.
    bool HoldForModalWindow();
    bool Held() const { return held_; }
    // The window closed: the play goes on from the first column that had not
    // sounded, a step from `now`.
    void Resume(double now);
    // Loop was unticked in the last round: what was handed over for the
    // round that will not come is taken back; the loop's own round sounds
    // to its end as it was handed over.
    void DropAheadOfLoop();
    // The play ends: every note it started ends now, and nothing it handed
    // over for a round that will not come sounds.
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
        // Empty after a take-back of a round's first column: the round
        // `round` ended, and the next one is not handed over yet.
        std::optional<int64_t> column = 0;
        double due = 0;
        int64_t step = 0;
        int64_t round = 0;
        bool roundStart = false;
        bool freshRound = false;
    };
    // How a looped play's next round will run, as its start-up steps will
    // compute it.
    struct RoundPlan {
        int64_t start;
        int64_t end;  // the range's last column
        float step;
        bool fresh;  // start-up steps run: no instrument remembered
        bool operator==(const RoundPlan&) const = default;
    };
    using Out = std::function<void(uint32_t message, double at, int track)>;
    std::bitset<kTableSize> hiddenTracks() const;
    using Intervals = CheckedArray<int16_t, 3>;
    RememberedState state() const;
    void putBack(const RememberedState& s, const std::optional<Intervals>& setMeanwhile = std::nullopt);
    std::optional<Intervals> intervalsSetMeanwhile() const;
    double writeColumn(const HandedColumn& at, const Out& out, bool dryRun);
    HandedColumn& handOver(double due);
    std::optional<RoundPlan> nextRoundPlan() const;
    int64_t roundEnd(int64_t round) const;
    std::optional<RoundPlan> roundAfter(int64_t round) const;
    bool nextInRange();
    const HandedColumn* stepEntry(int64_t step) const;
    bool scoreChanged();
    // Takes back what has not sounded, newest first, down to the `from`-th
    // column handed over.
    void retract(const std::function<bool(int track)>& keep, size_t from = 0);
    void endNotes(const std::function<bool(int track)>& which);

    const PlayerEnv& env_;
    const StepTimer& timer_;
    HandOver* outer_;
    std::deque<HandedColumn> columns_;
    Next next_;
    double lastMessage_ = 0;  // of the last column handed over
    int64_t loopStep_ = 0;    // the step sequence of the loop's next step
    int64_t loopRound_ = 0;   // the round the loop's steps are in
    std::optional<RoundPlan> plan_;  // of the next round, once handed over
    RoundPlan thisRound_{};       // of the loop's round, from its start
    int64_t lastRoundEnd_ = 0;    // the range's last column in the round before
    bool held_ = false;       // a modal window holds the play
    bool modalAtStart_ = false;  // the play runs inside a modal window's loop
    bool started_ = false;
    bool noted_ = false;
    bool endSounding_ = false;  // noted with the change: every note ends
    bool busy_ = false;  // writing the record: a change waits for the loop
    uint64_t revisionSeen_ = 0;  // the score's revision the record agrees with
    std::bitset<kTableSize> hidden_;
    Sounding sounding_;
    Intervals leftIntervals_;  // as the play last wrote them
};

// Where a pause resumes: at the next column the play would sound, taken
// from what it sounded: the first column handed over whose last message has
// not sounded at `now`. One none of whose messages sounded yet resumes
// there, since the pause's reset drops it; one inside its strum sounds to
// its end first (`soundUntil`), and the play resumes after it. When every
// column handed over has sounded (a take-back in the pause's wake left none
// ahead), the play resumes at the column it sounds after the newest one
// (HandOver::ColumnAfter); with none handed over, at `next`.
struct PausePoint {
    int16_t column;
    double soundUntil;
};
PausePoint PausePointOf(double now, const HandOver& handed, int16_t next);

}  // namespace zl::player::detail
