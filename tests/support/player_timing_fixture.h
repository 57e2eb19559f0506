#pragma once
// The player on the output's clock (a fake one) with a model of the output
// as it sounds, and a score written as music is for changes during a play.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/score/command_bar_tables.h"
#include "support/player_fixture.h"

namespace zl::testing {

class PlayerTiming : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        io.Now = [this] { return now; };
        io.SendAt = [this](uint32_t m, double due, uint64_t) {
            log.push_back("at " + std::to_string(std::lround(due * 1000)) + " " + Hex(m));
        };
        // Nested handlers run as the wait begins; time passes unless they
        // ended it.
        io.StepWait = [this](float seconds, const std::function<bool()>& interrupted) {
            waits.push_back(seconds);
            if (interrupted()) return;
            pump();
            if (interrupted()) return;
            now += seconds + stall;
            stall = 0;
        };
    }

    // The due time (ms) the log gave a message starting with `prefix`, or -1.
    long stampOf(const std::string& prefix, int nth = 0) const {
        for (const std::string& e : log) {
            if (e.rfind("at ", 0) != 0) continue;
            const auto blank = e.find(' ', 3);
            if (e.compare(blank + 1, prefix.size(), prefix) == 0 && nth-- == 0) return std::stol(e.substr(3, blank - 3));
        }
        return -1;
    }
    std::vector<long> roundedWaitsMs() const {
        std::vector<long> out;
        for (float w : waits) out.push_back(std::lround(w * 1000));
        return out;
    }

    // The output as it sounds: a timed message once it is due (those due
    // together in the order they were handed over), a message sent at once
    // after what was due before it; a reset sends what was due by then and
    // drops the rest; a withdrawal takes back what is not due yet.
    void modelTheOutput() {
        io.SendAt = [this](uint32_t m, double due, uint64_t tag) { queued.push_back({due, Hex(m), tag}); };
        io.Withdraw = [this](uint64_t first, uint64_t last) {
            hearUpTo(now);
            player::Unsent out;
            std::erase_if(queued, [&](const Queued& q) {
                if (q.tag < first || q.tag > last) return false;
                out.takenBack.push_back(q.tag);
                return true;
            });
            std::erase_if(dropped, [&](uint64_t tag) {
                if (tag < first || tag > last) return false;
                out.dropped.push_back(tag);
                return true;
            });
            return out;
        };
        // A note-off sent at once drops the queued note-ons of its key.
        io.notes.Send = [this](uint32_t m) {
            hearUpTo(now);
            hear(Hex(m), now);
            if (heard.back()[0] != '8') return;
            std::erase_if(queued, [&](const Queued& q) {
                const bool drop = q.message[0] == '9' && q.message.substr(1, 4) == heard.back().substr(1, 4) &&
                                  q.message.substr(6) != "00";
                if (drop) dropped.push_back(q.tag);
                return drop;
            });
        };
        io.ResetOutput = [this] {
            hearUpTo(now);
            queued.clear();
            hear("reset", now);
        };
    }
    void hearUpTo(double time) {
        std::stable_sort(queued.begin(), queued.end(), [](const Queued& a, const Queued& b) { return a.due < b.due; });
        auto it = queued.begin();
        for (; it != queued.end() && it->due <= time; ++it) hear(it->message, it->due);
        queued.erase(queued.begin(), it);
    }
    void hear(const std::string& message, double at) {
        heard.push_back(message);
        heardAt.push_back(at);
    }
    std::vector<std::string> heardNoteOns() const {
        std::vector<std::string> out;
        for (const std::string& m : heard)
            if (m[0] == '9' && m.substr(6) != "00") out.push_back(m);
        return out;
    }
    // The first note-on heard while the same channel and key still sounded
    // from an earlier one (nothing ended it), or "".
    std::string restartedWhileSounding() const {
        std::set<std::string> sounding;
        for (const std::string& m : heard) {
            if (m == "reset") sounding.clear();
            if (m == "reset" || (m[0] != '8' && m[0] != '9')) continue;
            const std::string note = m.substr(1, 4);
            if (m[0] == '9' && m.substr(6) != "00") {
                if (!sounding.insert(note).second) return m;
            } else {
                sounding.erase(note);
            }
        }
        return "";
    }
    // Track 0's note (columns 0-1) carries a Major chord along its length,
    // strummed: its tones sound 45, 80 and 115 ms after the root.
    void strummedChordOnTrack0() { strummedChord(0, {0, 1}); }
    // The Major chord mark on `track` in `columns`, the track's Strum ticked.
    void strummedChord(int track, std::initializer_list<int> columns) {
        for (int c : columns) model.ChordArray.set(track + 1, c, 1);
        io.notes.StrumTicked = [track](int t) { return t == track; };
        run.ChordIntervals.set(0, 4);
        run.ChordIntervals.set(1, 7);
        run.ChordIntervals.set(2, 12);
    }
    // A play from the start paused in its `wait`-th step wait, the output's
    // clock then at `at` seconds; the pause is left standing.
    void playAndPauseIn(size_t wait, double at) {
        heard.clear();
        queued.clear();
        waits.clear();
        now = 0;
        bool paused = false;
        onPump = [&] {
            if (paused || waits.size() != wait) return;
            paused = true;
            now = at;
            run.PauseRequested = -1;
        };
        player::PlayAndStop(env(), 0);
        onPump = nullptr;
    }
    // Play Selection of first..end pressed, as the Editing toolbar does it.
    void playSelection(int16_t first, int16_t end) {
        run.ScorePlaying = -1;
        main.InsertPosition = first;
        main.SelectionViewColumn = 0;
        main.PlaySelectionEnd = end;
        player::PlaySelection(env());
        run.ScorePlaying = 0;
    }
    // The Play after a pause, heard to its end.
    void playOnToTheEnd() {
        player::PlayAndStop(env(), 0);
        hearUpTo(1e9);
    }

    double now = 10.0;   // the output's clock, in seconds
    double stall = 0;    // extra time the next wait takes (a busy machine)
    struct Queued {
        double due;
        std::string message;
        uint64_t tag = 0;
    };
    std::vector<Queued> queued;
    std::vector<uint64_t> dropped;  // tags of note-ons dropped unsent
    std::vector<std::string> heard;
    std::vector<double> heardAt;  // when each was heard
};

