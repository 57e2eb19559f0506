// The General MIDI name table the instrument lists and tooltips are filled
// from.
#include <gtest/gtest.h>

#include "core/playback/gm_names.h"

namespace zl {
namespace {

TEST(LiveNotesGmNames, ProgramsAndPercussionKeysByIndex) {
    EXPECT_EQ(GmProgramName(0), "Acoustic Grand Piano");
    EXPECT_EQ(GmProgramName(21), "Accordian");
    EXPECT_EQ(GmProgramName(24), "Nylon Guitar");
    EXPECT_EQ(GmProgramName(127), "Gunshot");
    EXPECT_EQ(GmPercussionName(0), "Acoustic Bass Drum");  // key 35
    EXPECT_EQ(GmPercussionName(7), "Closed High-Hat");
    EXPECT_EQ(GmPercussionName(46), "Open Triangle");      // key 81
    for (int i : {-1, 128}) EXPECT_TRUE(GmProgramName(i).isEmpty());
    for (int i : {-1, 47}) EXPECT_TRUE(GmPercussionName(i).isEmpty());
    for (int i = 0; i < kGmProgramCount; ++i) EXPECT_FALSE(GmProgramName(i).isEmpty());
}

}  // namespace
}  // namespace zl
