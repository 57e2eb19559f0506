#include "core/playback/player_handover.h"

#include <algorithm>
#include <utility>

#include "core/base/column16.h"
#include "core/base/scope_restore.h"
#include "core/playback/player_start.h"
#include "core/playback/player_timing.h"
#include "core/score/command_bar_tables.h"
#include "core/score/score_revision.h"
#include "platform/midi/midi_message.h"

namespace zl::player::detail {
namespace {

HandOver*& running() {
    static HandOver* record = nullptr;
    return record;
}

// Each message handed over gets a tag of its own, never reused in the
// process, so that no play can take back another play's messages and a
// withdrawal tells message by message what has sounded.
uint64_t newTag() {
    static uint64_t next = 0;
    return ++next;
}

// Columns whose last message is this long past stay out of the record: the
// output has sent them, and nothing can take them back.
constexpr double kSoundedLongAgo = 1.0;

bool listed(const std::vector<uint64_t>& tags, uint64_t tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The play's own writes (a column handed over, a take-back) are no edit of
// the score: when the record agreed with the score before them, it still
// does after.
class OwnWrites {
public:
    explicit OwnWrites(uint64_t& seen) : seen_(seen), clean_(ScoreRevision() == seen) {}
    ~OwnWrites() {
        if (clean_) seen_ = ScoreRevision();
    }
    OwnWrites(const OwnWrites&) = delete;
    OwnWrites& operator=(const OwnWrites&) = delete;

private:
    uint64_t& seen_;
    bool clean_;
};

}  // namespace

std::optional<uint32_t> Sounding::Apply(int track, uint32_t message) {
    if (track < 0 || track >= kTableSize) return std::nullopt;
    // Read as the output reads it: what the device hears is what sounds.
    const auto decoded = midi::DecodeShortMsg(message);
    if (!decoded) return std::nullopt;
    const bool on = midi::IsNoteOn(*decoded);
    if (!on && !midi::IsNoteOff(*decoded)) return std::nullopt;
    const Key key{static_cast<uint8_t>(decoded->Channel()), decoded->data1};
    bool sounded = false;
    for (auto& keys : keys_) sounded = std::erase(keys, key) > 0 || sounded;
    if (!on) return std::nullopt;
    keys_.at(static_cast<size_t>(track)).push_back(key);
    if (sounded) return live::NoteOffMessage(key.channel, key.key);
    return std::nullopt;
}

std::vector<uint32_t> Sounding::End(int track) {
    std::vector<uint32_t> offs;
    if (track < 0 || track >= kTableSize) return offs;
    auto& keys = keys_.at(static_cast<size_t>(track));
    for (const Key& k : keys) offs.push_back(live::NoteOffMessage(k.channel, k.key));
    keys.clear();
    return offs;
}

HandOver::HandOver(const PlayerEnv& env, const StepTimer& timer) : env_(env), timer_(timer), outer_(running()) {
    running() = this;
}

HandOver::~HandOver() { running() = outer_; }

HandOver* HandOver::Running() { return running(); }

void HandOver::NoteChange(bool endSounding) {
    HandOver* record = running();
    if (!record || !record->started_) return;
    record->endSounding_ = record->endSounding_ || endSounding;
    // In the middle of writing the record (a play without the output's
    // clock handles input inside a column): at the loop's next look.
    if (record->busy_ || !record->timer_.Timed()) {
        record->noted_ = true;
        return;
    }
    record->Amend();
    record->HandAhead(record->timer_.Now() + kHandOverLead);
}

std::bitset<kTableSize> HandOver::hiddenTracks() const {
    std::bitset<kTableSize> hidden;
    for (int t = 0; t <= tracks::kLastTrack; ++t) hidden[t] = !TrackShown(env_, t);
    return hidden;
}

RememberedState HandOver::state() const {
    const ScoreModel& s = env_.model;
    return {s.TrackLastNote, s.TrackLastInstrument, s.TrackIsPercussion, s.TrackDrumKey, env_.run.ChordIntervals,
            sounding_};
}

void HandOver::putBack(const RememberedState& r, const std::optional<Intervals>& setMeanwhile) {
    ScoreModel& s = env_.model;
    s.TrackLastNote = r.lastNote;
    s.TrackLastInstrument = r.lastInstrument;
    s.TrackIsPercussion = r.percussion;
    s.TrackDrumKey = r.drumKey;
    env_.run.ChordIntervals = setMeanwhile ? *setMeanwhile : r.chordIntervals;
    sounding_ = r.sounding;
}

// The chord list sets the intervals outside the play; a chord mark of a
// known type sets them as its chord starts. Those set since the play last
// wrote them stand from the first column that goes out again.
std::optional<HandOver::Intervals> HandOver::intervalsSetMeanwhile() const {
    if (env_.run.ChordIntervals == leftIntervals_) return std::nullopt;
    return env_.run.ChordIntervals;
}

void HandOver::StartAt(int64_t column, double due) {
    columns_.clear();
    next_ = {column, due, 0, 0, false, false};
    lastMessage_ = due - env_.run.StepSeconds;
    loopStep_ = 0;
    loopRound_ = 0;
    plan_.reset();
    thisRound_ = {column, env_.model.UsedColumns, env_.run.StepSeconds, env_.run.ShowPlayPosition != 0};
    started_ = true;
    held_ = false;
    modalAtStart_ = env_.io.ModalWindowOpen && env_.io.ModalWindowOpen();
    hidden_ = hiddenTracks();
    revisionSeen_ = ScoreRevision();
    leftIntervals_ = env_.run.ChordIntervals;
}

const HandedColumn* HandOver::stepEntry(int64_t step) const {
    for (const HandedColumn& h : columns_)
        if (h.step == step) return &h;
    return nullptr;
}

double HandOver::DueOfStep() const {
    const HandedColumn* h = stepEntry(loopStep_);
    return h ? h->due : next_.due;
}

double HandOver::DueAfterLastStep() const {
    const HandedColumn* h = loopStep_ > 0 ? stepEntry(loopStep_ - 1) : nullptr;
    return h ? h->lastMessage + h->stepSeconds : next_.due;
}

// How the next round will run: as the start-up steps of the running play
// will compute it when the loop gets there (player_start.cpp), or nothing
// when no next round comes.
std::optional<HandOver::RoundPlan> HandOver::nextRoundPlan() const {
    const RunState& run = env_.run;
    if (run.LoopPlayback == 0) return std::nullopt;
    // Without the play position shown the loop only goes back to column 0.
    if (run.ShowPlayPosition == 0) return RoundPlan{0, env_.model.UsedColumns, run.StepSeconds, false};
    const std::optional<PlayPlan> start = PlanOf(env_, env_.main.RunningPlay, false);
    if (!start) return std::nullopt;
    const auto step = UsableStep(env_, start->stepFactor);
    if (!step) return std::nullopt;
    return RoundPlan{start->first, start->last, *step, true};
}

// The last column of `round`'s range: the round before the loop's as it
// ran, the loop's as it runs, the next one as planned.
int64_t HandOver::roundEnd(int64_t round) const {
    if (round < loopRound_) return lastRoundEnd_;
    if (round == loopRound_) return env_.model.UsedColumns;
    return plan_ ? plan_->end : -1;
}

// How the round after `round` runs: the loop's round, the one after it as
// planned (or as it would be planned now), or nothing when none comes.
std::optional<HandOver::RoundPlan> HandOver::roundAfter(int64_t round) const {
    if (round < loopRound_) return thisRound_;
    if (round == loopRound_ && plan_) return plan_;
    return nextRoundPlan();
}

// Whether the column the hand-over stands at lies in its round's range; at
// a round's end a looped play's hand-over goes on with the next round (the
// loop's round, after a take-back reached back into the round before it,
// or the round after the loop's, as planned now).
bool HandOver::nextInRange() {
    if (next_.column && *next_.column <= roundEnd(next_.round)) return true;
    // Only the loop's round and the next one are handed over.
    if (next_.round > loopRound_) return false;
    const std::optional<RoundPlan> plan = next_.round < loopRound_ ? thisRound_ : nextRoundPlan();
    if (!plan || plan->start > plan->end) return false;
    if (next_.round == loopRound_) plan_ = plan;
    next_ = {plan->start, lastMessage_ + plan->step, next_.step, next_.round + 1, true, plan->fresh};
    return true;
}

int64_t HandOver::ColumnAfter(const HandedColumn& h) const {
    if (h.column < roundEnd(h.round)) return h.column + 1;
    const std::optional<RoundPlan> next = roundAfter(h.round);
    return next && next->start <= next->end ? next->start : h.column + 1;
}

// The note changes of `column` at `due`, each message given to `out` with
// its time (a strum moves the later tones on) and its track; every note-on
// and note-off passes the sounding record, and a note's end sends the offs
// of the keys its start struck. A dry run changes nothing outside the play's
// state and shows nothing.
double HandOver::writeColumn(const HandedColumn& column, const Out& out, bool dryRun) {
    MainWindowFields& m = env_.main;
    ScopedValue<int16_t> at(m.PlayColumn, NarrowColumn(column.column));
    double time = column.due;
    if (column.roundStart) {
        // A new round: what the last one left sounding ends first, and the
        // round starts with no note (nor, after start-up steps, instrument)
        // remembered.
        for (int t = 0; t <= tracks::kLastTrack; ++t) {
            for (uint32_t off : sounding_.End(t)) out(off, time, t);
            env_.model.TrackLastNote.set(t, -1);
            if (column.freshRound) env_.model.TrackLastInstrument.set(t, -1);
        }
    }
    live::LiveNoteIo io = env_.io.notes;
    io.Send = [&](uint32_t message) {
        const int track = m.NoteTrackArgument;
        if (const auto off = sounding_.Apply(track, message)) out(*off, time, track);
        out(message, time, track);
    };
    if (timer_.Timed() || dryRun) {
        // Nothing nested may see the column moved, and a strum's waits move
        // the later tones' due times on instead of blocking.
        io.StrumWait = [&time](int ms) { time += std::max(0, ms) / 1000.0; };
        io.PumpIfInput = nullptr;
    }
    if (dryRun && io.SelectChord) {
        io.SelectChord = [this](int16_t type) {
            if (const auto offsets = ChordTypeOffsets(type))
                env_.run.ChordIntervals = {(*offsets)[0], (*offsets)[1], (*offsets)[2]};
        };
    }
    const auto endNote = [&](int16_t track) {
        for (uint32_t off : sounding_.End(track)) out(off, time, track);
    };
    PlayNotesWith(env_, io, endNote);
    return time;
}

HandedColumn& HandOver::handOver(double due) {
    OwnWrites own(revisionSeen_);
    ScopedValue<bool> busy(busy_, true);
    const float step = next_.round > loopRound_ && plan_ ? plan_->step : env_.run.StepSeconds;
    HandedColumn h{next_.step, next_.column.value(), next_.round, next_.roundStart, next_.freshRound, step, due, due, {},
                   state()};
    h.lastMessage = writeColumn(
        h,
        [&](uint32_t message, double at, int track) {
            const uint64_t tag = newTag();
            if (env_.io.SendAt) env_.io.SendAt(message, at, tag);
            else Call(env_.io.notes.Send, message);
            h.sent.push_back({message, at, track, tag});
        },
        false);
    next_ = {h.column + 1, h.lastMessage + step, h.step + 1, h.round, false, false};
    lastMessage_ = h.lastMessage;
    leftIntervals_ = env_.run.ChordIntervals;
    columns_.push_back(std::move(h));
    return columns_.back();
}

const HandedColumn& HandOver::Step(int64_t column) {
    const double now = timer_.Now();
    while (!columns_.empty() && columns_.front().step < loopStep_ &&
           columns_.front().lastMessage < now - kSoundedLongAgo)
        columns_.pop_front();
    const int64_t step = loopStep_++;
    const auto dueNow = [&] { return timer_.Timed() ? std::max(next_.due, now) : next_.due; };
    if (const HandedColumn* h = stepEntry(step)) {
        if (h->column == column) return *h;
        // Handed over for another column: the range changed under the
        // record (its end moved). What has not sounded goes back.
        Amend();
    }
    // Not handed over ahead (the first column, a play without the output's
    // clock, a loop that fell behind): now, and the grid goes on from there.
    while (next_.step < step && nextInRange()) handOver(dueNow());
    // At a round's end: on with the next round, which starts by ending what
    // the last one left sounding.
    if (next_.step == step) nextInRange();
    if (next_.step != step || next_.column != column) {
        next_ = {column, lastMessage_ + env_.run.StepSeconds, step, loopRound_, false, false};
    }
    return handOver(dueNow());
}

void HandOver::HandAhead(double until) {
    if (!started_ || !timer_.Timed() || held_) return;
    // The columns the loop has stepped go out again after a take-back even
    // when the play has reached its end: they are the play's last ones.
    const auto stepped = [this] { return next_.step < loopStep_; };
    const auto handing = [&] {
        return env_.run.PauseRequested == 0 && (env_.run.ScorePlaying != 0 || stepped()) && !Quitting(env_);
    };
    while (handing() && nextInRange() && (stepped() || next_.due <= until))
        handOver(std::max(next_.due, timer_.Now()));
}

void HandOver::NewRound(int64_t column, int64_t lastColumn, const RememberedState& writing) {
    OwnWrites own(revisionSeen_);
    // What the start-up steps reset, the round's first column resets as it
    // goes out.
    putBack(writing, intervalsSetMeanwhile());
    const RoundPlan actual{column, env_.model.UsedColumns, env_.run.StepSeconds, env_.run.ShowPlayPosition != 0};
    const std::optional<RoundPlan> planned = std::exchange(plan_, std::nullopt);
    lastRoundEnd_ = lastColumn;
    thisRound_ = actual;
    ++loopRound_;
    const bool handedAhead = std::any_of(columns_.begin(), columns_.end(),
                                         [this](const HandedColumn& h) { return h.round == loopRound_; });
    // Not handed over yet: the round's first column is due a step of the
    // round after the last column.
    if (!handedAhead) next_.due = lastMessage_ + actual.step;
    if (!handedAhead || planned == actual) return;
    // Planned otherwise (the tempo, the range or its end changed since):
    // the round goes out again as it now runs.
    noted_ = true;
    Amend();
    HandAhead(timer_.Now() + kHandOverLead);
}

// The columns not due yet, written again from the state before the first of
// them as the score, the chord marks and the boxes now are, against what
// they sent.
bool HandOver::scoreChanged() {
    if (!timer_.Timed() || ScoreRevision() == revisionSeen_) return false;
    // Whatever the comparison finds, the record is then known against the
    // score as it is now (the comparison's own writes included).
    struct Seen {
        uint64_t& seen;
        ~Seen() { seen = ScoreRevision(); }
    } seen{revisionSeen_};
    const double now = timer_.Now();
    const auto first = std::find_if(columns_.begin(), columns_.end(),
                                    [now](const HandedColumn& h) { return h.due > now && !h.settled; });
    if (first == columns_.end()) return false;
    const RememberedState current = state();
    const CheckedArray<int16_t, kTableSize> volume = env_.model.TrackVolume;
    ScopedValue<int16_t> track(env_.main.NoteTrackArgument, env_.main.NoteTrackArgument);
    putBack(first->before, intervalsSetMeanwhile());
    bool differs = false;
    for (auto it = first; it != columns_.end() && !differs; ++it) {
        std::vector<HandedMessage> again;
        writeColumn(
            *it,
            [&again](uint32_t message, double at, int t) { again.push_back({message, at, t, 0}); }, true);
        differs = again != it->sent;
    }
    putBack(current);
    env_.model.TrackVolume = volume;
    // Found once, after the input that made it: it stands until amended,
    // however often the loop asks before that.
    if (differs) noted_ = true;
    return differs;
}

bool HandOver::Changed() {
    if (!started_) return false;
    return noted_ || hiddenTracks() != hidden_ || scoreChanged();
}

// Newest first, every column that has not sounded goes back and the play's
// state with it (see the header). A column of messages has sounded when the
// output sent one of them; one that sends nothing, when its time has come
// and the column before it had sounded (a late output may hold an older
// column still). A column caught inside its strum keeps the messages still
// to come of the tracks `keep` holds, and the sounding record follows what
// really went out.
void HandOver::retract(const std::function<bool(int track)>& keep, size_t from) {
    const double now = timer_.Now();
    const std::optional<Intervals> setMeanwhile = intervalsSetMeanwhile();
    size_t stays = columns_.size();  // columns [0, stays) are kept
    std::optional<Sounding> soundsAfter;  // what a column inside its strum leaves sounding
    for (size_t i = columns_.size(); i-- > from;) {
        HandedColumn& h = columns_[i];
        if (h.sent.empty()) {
            if (h.due > now) stays = i;
            continue;
        }
        const Unsent unsent =
            env_.io.Withdraw ? env_.io.Withdraw(h.sent.front().tag, h.sent.back().tag) : Unsent{};
        const auto notSent = [&](const HandedMessage& s) {
            return listed(unsent.takenBack, s.tag) || listed(unsent.dropped, s.tag);
        };
        const auto count = static_cast<size_t>(std::count_if(h.sent.begin(), h.sent.end(), notSent));
        if (count == h.sent.size()) {
            stays = i;
            continue;
        }
        if (count == 0) break;
        // Inside its strum: what went out stands, what is still to come
        // goes out again for the tracks that still sound.
        std::vector<HandedMessage> kept;
        Sounding after = h.before.sounding;
        for (const HandedMessage& s : h.sent) {
            if (notSent(s)) {
                if (listed(unsent.dropped, s.tag) || !keep(s.track) || !env_.io.SendAt) continue;
                env_.io.SendAt(s.message, s.due, s.tag);
            }
            after.Apply(s.track, s.message);
            kept.push_back(s);
        }
        h.sent = std::move(kept);
        soundsAfter = std::move(after);
        break;
    }
    if (stays < columns_.size()) {
        const HandedColumn& oldest = columns_[stays];
        lastMessage_ = oldest.due - oldest.stepSeconds;
        // A round's first column taken back: the hand-over stands at the end
        // of the round before, and plans the next round again.
        next_ = oldest.roundStart
                    ? Next{std::nullopt, oldest.due, oldest.step, oldest.round - 1, false, false}
                    : Next{oldest.column, oldest.due, oldest.step, oldest.round, false, false};
        if (oldest.roundStart && oldest.round - 1 == loopRound_) plan_.reset();
        putBack(oldest.before, setMeanwhile);
        columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(stays), columns_.end());
    }
    if (soundsAfter) sounding_ = std::move(*soundsAfter);
    for (size_t i = from; i < columns_.size(); ++i) columns_[i].settled = true;
}

// The notes of the tracks `which` holds end now and are forgotten.
void HandOver::endNotes(const std::function<bool(int track)>& which) {
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        if (!which(t)) continue;
        for (uint32_t off : sounding_.End(t)) Call(env_.io.notes.Send, off);
        env_.model.TrackLastNote.set(t, -1);
    }
}