// Changes during a play of a score written as music is: notes of several
// lengths, rests, chords held over several columns, a drum every bar, page
// turns every seven columns. Whatever changes, and whenever, no key is struck
// again while it sounds, every note the play started has ended before the
// play's last reset, a hidden track sounds nothing from the change on, and
// every message due after the change is the changed score's.
class PlayerChanges : public PlayerTiming {
protected:
    void SetUp() override {
        PlayerTiming::SetUp();
        model = ScoreModel{};
        AllocateScore(model);
        model.Tempo = 100;  // 138 ms a step: column c is due at (c + 1) * 138 ms
        main.VisibleColumns = 6;
        main.LastVisibleColumn = 6;
        // As the main window does: a played chord mark sets its intervals.
        io.notes.SelectChord = [this](int16_t type) {
            if (const auto o = ChordTypeOffsets(type)) run.ChordIntervals = {(*o)[0], (*o)[1], (*o)[2]};
        };
        modelTheOutput();
        // Track 0: keys 60 (columns 0-1), 64 (3-5), 67 (6), 62 (8-11),
        // 60 (12-13), 64 (16-19), rests between.
        note(0, 0, 2, 60);
        note(0, 3, 3, 64);
        note(0, 6, 1, 67);
        note(0, 8, 4, 62);
        note(0, 12, 2, 60);
        note(0, 16, 4, 64);
        // Track 1: major chords on 48 (columns 0-3), 52 (6-11), 55 (14-19),
        // marked in every column, as the Setup toolbar's Chord box marks them.
        chord(1, 0, 4, 48, 1);
        chord(1, 6, 6, 52, 1);
        chord(1, 14, 6, 55, 1);
        // Track 2: keys 72 (columns 2-9), 74 (11-15), 72 (16-19).
        note(2, 2, 8, 72);
        note(2, 11, 5, 74);
        note(2, 16, 4, 72);
        // Track 8: a snare (key 38) two columns long every fourth column.
        for (int c = 0; c < 20; c += 4) {
            note(8, c, 2, 117);
            model.InstrumentArray.set(8, c, 131);
        }
    }
    void note(int track, int first, int length, int key) {
        for (int c = first; c < first + length; ++c)
            model.NoteArray.set(track, c, c == first ? RowOfKey(key) : HeldValue(RowOfKey(key)));
    }
    void chord(int track, int first, int length, int key, int type) {
        note(track, first, length, key);
        markChords(track, type);
    }
    // What the Chord box does to a track: every column gets the mark.
    void markChords(int track, int type) {
        for (int c = 0; c < 20; ++c)
            model.ChordArray.set(track + 1, c, IsNoteCell(model.NoteArray.get(track, c)) ? type : 0);
    }

