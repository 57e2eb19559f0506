// What the player shows: the marker that follows the play column, the grid
// put back behind it, the page turn, and the view at the end of the longest
// song.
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
    EXPECT_EQ(viewLog(), (Strings{"scroll 20", "draw notes", "marker 0", "restore 0", "marker 1", "restore 1",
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
    EXPECT_EQ(viewLog(), (Strings{"scroll 20", "draw notes", "draw notes"}));
}

TEST_F(PlayerView, APageTurnMovesTheViewToThePlayColumnAndRedrawsBothGrids) {
    main.VisibleColumns = 3;
    main.HalfVisibleColumns = 2;
    main.LastVisibleColumn = 3;
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(viewLog(), (Strings{"scroll 2", "draw notes", "marker 0", "restore 0", "marker 1", "restore 1",
                                  "marker 2", "restore 2", "marker 3",
                                  // column 4 lies past the page: the redraw
                                  // replaces the last strip
                                  "scroll 6", "draw notes", "draw beats", "marker 0", "draw notes"}));
    EXPECT_EQ(main.FirstVisibleColumn, 4);
    EXPECT_EQ(main.LastVisibleColumn, 7);
    EXPECT_EQ(main.SuppressScrollRedraw, 0);  // set only while the player moved the bar
}

}  // namespace
}  // namespace zl
