#include "core/playback/player_handover.h"

#include <algorithm>

#include "core/base/column16.h"
#include "core/base/scope_restore.h"
#include "core/playback/player_start.h"
#include "core/playback/player_timing.h"
#include "core/score/command_bar_tables.h"

namespace zl::player::detail {
namespace {

HandOver*& running() {
    static HandOver* record = nullptr;
    return record;
}

// Each column handed over gets a mark of its own, never reused in the
// process, so that no play can take back another play's messages.
uint64_t newTag() {
    static uint64_t next = 0;
    return ++next;
}

// Columns whose last message is this long past stay out of the record: the
// output has sent them, and nothing can take them back.
constexpr double kSoundedLongAgo = 1.0;

}  // namespace

RememberedState RememberedState::Of(const PlayerEnv& env) {
    const ScoreModel& s = env.model;
    return {s.TrackLastNote, s.TrackLastInstrument, s.TrackIsPercussion, s.TrackDrumKey, env.run.ChordIntervals};
}

void RememberedState::PutBack(const PlayerEnv& env) const {
    ScoreModel& s = env.model;
    s.TrackLastNote = lastNote;
    s.TrackLastInstrument = lastInstrument;
    s.TrackIsPercussion = percussion;
    s.TrackDrumKey = drumKey;
    env.run.ChordIntervals = chordIntervals;
}

HandOver::HandOver(const PlayerEnv& env, const StepTimer& timer)
    : env_(env), timer_(timer), outer_(running()), leaves_(env.model.TrackLastNote) {
    running() = this;
}

HandOver::~HandOver() { running() = outer_; }

HandOver* HandOver::Running() { return running(); }

void HandOver::NoteChange() {
    if (HandOver* record = running()) record->noted_ = true;
}

std::bitset<kTableSize> HandOver::hiddenTracks() const {
    std::bitset<kTableSize> hidden;
    for (int t = 0; t <= tracks::kLastTrack; ++t) hidden[t] = !TrackShown(env_, t);
    return hidden;
}

void HandOver::StartAt(int64_t column, double due) {
    // The columns of a round that ended can no longer be taken back.
    columns_.clear();
    next_ = {column, due};
    nextStep_ = column;
    started_ = true;
    hidden_ = hiddenTracks();
    leaves_ = env_.model.TrackLastNote;
}

double HandOver::DueOf(int64_t column) const {
    for (const HandedColumn& h : columns_)
        if (h.column == column && column >= nextStep_) return h.due;
    return next_.due;
}

HandedColumn& HandOver::handOver(int64_t column, double due) {
    MainWindowFields& m = env_.main;
    HandedColumn h{column, due, due, newTag(), {}, RememberedState::Of(env_)};
    {
        ScopedValue<int16_t> at(m.PlayColumn, NarrowColumn(column));
        h.lastMessage = SendNotesAt(
            env_, due, [this](const live::LiveNoteIo& io) { PlayNotesWith(env_, io); }, h.tag, &h.sent);
    }
    next_ = {column + 1, h.lastMessage + env_.run.StepSeconds};
    lastMessage_ = h.lastMessage;
    leaves_ = env_.model.TrackLastNote;
    columns_.push_back(std::move(h));
    return columns_.back();
}

const HandedColumn& HandOver::Step(int64_t column) {
    const double now = timer_.Now();
    while (!columns_.empty() && columns_.front().column < nextStep_ &&
           columns_.front().lastMessage < now - kSoundedLongAgo)
        columns_.pop_front();
    nextStep_ = column + 1;
    for (const HandedColumn& h : columns_)
        if (h.column == column) return h;
    // Not handed over ahead (the first column, a play without the output's
    // clock, a loop that fell behind): now, and the grid goes on from there.
    return handOver(column, timer_.Timed() ? std::max(next_.due, now) : next_.due);
}

void HandOver::HandAhead(double until) {
    if (!started_ || !timer_.Timed()) return;
    const auto playing = [this] { return env_.run.ScorePlaying != 0 && env_.run.PauseRequested == 0; };
    while (next_.column <= env_.model.UsedColumns && next_.due <= until && playing() && !Quitting(env_))
        handOver(next_.column, std::max(next_.due, timer_.Now()));
}

bool HandOver::Changed() const { return started_ && (noted_ || hiddenTracks() != hidden_); }

size_t HandOver::withdraw(uint64_t tag) const { return env_.io.Withdraw ? env_.io.Withdraw(tag) : 0; }

// Newest first, every column none of whose messages has sounded goes back
// and the remembered state with it. A column that began to sound (inside its
// strum) keeps the messages still to come of the tracks `keep` holds, and
// ends the retreat.
void HandOver::retract(const std::function<bool(int track)>& keep) {
    while (!columns_.empty()) {
        HandedColumn& h = columns_.back();
        const size_t left = std::min(withdraw(h.tag), h.sent.size());
        if (left == 0) break;
        if (left < h.sent.size()) {
            std::vector<HandedMessage> kept(h.sent.begin(), h.sent.end() - static_cast<std::ptrdiff_t>(left));
            for (auto it = h.sent.end() - static_cast<std::ptrdiff_t>(left); it != h.sent.end(); ++it) {
                if (!keep(it->track)) continue;
                env_.io.SendAt(it->message, it->due, h.tag);
                kept.push_back(*it);
            }
            h.sent = std::move(kept);
            break;
        }
        h.before.PutBack(env_);
        next_ = {h.column, h.due};
        lastMessage_ = h.due - env_.run.StepSeconds;
        columns_.pop_back();
    }
}

// The remembered notes of the tracks `which` holds end now, where the next
// column would stand (its chord marks decide the chord tones' ends), and are
// forgotten.
void HandOver::endNotes(const std::function<bool(int track)>& which) {
    MainWindowFields& m = env_.main;
    ScopedValue<int16_t> at(m.PlayColumn, NarrowColumn(next_.column));
    live::LiveNoteIo quiet = env_.io.notes;
    quiet.PumpIfInput = nullptr;  // nothing nested may see the column moved
    const live::LiveNoteEnv notes{env_.model, env_.run, env_.main, quiet};
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        const int16_t last = env_.model.TrackLastNote.get(t);
        if (last < 0 || !which(t)) continue;
        m.NoteTrackArgument = static_cast<int16_t>(t);
        live::StopNote(notes, static_cast<int16_t>(last % kHeldOffset));
        env_.model.TrackLastNote.set(t, -1);
    }
}

void HandOver::Amend() {
    noted_ = false;
    hidden_ = hiddenTracks();
    const auto shown = [this](int t) { return !hidden_[t]; };
    retract(shown);
    // A hidden track sounds nothing: what it sounds ends with its hiding.
    endNotes([this](int t) { return hidden_[t]; });
    leaves_ = env_.model.TrackLastNote;
}

void HandOver::Retire() {
    if (!started_) return;
    retract([](int) { return false; });
    endNotes([](int) { return true; });
    columns_.clear();
    leaves_ = env_.model.TrackLastNote;
}

PausePoint PausePointOf(double now, const HandOver& handed, int16_t next) {
    const auto& columns = handed.Columns();
    const auto after = [&](size_t i) {  // the column after the i-th one handed over
        return NarrowColumn(i + 1 < columns.size() ? columns[i + 1].column : handed.NextColumn());
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        const HandedColumn& h = columns[i];
        if (now < h.due) return {NarrowColumn(h.column), -1};
        if (now < h.lastMessage) return {after(i), h.lastMessage};
    }
    return {columns.empty() ? next : NarrowColumn(handed.NextColumn()), -1};
}

}  // namespace zl::player::detail