void HandOver::Amend() {
    OwnWrites own(revisionSeen_);
    ScopedValue<bool> busy(busy_, true);
    noted_ = false;
    hidden_ = hiddenTracks();
    const bool all = std::exchange(endSounding_, false);
    retract([this, all](int t) { return !all && !hidden_[t]; });
    // A hidden track sounds nothing: what it sounds ends with its hiding;
    // after Clear, nothing the play sounds goes on.
    endNotes([this, all](int t) { return all || hidden_[t]; });
}

bool HandOver::HoldForModalWindow() {
    if (held_) return true;
    if (!started_ || busy_ || modalAtStart_ || !env_.io.ModalWindowOpen || !env_.io.ModalWindowOpen()) return false;
    OwnWrites own(revisionSeen_);
    ScopedValue<bool> busy(busy_, true);
    // Whatever was noted goes out again as the score is when the play goes on.
    noted_ = false;
    endSounding_ = false;
    hidden_ = hiddenTracks();
    retract([](int) { return false; });
    endNotes([](int) { return true; });
    held_ = true;
    return true;
}

void HandOver::Resume(double now) {
    if (!held_) return;
    held_ = false;
    lastMessage_ = now;
    next_.due = now + env_.run.StepSeconds;
    HandAhead(now + kHandOverLead);
}

