/*
 * Checks how ALSA output ports are ordered for listing: the Midi Through ports go last, and every
 * other port keeps its place in the order it was listed.
 */
#include "platform/midi/midi_alsa_port.h"

#include <gtest/gtest.h>

using zl::midi::AlsaPortInfo;

TEST(MidiAlsaOrder, MidiThroughPortsGoLastAndOthersKeepTheirOrder) {
    const std::vector<AlsaPortInfo> listed = {
        {14, 0, "Midi Through", "Midi Through Port-0"},
        {20, 0, "USB Keys", "USB Keys MIDI 1"},
        {128, 0, "Soft Synth", "Synth input port"},
        {20, 1, "USB Keys", "USB Keys MIDI 2"},
    };
    // Client 20's two ports end up apart, on either side of client 128, so the order is not
    // grouped by client.
    const auto ordered = zl::midi::OrderAlsaPorts(listed);
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0].portName, "USB Keys MIDI 1");
    EXPECT_EQ(ordered[1].portName, "Synth input port");
    EXPECT_EQ(ordered[2].portName, "USB Keys MIDI 2");
    EXPECT_EQ(ordered[3].portName, "Midi Through Port-0");
    EXPECT_TRUE(zl::midi::IsMidiThrough({14, 0, "Midi Through", "Midi Through Port-0"}));
    EXPECT_FALSE(zl::midi::IsMidiThrough({20, 0, "USB Keys", "USB Keys MIDI 1"}));
}