    // Plays the whole score, `change` made in the `wait`-th step wait;
    // `everyPump` (when given) runs in every pump after it.
    void playChangingIn(size_t wait, const std::function<void()>& change,
                        const std::function<void()>& everyPump = nullptr) {
        heard.clear();
        heardAt.clear();
        queued.clear();
        waits.clear();
        now = 0;
        changedAt = -1;
        onPump = [&] {
            if (changedAt < 0 && waits.size() == wait) {
                hearUpTo(now);
                atChange = heard.size();
                changedAt = now;
                change();
            }
            if (everyPump) everyPump();
        };
        if (playToChange) playToChange();
        else player::PlayAndStop(env(), 0);
        onPump = nullptr;
        hearUpTo(1e9);
    }

    static bool isNoteOn(const std::string& m) { return m[0] == '9' && m.substr(6) != "00"; }
    static bool isNoteOff(const std::string& m) { return m[0] == '8' || (m[0] == '9' && m.substr(6) == "00"); }
    // The notes (channel and key) sounding when the first reset comes.
    std::set<std::string> soundingAtTheReset() const {
        std::set<std::string> sounding;
        for (const std::string& m : heard) {
            if (m == "reset") break;
            if (isNoteOn(m)) sounding.insert(m.substr(1, 4));
            else if (isNoteOff(m)) sounding.erase(m.substr(1, 4));
        }
        return sounding;
    }
    // The notes sounding once everything due by `time` was heard.
    std::set<std::string> soundingAt(double time) const {
        std::set<std::string> sounding;
        for (size_t i = 0; i < heard.size() && heardAt[i] <= time; ++i) {
            if (isNoteOn(heard[i])) sounding.insert(heard[i].substr(1, 4));
            else if (isNoteOff(heard[i])) sounding.erase(heard[i].substr(1, 4));
        }
        return sounding;
    }
    // The notes of `channel` (a hex digit) still sounding once the change
    // and the messages sent at once with it were heard.
    std::set<std::string> soundingAfterTheChange(char channel) const {
        std::set<std::string> sounding;
        for (size_t i = 0; i < heard.size() && (i < atChange || heardAt[i] <= changedAt); ++i) {
            const std::string& m = heard[i];
            if (m == "reset" || m[1] != channel) continue;
            if (isNoteOn(m)) sounding.insert(m.substr(3, 2));
            else if (isNoteOff(m)) sounding.erase(m.substr(3, 2));
        }
        return sounding;
    }
    // The messages heard after the change was made.
    std::vector<std::string> heardAfterTheChange() const {
        return {heard.begin() + static_cast<std::ptrdiff_t>(atChange), heard.end()};
    }

    // The play playChangingIn starts (the whole score when not set).
    std::function<void()> playToChange;
    size_t atChange = 0;
    double changedAt = -1;
};

}  // namespace zl::testing
