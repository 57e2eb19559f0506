// A media stream's position in milliseconds from the frames it played: a
// stream short of its end never reports the end (pollers take that for the
// natural end and expect the play stopped).
#include <gtest/gtest.h>

#include "platform/media/media_bus_stream.h"

namespace zl::audio {
namespace {

TEST(MediaPosition, FramesShortOfAnEndReadBelowIt) {
    for (int64_t ms : {1, 999, 1200, 3000, 180000}) {
        const int64_t end = MsToFrames(ms);
        EXPECT_LT(FramesToMs(end - 1), ms) << ms;
        EXPECT_GE(FramesToMs(end - 1), ms - 1) << ms;
    }
    EXPECT_EQ(FramesToMs(0), 0);
}

}  // namespace
}  // namespace zl::audio
