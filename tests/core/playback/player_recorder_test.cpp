// The player and the Recording toolbar: the progress it feeds while the
// toolbar is open, and the recording of the score it stops at the end.
#include "support/player_fixture.h"

namespace zl {
namespace {

class PlayerRecorder : public testing::PlayerFixture {};

TEST_F(PlayerRecorder, TheProgressFollowsThePlayAndIsClearedAtTheEnd) {
    recorderOpen = true;
    player::PlayAndStop(env(), 0);
    // Four used columns: a quarter a step; the step after the last note
    // passes the end.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0, 1.25}));
    EXPECT_EQ(count("clear progress"), 1);
    EXPECT_EQ(main.StepsPlayed, 0);

    // A selection play counts its own steps against the range end.
    progress.clear();
    main.PlaySelectionEnd = 2;
    run.ScorePlaying = -1;
    player::PlaySelection(env());
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0, 1.5}));
}

TEST_F(PlayerRecorder, NothingIsShownWhenTheToolbarIsClosedOrTheSongEmpty) {
    player::PlayAndStop(env(), 0);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(count("clear progress"), 0);

    recorderOpen = true;
    model.NoteArray.fillRow(0, -1);
    model.NoteArray.fillRow(1, -1);
    player::PlayAndStop(env(), 0);
    EXPECT_TRUE(progress.empty());  // nothing to divide by
}

TEST_F(PlayerRecorder, ARecordingOfTheScoreStopsWhenThePlayEndsButNotOnAPause) {
    run.RecordingActive = -1;
    atColumn(2, [this] { run.PauseRequested = -1; });
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.RecordingActive, -1);
    EXPECT_EQ(count("stop recording"), 0);

    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.RecordingActive, 0);
    EXPECT_EQ(count("stop recording"), 1);
    EXPECT_TRUE(inOrder({"reset", "draw notes", "stop recording", "enable"})) << joined();
}

}  // namespace
}  // namespace zl