void HandOver::DropAheadOfLoop() {
    const auto ahead = std::find_if(columns_.begin(), columns_.end(),
                                    [this](const HandedColumn& h) { return h.round > loopRound_; });
    if (ahead == columns_.end()) return;
    // The loop's own round sounds to its end, as it was handed over.
    retract([](int) { return false; }, static_cast<size_t>(ahead - columns_.begin()));
}

void HandOver::EndAll() {
    DropAheadOfLoop();
    for (int t = 0; t <= tracks::kLastTrack; ++t)
        for (uint32_t off : sounding_.End(t)) Call(env_.io.notes.Send, off);
}

void HandOver::Retire() {
    if (!started_) return;
    retract([](int) { return false; });
    endNotes([](int) { return true; });
    columns_.clear();
}

PausePoint PausePointOf(double now, const HandOver& handed, int16_t next) {
    const auto& columns = handed.Columns();
    const auto after = [&](size_t i) {  // the column the play sounds after the i-th one handed over
        return NarrowColumn(i + 1 < columns.size() ? columns[i + 1].column : handed.ColumnAfter(columns[i]));
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        const HandedColumn& h = columns[i];
        if (now < h.due) return {NarrowColumn(h.column), -1};
        if (now < h.lastMessage) return {after(i), h.lastMessage};
    }
    return {columns.empty() ? next : after(columns.size() - 1), -1};
}

}  // namespace zl::player::detail
