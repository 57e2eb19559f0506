// The edges of a play: the seam of a looped play (the next round's columns
// go to the output as far ahead as any others, and a change in a round's
// last step reaches them), a modal window opened during a play (what the
// play started ends while it is open, and the play goes on after it), and
// an edit that reaches the score without any input (a timer, a queued call,
// a file load), heard as promptly as a click.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/player_timing_fixture.h"

namespace zl {
namespace {

using testing::PlayerChanges;

// A note-on as heard, with its time rounded to the millisecond.
using TimedNoteOn = std::pair<std::string, long>;

class PlayerEdges : public PlayerChanges {
protected:
    void SetUp() override {
        PlayerChanges::SetUp();
        io.ModalWindowOpen = [this] { return modalOpen; };
    }
    void loopSelection(int16_t first, int16_t end) {
        run.LoopPlayback = -1;
        playToChange = [this, first, end] { playSelection(first, end); };
    }
    void loopWholeScore() {
        run.LoopPlayback = -1;
        playToChange = nullptr;
    }
    // Every note-on heard by `until` seconds, with when.
    std::vector<TimedNoteOn> noteOnsUntil(double until) const {
        std::vector<TimedNoteOn> out;
        for (size_t i = 0; i < heard.size(); ++i)
            if (isNoteOn(heard[i]) && heardAt[i] <= until) out.push_back({heard[i], std::lround(heardAt[i] * 1000)});
        return out;
    }
    // Plays (as set up), `change` in wait `wait`, and stops once the
    // output's clock has passed `stopAt`.
    void playAndStopAt(size_t wait, double stopAt, const std::function<void()>& change) {
        playChangingIn(wait, change, [this, stopAt] {
            if (now > stopAt) run.ScorePlaying = 0;
        });
    }
    void clearScore() {
        for (int t = 0; t < kTrackCount; ++t) model.NoteArray.fillRow(t, -1);
        player::PlayCleared();
    }

