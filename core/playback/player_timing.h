#pragma once
// The play's timetable. Each column is due one step after the one before;
// the loop waits until a column is to be handed over (its due time less the
// lookahead) and sends its messages stamped with that due time, so the output
// sounds them on the grid whatever the loop was doing at that moment. A loop
// that fell behind sends the column at once and the grid goes on from there.
//
// Without the output's clock (PlayerIo::Now and SendAt) the timetable runs
// on the times its own waits reached, and every wait is one step. Internal
// to the player.
#include <functional>

#include "core/playback/player.h"

namespace zl::player::detail {

class StepTimer {
public:
    explicit StepTimer(const PlayerEnv& env);

    bool Timed() const { return timed_; }
    double Now() const;
    // The first column falls due one step from now.
    void Start(float step);
    // Waits until the next column is to be handed over, or until
    // `interrupted` holds.
    void WaitForNextColumn(float step, const std::function<bool()>& interrupted);
    // The next column's due time; a time already passed becomes now.
    double TakeDue();
    // The column after the one just sent falls due one step after the last
    // message of that one (a strum within the column lengthens its step).
    void ColumnSent(double lastMessageDue, float step);
    // The finishing wait: until the column after the last is due, or one
    // step when no column was (the stopwatch did not start).
    void WaitForDue(float step);
    // When the next column is due.
    double NextDue() const { return due_; }
    // Waits, without being interrupted, until `time` (a message's due time)
    // has come.
    void WaitUntilSounded(double time);

private:
    void WaitUntil(double time, const std::function<bool()>& interrupted);

    const PlayerEnv& env_;
    bool timed_;
    double reached_ = 0;  // the time the last wait waited for
    double due_ = 0;
    bool started_ = false;
};

// The column's note changes with every message due at `due`; a strum's waits
// within it move the later tones' due times on instead of blocking. Returns
// the due time of its last message.
double PlayNotesAt(const PlayerEnv& env, double due);
// `send` given the note hooks whose messages sound at `due` (sent at once
// without the output's clock); returns the due time of the last message.
double SendNotesAt(const PlayerEnv& env, double due, const std::function<void(const live::LiveNoteIo&)>& send);

}  // namespace zl::player::detail
