// The synthesizer's start-up channel table and its sound sliders' values.
#include <gtest/gtest.h>

#include <vector>

#include "core/synth/channel_table.h"

namespace zl::synth {
namespace {

// The lambda captures this, so a copied or moved Recorder would still push into the original's
// vector. Only the first SynthOutput callback is given; the second is left empty.
struct Recorder {
    std::vector<uint32_t> sent;
    SynthOutput out{[this](uint32_t m) { sent.push_back(m); }, {}};
};

// The message count is 16 channels times 7 messages, which makes 112.
TEST(InitChannelTable, SendsSevenMessagesPerChannelInOrderAndFillsTheRecords) {
    // The programs every channel starts with, checked against the messages.
    const int programs[16] = {0, 16, 24, 34, 48, 50, 52, 61, 80, 0, 85, 89, 91, 97, 115, 102};
    Recorder r;
    ChannelTableArray table;
    InitChannelTable(table, r.out);
    ASSERT_EQ(r.sent.size(), 112u);
    for (int ch = 0; ch < 16; ++ch) {
        SCOPED_TRACE(ch);
        // Each channel sends a program change first. Six controller messages follow: 7 with 100,
        // then 10 with 64, then 91, 93, 1 and 64, each with 0. These match the record's Volume,
        // Pan, Reverb, Chorus, Modulation and Sustain fields.
        const std::vector<uint32_t> expected{Pack(0xC0 + ch, programs[ch], 0), Pack(0xB0 + ch, 7, 100),
                                             Pack(0xB0 + ch, 10, 64), Pack(0xB0 + ch, 91, 0),
                                             Pack(0xB0 + ch, 93, 0), Pack(0xB0 + ch, 1, 0),
                                             Pack(0xB0 + ch, 64, 0)};
        // Channel ch owns messages 7*ch to 7*ch+6. For example, channel 2 owns messages 14 to 20.
        EXPECT_EQ(std::vector<uint32_t>(r.sent.begin() + 7 * ch, r.sent.begin() + 7 * ch + 7), expected);
        const ChannelRecord& rec = *table.find(ch);
        EXPECT_EQ(rec.Program, programs[ch]);
        EXPECT_EQ(rec.Volume, 127);  // stored 127 although 100 was sent
        EXPECT_EQ(rec.Pan, 64);
        EXPECT_EQ(rec.Reverb + rec.Chorus + rec.Modulation + rec.Sustain + rec.Mute, 0);
    }
    EXPECT_EQ(table.get(9).Name, "Percussion");
    EXPECT_EQ(table.get(14).Name, "Woodblock");
}

// The channel slider covers channels 0 to 8. A fraction of 0.999 still gives 7, and only a
// fraction of exactly 1 reaches 8, which shows as " Ch 09".
TEST(SliderValues, EndsOfTheTravel) {
    EXPECT_EQ(ChannelFromFraction(0), 0);
    EXPECT_EQ(ChannelFromFraction(0.999), 7);
    EXPECT_EQ(ChannelFromFraction(1), 8);  // channel 9 only at the very end
    EXPECT_EQ(EffectFromFraction(1), 127);
    EXPECT_EQ(PanShownFromFraction(0), -64);
    EXPECT_EQ(PanShownFromFraction(0.5), 0);
    EXPECT_EQ(PanShownFromFraction(1), 64);
    EXPECT_EQ(ChannelCaption(0), " Ch 01");
    EXPECT_EQ(ChannelCaption(8), " Ch 09");
    // The knob placed for a volume gives that volume back.
    for (int v = 0; v <= 127; ++v) EXPECT_EQ(VolumeFromFraction(FractionFromVolume(v)), v) << v;
}

// Pan is stored as the shown value plus 64, so 64 is stored as 128 and -64 as 0. The value sent on
// controller 10 is limited to 127, so 128 goes out as 127. Reverb 90 goes out unchanged on
// controller 91 of channel 2 (0xB2).
TEST(SliderValues, PanStoresShownPlus64AndNeverSendsAbove127) {
    Recorder r;
    ChannelTableArray table;
    ApplyEffect(table, 2, Effect::Pan, 64, r.out);
    EXPECT_EQ(table.get(2).Pan, 128);
    ApplyEffect(table, 2, Effect::Pan, -64, r.out);
    EXPECT_EQ(table.get(2).Pan, 0);
    ApplyEffect(table, 2, Effect::Reverb, 90, r.out);
    EXPECT_EQ(r.sent, (std::vector<uint32_t>{Pack(0xB2, 10, 127), Pack(0xB2, 10, 0), Pack(0xB2, 91, 90)}));
    EXPECT_EQ(EffectTextsOf(table, 2).pan, "-64");
    EXPECT_EQ(EffectTextsOf(table, 2).reverb, "90");
}

}  // namespace
}  // namespace zl::synth
