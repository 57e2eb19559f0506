// The song end: a play that ends, a looped play that goes back to column 0
// or starts over in its own loop, and the ways a loop must end (the tempo
// made unusable, the program quitting).
#include <algorithm>
#include <cstdint>
#include <string>

#include "support/player_fixture.h"

namespace zl {
namespace {

class PlayerLoop : public testing::PlayerFixture {};

// However often a looped play starts over, the stack does not grow and the
// finishing steps run once.
TEST_F(PlayerLoop, StartOversNeverNestAndFinishOnce) {
    model.NoteArray.fillRow(0, -1);  // an empty score: every step is a song end
    model.NoteArray.fillRow(1, -1);
    run.LoopPlayback = -1;
    uintptr_t lowest = UINTPTR_MAX, highest = 0;
    int steps = 0;
    io.StepWait = [&](float, const std::function<bool()>&) {
        int marker = 0;
        const auto here = reinterpret_cast<uintptr_t>(&marker);
        lowest = std::min(lowest, here);
        highest = std::max(highest, here);
        if (++steps == 1000) player::PlayAndStop(env(), 1);
    };
    player::PlayAndStop(env(), 0);
    EXPECT_GE(steps, 1000);
    EXPECT_LT(highest - lowest, 4096u) << "the loop nested plays inside plays";
    EXPECT_EQ(count("reset"), 1);
    EXPECT_EQ(run.ScorePlaying, 0);
    // Every start-over redraws from column 0.
    EXPECT_GE(count("scroll 20"), 1000);
}

TEST_F(PlayerLoop, AStartOverRecomputesTheSongAndTheStep) {
    run.LoopPlayback = -1;
    atColumn(3, [this] {
        model.Tempo = 200;              // 0.069 s from the next start-over
        model.NoteArray.set(2, 6, 60);  // and the song is longer
    });
    onPump = [this] {
        if (waits.size() >= 12) run.ScorePlaying = 0;
    };
    player::PlayAndStop(env(), 0);
    // Columns 0 to 4 of the first round at the old step, the rest at the new;
    // the play stopped in the twelfth wait, whose column is then due at once,
    // so the finishing wait is over.
    std::vector<float> expected(5, 0.138f);
    expected.resize(waits.size() - 1, 0.069f);
    expected.push_back(0.0f);
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(model.UsedColumns, 7);
}

TEST_F(PlayerLoop, WithoutTheMarkerALoopGoesBackToColumnZeroKeepingItsStep) {
    run.LoopPlayback = -1;
    run.ShowPlayPosition = 0;
    atColumn(3, [this] { model.Tempo = 200; });  // only the next play uses it
    onPump = [this] {
        if (waits.size() >= 12) run.ScorePlaying = 0;
    };
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(count("90 3C 7F"), 3);  // columns 0, 5 and 10 of the play
    std::vector<float> expected(12, 0.138f);
    expected.push_back(0.0f);  // stopped in the twelfth wait: see above
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(count("scroll 20"), 1);  // no start-over: the view was set once
    EXPECT_EQ(count("reset"), 2);      // at the stop, and in the finishing steps
}

// The start-over runs before the song end's pumps: a Pause that arrives in
// them pauses the new round at its first column, and the next play resumes
// there.
TEST_F(PlayerLoop, APauseRightAfterAStartOverIsKeptAndPausesAtColumnZero) {
    run.LoopPlayback = -1;
    main.InsertPosition = 3;  // the play position, inside the view
    bool paused = false;
    onPump = [&] {
        // The first pump after column 4, the song's last, was played.
        if (!paused && count("81 48 00") == 1) {
            paused = true;
            run.PauseRequested = -1;
        }
        if (waits.size() > 20) run.ScorePlaying = 0;  // a lost pause would loop on
    };
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.PauseRequested, -1);
    EXPECT_EQ(main.InsertPosition, 0);
    EXPECT_EQ(waits.size(), 6u);  // columns 0 to 4, then the paused step's wait
    EXPECT_EQ(count("reset"), 1);

