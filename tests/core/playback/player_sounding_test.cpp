// The play's record of the keys each track's note struck reads messages as
// the output does, so what it ends is exactly what the device sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/playback/player_handover.h"
#include "platform/midi/midi_out.h"

namespace zl {
namespace {

using player::detail::Sounding;
using winmm::PackShortMsg;

TEST(PlayerSounding, KeepsTheKeysTheDeviceSoundsAndEndsExactlyThose) {
    struct Case {
        const char* name;
        uint32_t message;
        std::vector<Sounding::Key> sounding;  // track 0's keys after it
    };
    const Case cases[] = {
        {"a note on", PackShortMsg(0x90, 60, 100), {{0, 60}}},
        {"a velocity beyond 7 bits still sounds", PackShortMsg(0x91, 62, 128), {{1, 62}}},
        {"a key the device drops sounds nothing", PackShortMsg(0x90, 128, 100), {}},
        {"a controller is no note", PackShortMsg(0xB0, 60, 100), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sounding s;
        EXPECT_FALSE(s.Apply(0, c.message).has_value());
        EXPECT_EQ(s.Of(0), c.sounding);
        std::vector<uint32_t> offs;
        for (const Sounding::Key& k : c.sounding) offs.push_back(live::NoteOffMessage(k.channel, k.key));
        EXPECT_EQ(s.End(0), offs);
        EXPECT_TRUE(s.Of(0).empty());
    }
}

}  // namespace
}  // namespace zl
