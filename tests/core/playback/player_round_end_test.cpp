// A play that ends or pauses at a round's edge: Loop unticked in a looped
// selection's last half second ends the play at the round's end with its
// notes as long as the score makes them, and a Pause at any moment around a
// seam, with a change before or after it in the same wake, keeps a column of
// the score to resume at.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/player_timing_fixture.h"

namespace zl {
namespace {

using testing::PlayerChanges;

// The score of PlayerChanges with a one-column note on track 3 (key 76) in
// column 13, and input that comes in the middle of a wait: in the
// `inputWait`-th step wait the clock moves on to `inputAt` and the input's
// handlers run. An `inputAt` past the wait's end is a user-interface thread
// held up until then: the loop is still in that wait when the input comes.
class PlayerRoundEdges : public PlayerChanges {
protected:
    void SetUp() override {
        // Each case starts afresh: no pause to resume, no track hidden.
        run = RunState{};
        main = MainWindowFields{};
        hidden.clear();
        PlayerChanges::SetUp();
        note(3, 13, 1, 76);
        run.LoopPlayback = -1;
        io.StepWait = [this](float seconds, const std::function<bool()>& interrupted) {
            waits.push_back(seconds);
            const double end = now + seconds;
            if (interrupted()) return;
            if (input && waits.size() == inputWait) {
                now = std::max(now, inputAt);
                hearUpTo(now);
                std::exchange(input, nullptr)();
            }
            pump();
            if (interrupted()) return;
            now = std::max(now, end);
        };
    }

    // Plays from the start (the selection first..end when `end` is set),
    // `handlers` run in the middle of wait `wait` at `at` seconds and
    // `everyPump` in every pump; the play is stopped once the clock passes
    // `stopAt` (when it still runs).
    void playWithInputIn(size_t wait, double at, std::function<void()> handlers, int16_t first = 0, int16_t end = 0,
                         const std::function<void()>& everyPump = nullptr, double stopAt = 6.0) {
        heard.clear();
        heardAt.clear();
        queued.clear();
        waits.clear();
        now = 0;
        inputWait = wait;
        inputAt = at;
        input = std::move(handlers);
        onPump = [this, stopAt, &everyPump] {
            if (everyPump) everyPump();
            if (now > stopAt) run.ScorePlaying = 0;
        };
        if (end > 0) playSelection(first, end);
        else player::PlayAndStop(env(), 0);
        onPump = nullptr;
        hearUpTo(1e9);
    }

    // A note as heard: its key, when it started (ms after `from`) and how
    // long it sounded (ms, until its key's next note-off or a reset; -1 when
    // nothing ended it).
    struct HeardNote {
        std::string key;
        long start;
        long length;
        bool operator==(const HeardNote&) const = default;
    };
    std::vector<HeardNote> notesStartedIn(double from, double to) const {
        std::vector<HeardNote> out;
        const auto ms = [](double s) { return std::lround(s * 1000); };
        for (size_t i = 0; i < heard.size(); ++i) {
            if (!isNoteOn(heard[i]) || heardAt[i] < from - 1e-6 || heardAt[i] >= to - 1e-6) continue;
            long length = -1;
            for (size_t j = i + 1; j < heard.size() && length < 0; ++j)
                if (heard[j] == "reset" || (isNoteOff(heard[j]) && heard[j].substr(1, 4) == heard[i].substr(1, 4)))
                    length = ms(heardAt[j] - heardAt[i]);
            out.push_back({heard[i].substr(0, 5), ms(heardAt[i] - from), length});
        }
        return out;
    }

