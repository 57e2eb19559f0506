#include "core/playback/player_handover.h"

#include <algorithm>
#include <utility>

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

}  // namespace

std::optional<uint32_t> Sounding::Apply(int track, uint32_t message) {
    if (track < 0 || track >= kTableSize) return std::nullopt;
    const int kind = static_cast<int>(message & 0xF0);
    const Key key{static_cast<uint8_t>(message & 0x0F), static_cast<uint8_t>((message >> 8) & 0x7F)};
    const bool on = kind == 0x90 && ((message >> 16) & 0x7F) != 0;
    if (!on && kind != 0x80 && kind != 0x90) return std::nullopt;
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

void HandOver::putBack(const RememberedState& r) {
    ScoreModel& s = env_.model;
    s.TrackLastNote = r.lastNote;
    s.TrackLastInstrument = r.lastInstrument;
    s.TrackIsPercussion = r.percussion;
    s.TrackDrumKey = r.drumKey;
    env_.run.ChordIntervals = r.chordIntervals;
    sounding_ = r.sounding;
}

void HandOver::StartAt(int64_t column, double due) {
    // The columns of a round that ended can no longer be taken back.
    columns_.clear();
    next_ = {column, due};
    nextStep_ = column;
    started_ = true;
    hidden_ = hiddenTracks();
}

double HandOver::DueOf(int64_t column) const {
    for (const HandedColumn& h : columns_)
        if (h.column == column && column >= nextStep_) return h.due;
    return next_.due;
}

// The note changes of `column` at `due`, each message given to `out` with
// its time (a strum moves the later tones on) and its track; every note-on
// and note-off passes the sounding record, and a note's end sends the offs
// of the keys its start struck. A dry run changes nothing outside the play's
// state and shows nothing.
double HandOver::writeColumn(int64_t column, double due, const Out& out, bool dryRun) {
    MainWindowFields& m = env_.main;
    ScopedValue<int16_t> at(m.PlayColumn, NarrowColumn(column));
    double time = due;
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

HandedColumn& HandOver::handOver(int64_t column, double due) {
    ScopedValue<bool> busy(busy_, true);
    HandedColumn h{column, due, due, {}, state()};
    h.lastMessage = writeColumn(
        column, due,
        [&](uint32_t message, double at, int track) {
            const uint64_t tag = newTag();
            if (env_.io.SendAt) env_.io.SendAt(message, at, tag);
            else Call(env_.io.notes.Send, message);
            h.sent.push_back({message, at, track, tag});
        },
        false);
    next_ = {column + 1, h.lastMessage + env_.run.StepSeconds};
    lastMessage_ = h.lastMessage;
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

// The columns not due yet, written again from the state before the first of
// them as the score, the chord marks and the boxes now are, against what
// they sent.
bool HandOver::scoreChanged() {
    if (!timer_.Timed()) return false;
    if (env_.io.InputEvents) {
        const uint64_t events = env_.io.InputEvents();
        if (compared_ && events == inputSeen_) return false;
        inputSeen_ = events;
        compared_ = true;
    }
    const double now = timer_.Now();
    const auto first = std::find_if(columns_.begin(), columns_.end(),
                                    [now](const HandedColumn& h) { return h.due > now && !h.settled; });
    if (first == columns_.end()) return false;
    const RememberedState current = state();
    const CheckedArray<int16_t, kTableSize> volume = env_.model.TrackVolume;
    ScopedValue<int16_t> track(env_.main.NoteTrackArgument, env_.main.NoteTrackArgument);
    putBack(first->before);
    bool differs = false;
    for (auto it = first; it != columns_.end() && !differs; ++it) {
        std::vector<HandedMessage> again;
        writeColumn(
            it->column, it->due,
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
void HandOver::retract(const std::function<bool(int track)>& keep) {
    const double now = timer_.Now();
    size_t stays = columns_.size();  // columns [0, stays) are kept
    std::optional<Sounding> soundsAfter;  // what a column inside its strum leaves sounding
    for (size_t i = columns_.size(); i-- > 0;) {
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
        next_ = {oldest.column, oldest.due};
        lastMessage_ = oldest.due - env_.run.StepSeconds;
        putBack(oldest.before);
        columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(stays), columns_.end());
    }
    if (soundsAfter) sounding_ = std::move(*soundsAfter);
    for (HandedColumn& h : columns_) h.settled = true;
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
    ScopedValue<bool> busy(busy_, true);
    noted_ = false;
    hidden_ = hiddenTracks();
    const bool all = std::exchange(endSounding_, false);
    retract([this, all](int t) { return !all && !hidden_[t]; });
    // A hidden track sounds nothing: what it sounds ends with its hiding;
    // after Clear, nothing the play sounds goes on.
    endNotes([this, all](int t) { return all || hidden_[t]; });
}

void HandOver::EndRound(double due) {
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        for (uint32_t off : sounding_.End(t)) {
            if (env_.io.SendAt) env_.io.SendAt(off, due, 0);
            else Call(env_.io.notes.Send, off);
        }
        env_.model.TrackLastNote.set(t, -1);
    }
}

void HandOver::EndAll() {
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
