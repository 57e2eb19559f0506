// The free place of a tool window: its own rule's place when that is free,
// else the first place beside the windows already placed that lies on the
// screen and over none of them; the rule's place on a screen too small.
#include "core/score/tool_window_places.h"

#include <gtest/gtest.h>

namespace zl::toolplaces {
namespace {

bool operator==(const WindowBox& a, const WindowBox& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(ToolWindowPlaces, TheRecordingToolbarTriesRightLeftThenAbove) {
    const WindowBox rule{2500, 6000, 2000, 2000};
    const struct {
        const char* what;
        WindowBox setup;
        double screenWidth, screenHeight;
        WindowBox want;
    } cases[] = {
        {"room on the right", {1500, 6000, 4000, 2000}, 20000, 9000, {5500 + kGap, 6000, 2000, 2000}},
        {"room on the left only", {2500, 6000, 3000, 2000}, 7000, 9000, {2500 - kGap - 2000, 6000, 2000, 2000}},
        {"room above only", {1500, 6000, 4000, 2000}, 7000, 9000, {2500, 6000 - kGap - 2000, 2000, 2000}},
        {"no room: the rule's place", {1500, 6000, 4000, 2000}, 7000, 5000, rule},
    };
    for (const auto& c : cases) {
        const WindowBox got = RecordingToolbarPlace(rule, {c.setup}, c.screenWidth, c.screenHeight);
        EXPECT_TRUE(got == c.want) << c.what << ": " << got.left << ", " << got.top;
    }
}

TEST(ToolWindowPlaces, ARuleThatCoversNothingHolds) {
    const WindowBox rule{100, 100, 2000, 2000};
    EXPECT_TRUE(TutorialPlace(rule, {{5000, 5000, 1000, 1000}}, 20000, 20000) == rule);
    EXPECT_TRUE(TutorialPlace(rule, {}, 20000, 20000) == rule);
}

TEST(ToolWindowPlaces, TheTutorialMovesUpBeforeItMovesAside) {
    const WindowBox editing{4000, 6000, 3000, 1000};
    const WindowBox rule{4500, 5500, 2000, 2000};
    EXPECT_TRUE(TutorialPlace(rule, {editing}, 20000, 9000) == (WindowBox{4500, 6000 - kGap - 2000, 2000, 2000}));
    // No room above: the left side first.
    EXPECT_TRUE(TutorialPlace(rule, {{4000, 1500, 3000, 6000}}, 20000, 9000) ==
                (WindowBox{4000 - kGap - 2000, 5500, 2000, 2000}));
}

}  // namespace
}  // namespace zl::toolplaces