    size_t inputWait = 0;
    double inputAt = 0;
    std::function<void()> input;
};

// The selection 8..13 at 120 ms a step: track 0's key 62 (columns 8-11) and
// 60 (12-13), track 2's 74 (from 11 on), the snare at 8 and 12 (two columns
// each) and track 3's one-column 76 at 13. Round r's column c is due at
// 0.12 + 0.72 r + 0.12 (c - 8) s; the third round ends at 2.28 s, and the
// step of its last column runs at 2.11 s (wait 18 ends then). Loop unticked
// in its last half second ends the play at the round's end with every note
// as long as in a looped round: the notes struck at column 12 last their two
// columns, 76 sounds its column, and nothing is left sounding; also when a
// change reported in the play's last step (one that alters nothing the play
// sounds) takes back what had not sounded.
TEST_F(PlayerRoundEdges, LoopUntickedInALoopedSelectionsLastHalfSecondLeavesTheLastNotesWhole) {
    struct Case {
        const char* name;
        size_t wait;
        double at;
        bool changeInTheLastStep;
    };
    const Case cases[] = {
        {"0.45 s before the round's end", 16, 1.83, false},
        {"0.3 s before the round's end", 17, 1.98, false},
        {"0.2 s before the round's end", 18, 2.08, false},
        {"0.2 s before the round's end, the thread late", 17, 2.08, false},
        {"0.3 s before the round's end, a change in the last step", 17, 1.98, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        bool changed = false;
        const auto changeAtTheEnd = [&] {
            if (!c.changeInTheLastStep || changed || run.ScorePlaying != 0) return;
            changed = true;
            player::PlayChanged();
        };
        playWithInputIn(c.wait, c.at, [this] { run.LoopPlayback = 0; }, 8, 13, changeAtTheEnd);
        EXPECT_EQ(changed, c.changeInTheLastStep);
        const std::vector<HeardNote> firstRound = notesStartedIn(0.12, 0.84);
        ASSERT_GE(firstRound.size(), 5u);
        EXPECT_EQ(notesStartedIn(1.56, 2.28), firstRound);
        EXPECT_EQ(notesStartedIn(2.28, 1e9), std::vector<HeardNote>{});
        EXPECT_EQ(soundingAt(1e9), std::set<std::string>{});
        EXPECT_EQ(restartedWhileSounding(), "");
    }
}

// The whole score looped, columns 0-20 at 138 ms a step: column 20 of the
// first round is due at 2.898 s, the second round's column 0 (the seam) at
// 3.036 s, its column 1 at 3.174 s. The thread held until just before the
// seam (the loop still in the wait for column 20, which ended at 2.848 s);
// then, in that one wake, Pause and a track hidden. The Play after it,
// without Loop, resumes at the seam's column: it sounds what a play of the
// whole score sounds.
TEST_F(PlayerRoundEdges, APauseAfterALateSeamThenAChangeResumesAtTheNextColumn) {
    SetUp();
    run.LoopPlayback = 0;
    hidden.insert(1);
    player::PlayAndStop(env(), 0);
    hearUpTo(1e9);
    const std::vector<std::string> wholeScore = heardNoteOns();
    ASSERT_FALSE(wholeScore.empty());

    SetUp();
    playWithInputIn(21, 3.0, [this] {
        run.PauseRequested = -1;
        hidden.insert(1);
        player::PlayChanged();
    });
    ASSERT_EQ(run.PauseRequested, -1);
    EXPECT_EQ(main.InsertPosition, 0);
    run.LoopPlayback = 0;
    heard.clear();
    playOnToTheEnd();
    EXPECT_EQ(heardNoteOns(), wholeScore);
}

// Pause at moments around a seam, the thread on time (the input comes in
// the wait it falls in) or late (the loop still in an earlier wait), with
// no change, a change before it or one after it in the same wake: the play
// resumes at the first column that had not sounded, a column of the score.
// The whole score: the seam (the second round's column 0) at 3.036 s, its
// column 1 at 3.174 s; waits 21 to 24 span 2.710-2.848-2.986-3.124-3.262 s.
// The selection 8..13: the seam at 0.84 s, its column 9 at 0.96 s; waits 6
// to 8 span 0.55-0.67-0.79-0.91 s. Without Loop the whole score ends after
// column 20, and a Pause once that has sounded keeps the column after it,
// where a Play sounds nothing more.
TEST_F(PlayerRoundEdges, APauseAtAnyMomentAroundASeamResumesAtAColumnOfTheScore) {
    struct Case {
        const char* name;
        bool selection;
        bool loop;
        size_t wait;
        double at;
        int16_t resume;
        // When a change before the Pause handed column 2 over at once, late
        // past its time: it sounds then, and the play resumes after it.
        int16_t resumeAfterAChangeBefore = -1;
    };
    const Case cases[] = {
        {"the whole score, before the seam, on time", false, true, 22, 2.95, 0},
        {"the whole score, before the seam, late", false, true, 21, 3.0, 0},
        {"the whole score, before the seam, late from the round's last but one column", false, true, 20, 3.0, 0},
        {"the whole score, at the seam, on time", false, true, 23, 3.04, 1},
        {"the whole score, at the seam, late", false, true, 21, 3.04, 1},
        {"the whole score, after the seam, on time", false, true, 24, 3.2, 2},
        {"the whole score, after the seam, late", false, true, 21, 3.2, 2},
        {"the whole score, after the seam, late past the lead", false, true, 21, 3.6, 2, 3},
        {"a selection, before the seam, on time", true, true, 7, 0.8, 8},
        {"a selection, before the seam, late", true, true, 6, 0.8, 8},
        {"a selection, at the seam, late", true, true, 6, 0.85, 9},
        {"a selection, after the seam, late", true, true, 6, 1.0, 10},
        {"the whole score without Loop, its last column sounded, late", false, false, 21, 3.0, 21},
    };
    struct Change {
        const char* name;
        bool before, after;
    };
    const Change changes[] = {{"no change", false, false}, {"a change before", true, false}, {"a change after", false, true}};
    for (const Case& c : cases) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(c.name) + ", " + change.name);
            SetUp();
            run.LoopPlayback = c.loop ? -1 : 0;
            const auto hide = [this] {
                hidden.insert(2);
                player::PlayChanged();
            };
            playWithInputIn(
                c.wait, c.at,
                [&] {
                    if (change.before) hide();
                    run.PauseRequested = -1;
                    if (change.after) hide();
                },
                c.selection ? 8 : 0, c.selection ? 13 : 0);
            ASSERT_EQ(run.PauseRequested, -1);
            EXPECT_EQ(main.InsertPosition,
                      change.before && c.resumeAfterAChangeBefore >= 0 ? c.resumeAfterAChangeBefore : c.resume);
            EXPECT_GE(main.InsertPosition, 0);
            EXPECT_LT(main.InsertPosition, model.SongLength);
        }
    }
}

}  // namespace
}  // namespace zl