    bool modalOpen = false;
};

// The user-interface thread held up 0.4 s around a loop's seam (in the wait
// for the round's last column, or for the next round's first) makes no note
// of the next round late: every note-on sounds when it does without the
// stall.
TEST_F(PlayerEdges, AStallAtALoopsSeamDelaysNoNote) {
    struct Case {
        const char* name;
        bool selection;
        size_t wait;  // the wait that stalls
    };
    // The whole score: columns 0-20, the wait for column c is the (c + 1)-th.
    // The selection 3..12: the wait for column c is the (c - 2)-th.
    const Case cases[] = {
        {"the whole score, before its last column", false, 21},
        {"the whole score, before the next round's first column", false, 22},
        {"a selection, before its last column", true, 10},
        {"a selection, before the next round's first column", true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setUp = [&] {
            SetUp();
            if (c.selection) loopSelection(3, 12);
            else loopWholeScore();
        };
        const double stopAt = 6.0;
        setUp();
        playAndStopAt(c.wait, stopAt, [] {});
        const std::vector<TimedNoteOn> smooth = noteOnsUntil(stopAt - 0.6);
        ASSERT_GT(smooth.size(), 20u);

        setUp();
        playAndStopAt(c.wait, stopAt, [this] { stall = 0.4; });
        EXPECT_EQ(noteOnsUntil(stopAt - 0.6), smooth);
        EXPECT_EQ(restartedWhileSounding(), "");
    }
}

// A step longer than the hand-over's lead (a slow tempo): the next round is
// not handed over before the loop gets to the seam, and what the round left
// sounding still ends there: the selection 5..8 ends on key 62 and starts
// inside key 64's length, which it does not strike, so nothing of track 0
// sounds in the next round's first column.
TEST_F(PlayerEdges, ARoundNotHandedOverAheadStillEndsWhatSounds) {
    model.Tempo = 10;  // 1.2 s a step for a selection: a round of 4.8 s
    loopSelection(5, 8);
    playAndStopAt(100, 16.0, [] {});
    EXPECT_EQ(restartedWhileSounding(), "");
    for (int round = 1; round <= 2; ++round) {
        const double firstColumn = 1.2 + 4.8 * round;  // its column 5
        for (const std::string& k : soundingAt(firstColumn + 0.3))
            EXPECT_NE(k[0], '0') << "round " << round << ": track 0's key " << k << " sounds";
    }
}

// A change made in a looped round's last step, after that step handed its
// column over and before the column sounds, reaches that column and the
// next round: a hidden track sounds nothing more, a cleared score nothing
// at all, and a chord whose Chord box was unticked strikes no chord tone.
TEST_F(PlayerEdges, AChangeInARoundsLastStepReachesItsLastColumnAndTheNextRound) {
    const std::vector<std::string> chordTones = {"91 38", "91 3B", "91 3C", "91 3E", "91 40", "91 43"};
    struct Case {
        const char* name;
        bool selection;  // 3..6, ending on the onsets of tracks 0 and 1
        std::function<void()> change;
        std::string silentChannels;
        std::vector<std::string> neverAfter;
    };
    const auto hide = [this](int track) { return [this, track] { hidden.insert(track); }; };
    const auto clear = [this] { clearScore(); };
    const auto untick = [this] { markChords(1, 0); };
    const Case cases[] = {
        {"the whole score, track 2 hidden", false, hide(2), "2", {}},
        {"the whole score cleared", false, clear, "0129", {}},
        {"the whole score, track 1's Chord box unticked", false, untick, "", chordTones},
        {"a selection, track 0 hidden", true, hide(0), "0", {}},
        {"a selection cleared", true, clear, "0129", {}},
        {"a selection, track 1's Chord box unticked", true, untick, "", chordTones},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        hidden.clear();
        if (c.selection) loopSelection(3, 6);
        else loopWholeScore();
        // The wait after the round's last step: column 20's for the whole
        // score, column 6's for the selection.
        playAndStopAt(c.selection ? 5 : 22, 6.0, [&] { c.change(); });
        ASSERT_GE(changedAt, 0);
        EXPECT_EQ(restartedWhileSounding(), "");
        const std::vector<std::string> after = heardAfterTheChange();
        for (const char channel : c.silentChannels) {
            EXPECT_EQ(soundingAfterTheChange(channel), std::set<std::string>{}) << "channel " << channel;
            for (const std::string& m : after) EXPECT_FALSE(isNoteOn(m) && m[1] == channel) << m;
        }
        for (const std::string& tone : c.neverAfter)
            for (const std::string& m : after) EXPECT_FALSE(isNoteOn(m) && m.rfind(tone, 0) == 0) << m;
    }
}

// A modal window opened during a play (the instrument chooser, a file
// dialog, a message), whether its own loop runs inside the play's wait or
// the wait finds it open: the play holds while it is open, nothing it
// started sounds then, and when it closes the play goes on from its next
// column; a note held across the dialog waits for its next onset.
TEST_F(PlayerEdges, AModalWindowDuringAPlayLeavesNothingSoundingAndThePlayGoesOnAfterIt) {
    const double openFor = 3.0;
    struct Case {
        const char* name;
        bool ownLoop;
    };
    for (const Case& c : {Case{"the dialog's own loop inside the play's wait", true},
                          Case{"a dialog the play's wait finds open", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::set<std::string> soundingWhileOpen;
        std::vector<std::string> struckWhileOpen;
        double closedAt = -1;
        const auto lookWhileOpen = [&] {
            hearUpTo(now);
            for (const std::string& k : soundingAt(now)) soundingWhileOpen.insert(k);
            for (size_t i = atChange; i < heard.size(); ++i)
                if (isNoteOn(heard[i]) && heardAt[i] > changedAt) struckWhileOpen.push_back(heard[i]);
        };
        bool justOpened = false;
        const auto open = [&] {
            modalOpen = true;
            justOpened = !c.ownLoop;  // the wait looks after this pump
            if (!c.ownLoop) return;
            // The dialog's loop runs its timers a few times, time passes.
            for (int i = 0; i < 3; ++i) {
                player::WatchModalWindows();
                now += openFor / 3;
                lookWhileOpen();
            }
            modalOpen = false;
            closedAt = now;
        };
        // In the wait after column 6's step, before column 6 sounds (key 67,
        // the chord on 52); track 2 holds its key 72 (columns 2-9).
        playChangingIn(8, open, [&] {
            if (!modalOpen || std::exchange(justOpened, false)) return;
            lookWhileOpen();
            if (now >= changedAt + openFor) {
                modalOpen = false;
                closedAt = now;
            }
        });
        ASSERT_GE(closedAt, changedAt + openFor - 1e-9);
        EXPECT_EQ(soundingWhileOpen, std::set<std::string>{});
        EXPECT_EQ(struckWhileOpen, std::vector<std::string>{});
        EXPECT_EQ(restartedWhileSounding(), "");
        EXPECT_EQ(soundingAtTheReset(), std::set<std::string>{});
        // After the dialog the play goes on from column 6, which had not
        // sounded; key 72, held across the dialog, waits for its next onset
        // (74 at column 11).
        std::vector<std::string> after;
        for (size_t i = 0; i < heard.size(); ++i)
            if (heardAt[i] > closedAt && isNoteOn(heard[i])) after.push_back(heard[i].substr(0, 5));
        ASSERT_GE(after.size(), 4u);
        EXPECT_EQ(after[0], "90 43");
        EXPECT_EQ(after[1], "91 34");
        const auto firstOf = [&](char channel) {
            const auto it = std::find_if(after.begin(), after.end(), [&](const std::string& m) { return m[1] == channel; });
            return it == after.end() ? std::string() : *it;
        };
        EXPECT_EQ(firstOf('2'), "92 4A");
        EXPECT_EQ(firstOf('9'), "99 26");
    }
}

// An edit that reaches the score without an input event of its own (a
// slider's timer, a queued call, a file load) is heard at the next column
// not yet sounded, like one made by a click.
TEST_F(PlayerEdges, AnEditWithoutInputIsHeardAtTheNextColumn) {
    struct Case {
        const char* name;
        size_t wait;
        std::function<void()> edit;
        std::vector<std::string> heardAfter, neverAfter;
    };
    const Case cases[] = {
        // Key 67 (column 6) was handed over in wait 6.
        {"track 0's velocity from a timer", 6, [this] { model.VolumeArray.fillRow(0, 50); },
         {"90 43 32"}, {"90 43 7F"}},
        {"a file load's note", 6, [this] { note(0, 6, 1, 69); }, {"90 45"}, {"90 43"}},
        // The chord on 52 (due at 966 ms) had not sounded yet.
        {"track 1's chord type from a queued call", 8, [this] { markChords(1, 2); },
         {"91 37", "91 3A"}, {"91 38"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        playChangingIn(c.wait, c.edit);
        ASSERT_GE(changedAt, 0);
        EXPECT_EQ(restartedWhileSounding(), "");
        const std::vector<std::string> after = heardAfterTheChange();
        const auto heardStarting = [&](const std::string& prefix) {
            return std::any_of(after.begin(), after.end(), [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
        };
        for (const std::string& m : c.heardAfter) EXPECT_TRUE(heardStarting(m)) << m;
        for (const std::string& m : c.neverAfter) EXPECT_FALSE(heardStarting(m)) << m;
    }
}

}  // namespace
}  // namespace zl