    log.clear();
    run.LoopPlayback = 0;
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(count("90 3C 7F"), 1);  // resumed at column 0
}

TEST_F(PlayerLoop, ALoopedSelectionStartsOverAtThePlayPosition) {
    run.LoopPlayback = -1;
    main.InsertPosition = 3;
    main.SelectionViewColumn = 0;
    main.PlaySelectionEnd = 4;
    run.ScorePlaying = -1;
    onPump = [this] {
        if (waits.size() >= 7) run.ScorePlaying = 0;
    };
    player::PlaySelection(env());
    // Columns 3, 4, 3, 4, 3, 4 (the stop in the seventh wait keeps its column
    // from sounding): the note of column 3 in every round.
    EXPECT_EQ(count("91 48 64"), 3);
    EXPECT_EQ(count("90 3C 7F"), 0);
    EXPECT_EQ(count("81 48 00"), 3);  // the three rounds' ends
    EXPECT_EQ(main.SelectionPlay, 0);
    EXPECT_EQ(main.RunningPlay, PlayKind::None);
}

// Without the output's clock nothing is handed over ahead: the note a round
// leaves sounding still ends at the seam, before the next round's first
// column (here a held cell of track 1, which the play does not strike).
TEST_F(PlayerLoop, ALoopedSelectionEndsWhatSoundsAtEverySeam) {
    model.NoteArray.set(1, 0, 60);    // track 1: a note in columns 0-1,
    model.NoteArray.set(1, 1, 1060);  // then key 72 in column 3
    run.LoopPlayback = -1;
    main.InsertPosition = 1;
    main.SelectionViewColumn = 0;
    main.PlaySelectionEnd = 3;
    run.ScorePlaying = -1;
    onPump = [this] {
        if (waits.size() >= 10) run.ScorePlaying = 0;
    };
    player::PlaySelection(env());
    // After each round's key 72 its note-off comes before the next round's
    // first column shows its marker.
    int rounds = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] != "91 48 64") continue;
        const auto next = std::find(log.begin() + static_cast<std::ptrdiff_t>(i), log.end(), "marker 1");
        if (next == log.end()) break;
        ++rounds;
        EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(i), next, "81 48 00"), next) << joined();
    }
    EXPECT_GE(rounds, 2);
}

TEST_F(PlayerLoop, AStartOverWithTempoZeroEndsThePlayOnce) {
    run.LoopPlayback = -1;
    atColumn(2, [this] { model.Tempo = 0; });
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.ScorePlaying, 0);
    EXPECT_EQ(count("reset"), 1);
    EXPECT_EQ(count("enable"), 2);  // the finishing steps, then the transport
}

TEST_F(PlayerLoop, EveryLoopEndsWhenTheProgramQuits) {
    run.LoopPlayback = -1;
    io.StepWait = [this](float s, const std::function<bool()>&) {
        waits.push_back(s);
        if (waits.size() == 4) quitting = true;  // the program ends waiting for column 3
    };
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(waits.size(), 5u);  // column 3 is not played, only the finishing
    EXPECT_EQ(count("91 48 64"), 0);

    // The selection play too.
    waits.clear();
    quitting = false;
    main.SelectionViewColumn = 0;
    main.PlaySelectionEnd = 4;
    run.ScorePlaying = -1;
    player::PlaySelection(env());
    EXPECT_EQ(waits.size(), 5u);
    EXPECT_EQ(count("91 48 64"), 0);
}

// The program's end during a play finishes it at once, while the output is
// still open; the loop, unwinding afterwards, adds nothing.
TEST_F(PlayerLoop, TheProgramsEndFinishesThePlayOnce) {
    struct Case {
        const char* name;
        bool selection;
        std::vector<std::string> finishing;
    };
    const Case cases[] = {
        // The note struck no chord tone (its column has no chord mark), so
        // only its own key ends, whatever the ticked Chord box says.
        {"whole score", false, {"80 3C 00", "reset", "draw notes", "stop recording", "enable"}},
        {"selection", true, {"80 3C 00", "draw notes", "enable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        waits.clear();
        run.RecordingActive = -1;
        io.notes.ChordTicked = [](int) { return true; };
        atColumn(1, [this] {
            const long pumpsBefore = pumps;
            player::FinishForProgramEnd(env());
            EXPECT_EQ(pumps, pumpsBefore) << "something ran in between";
            quitting = true;
            log.push_back("output closed");
            player::FinishForProgramEnd(env());  // a second call finds nothing to do
        });
        if (c.selection) {
            main.SelectionViewColumn = 0;
            main.PlaySelectionEnd = 4;
            run.ScorePlaying = -1;
            player::PlaySelection(env());
        } else {
            player::PlayAndStop(env(), 0);
        }
        std::vector<std::string> fromFinish(std::find(log.begin(), log.end(), "80 3C 00"), log.end());
        std::vector<std::string> expected = c.finishing;
        expected.push_back("output closed");
        if (!c.selection) expected.push_back("enable");  // the transport's own
        EXPECT_EQ(fromFinish, expected) << joined();
        EXPECT_EQ(waits.size(), 1u);  // column 0's only: no last wait
        EXPECT_EQ(run.ScorePlaying, 0);
        EXPECT_EQ(main.RunningPlay, PlayKind::None);
        quitting = false;
    }
}

}  // namespace
}  // namespace zl
