// What the player shows: the marker that follows the play column, the grid
// put back behind it, the page turn, and the view at the end of the longest
// song.
#include <algorithm>

#include "support/player_fixture.h"

namespace zl {
namespace {

using Strings = std::vector<std::string>;

class PlayerView : public testing::PlayerFixture {
protected:
    Strings viewLog() const {
        Strings out;
        for (const std::string& e : log)
            if (e.rfind("marker", 0) == 0 || e.rfind("restore", 0) == 0 || e.rfind("draw", 0) == 0 ||
                e.rfind("scroll", 0) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(PlayerView, TheMarkerMovesColumnByColumnOverTheGridPutBackBehindIt) {
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(viewLog(), (Strings{"scroll 20", "draw notes", "draw beats", "marker 0", "restore 0", "marker 1", "restore 1",
                                  "marker 2", "restore 2", "marker 3", "restore 3", "marker 4", "draw notes"}));
}

TEST_F(PlayerView, AGridRedrawnDuringThePlayIsNotPatchedWithAnOldStrip) {
    atColumn(2, [this] { main.ViewChanged = -1; });  // the user scrolled
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(count("restore 1"), 0);
    EXPECT_EQ(count("marker 2"), 1);
}

TEST_F(PlayerView, WithoutThePlayPositionNothingIsDrawnDuringThePlay) {
    run.ShowPlayPosition = 0;
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(viewLog(), (Strings{"scroll 20", "draw notes", "draw beats", "draw notes"}));
}

TEST_F(PlayerView, APageTurnMovesTheViewToThePlayColumnAndRedrawsBothGrids) {
    main.VisibleColumns = 3;
    main.HalfVisibleColumns = 2;
    main.LastVisibleColumn = 3;
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(viewLog(), (Strings{"scroll 2", "draw notes", "draw beats", "marker 0", "restore 0", "marker 1", "restore 1",
                                  "marker 2", "restore 2", "marker 3",
                                  // column 4 lies past the page: the redraw
                                  // replaces the last strip
                                  "scroll 6", "draw notes", "draw beats", "marker 0", "draw notes"}));
    EXPECT_EQ(main.FirstVisibleColumn, 4);
    EXPECT_EQ(main.LastVisibleColumn, 7);
    EXPECT_EQ(main.SuppressScrollRedraw, 0);  // set only while the player moved the bar
}

// The page turn's redraw is held off the screen while the step works and is
// shown once the step's pumps have run, before the next wait; steps without
// a page turn hold nothing.
TEST_F(PlayerView, APageTurnShowsItsRedrawOnlyAfterTheStepsPumps) {
    main.VisibleColumns = 3;
    main.HalfVisibleColumns = 2;
    main.LastVisibleColumn = 3;
    io.HoldDisplay = [this] { log.push_back("hold"); };
    io.ReleaseDisplay = [this] { log.push_back("release"); };
    onPump = [this] { log.push_back("pump"); };
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(count("hold"), 1);
    const auto hold = std::find(log.begin(), log.end(), "hold");
    ASSERT_NE(hold, log.end());
    const auto release = std::find(hold, log.end(), "release");
    ASSERT_NE(release, log.end());
    Strings turn;
    for (auto it = hold; it != release + 1; ++it)
        if (!IsShortMessage(*it)) turn.push_back(*it);
    EXPECT_EQ(turn, (Strings{"hold", "scroll 6", "draw notes", "draw beats", "marker 0", "pump", "pump", "release"}));
}

// At the end of a 32,766-column song the first visible column plus the
// columns shown passes 32,767, and the column after the last note is 32,767
// itself: neither may wrap to a negative column.
TEST_F(PlayerView, TheEndOfTheLongestSongNeverWrapsToANegativeColumn) {
    // Only the note grid needs the song's full length here; the other
    // grids read as empty past their end.
    model.SongLength = kMaxSongLength;
    model.NoteArray.resize(kMaxSongLength + 1);
    model.NoteArray.set(0, kMaxSongLength, 67);  // a note in the last column
    struct Case {
        const char* name;
        int16_t firstVisible, resumeAt, expectedFirst;
    };
    const Case cases[] = {
        {"the start moves the view to the play position", 0, 32765, 32765},
        {"a page turn near the end", 32700, 32730, 32740},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        waits.clear();
        main.FirstVisibleColumn = c.firstVisible;
        main.LastVisibleColumn = static_cast<int16_t>(c.firstVisible + 39);
        main.InsertPosition = c.resumeAt;
        run.PauseRequested = -1;  // resume there
        player::PlayAndStop(env(), 0);
        EXPECT_EQ(main.FirstVisibleColumn, c.expectedFirst);
        EXPECT_EQ(main.LastVisibleColumn, kMaxSongLength - 1);
        EXPECT_EQ(model.UsedColumns, 32767);
        // Up to column 32,767 (the note-off), then the finishing wait.
        EXPECT_EQ(waits.size(), static_cast<size_t>(32767 - c.resumeAt + 2));
        EXPECT_EQ(count("90 3C 7F"), 1);
        EXPECT_EQ(count("80 3C 00"), 1);
        EXPECT_EQ(run.ScorePlaying, 0);
    }
}

TEST_F(PlayerView, ASelectionAtTheEndOfTheLongestSongKeepsAFullPage) {
    model.SongLength = kMaxSongLength;
    main.InsertPosition = 32760;
    main.SelectionViewColumn = 0;
    main.PlaySelectionEnd = 32762;
    run.ScorePlaying = -1;
    player::PlaySelection(env());
    EXPECT_EQ(main.FirstVisibleColumn, kMaxSongLength - 1 - 39);
    EXPECT_EQ(main.LastVisibleColumn, kMaxSongLength - 1);
    EXPECT_EQ(waits.size(), 4u);  // columns 32,760 to 32,762 and the finishing wait
}

}  // namespace
}  // namespace zl
