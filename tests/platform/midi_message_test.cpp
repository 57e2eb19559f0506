// What a device receives for each packed message: data bytes clamped or the
// message dropped, exactly as the windows pack values they never range-check.
#include "platform/midi/midi_message.h"
#include "platform/midi/midi_out.h"

#include <gtest/gtest.h>


using zl::midi::DecodeShortMsg;
using zl::midi::ShortMessage;
using zl::winmm::PackShortMsg;

namespace {

// One row of the decode table: the packed word as PackShortMsg builds it and what the device
// should receive, with nullopt meaning the message is dropped.
struct DecodeCase {
    const char* name;
    uint32_t packed;
    std::optional<ShortMessage> expected;
};

// Builds an expected result; the int arguments are cut to uint8_t, so only values already in
// 0..255 belong here.
std::optional<ShortMessage> Msg(int s, int d1, int d2) {
    return ShortMessage{uint8_t(s), uint8_t(d1), uint8_t(d2)};
}

// Value bytes (velocity, controller value, channel pressure) are clamped to 0..127, while a byte
// that selects something (key, controller number, program) drops the whole message when out of
// range; a program change keeps its one data byte and zeroes the second.
const std::vector<DecodeCase> kDecodeCases = {
    {"plain note on", PackShortMsg(0x90, 60, 100), Msg(0x90, 60, 100)},
    {"note off with velocity 0", PackShortMsg(0x83, 72, 0), Msg(0x83, 72, 0)},
    {"velocity 128 clamps to 127", PackShortMsg(0x90, 60, 128), Msg(0x90, 60, 127)},
    {"velocity 255 clamps to 127", PackShortMsg(0x90, 60, 255), Msg(0x90, 60, 127)},
    {"velocity 300 spills past data2 and clamps to 127", PackShortMsg(0x90, 60, 300), Msg(0x90, 60, 127)},
    {"velocity -1 makes the value negative and clamps to 0", PackShortMsg(0x91, 60, -1), Msg(0x91, 60, 0)},
    {"velocity -200 clamps to 0", PackShortMsg(0x91, 60, -200), Msg(0x91, 60, 0)},
    {"key 128 drops the note", PackShortMsg(0x90, 128, 100), std::nullopt},
    {"key 200 drops the note off", PackShortMsg(0x80, 200, 0), std::nullopt},
    {"key -1 drops the note", PackShortMsg(0x90, -1, 100), std::nullopt},
    {"controller value 64", PackShortMsg(0xB2, 10, 64), Msg(0xB2, 10, 64)},
    {"controller value 200 clamps to 127", PackShortMsg(0xB0, 91, 200), Msg(0xB0, 91, 127)},
    {"controller value -5 clamps to 0", PackShortMsg(0xB0, 93, -5), Msg(0xB0, 93, 0)},
    {"controller number 130 drops it", PackShortMsg(0xB0, 130, 5), std::nullopt},
    {"program change carries one byte", PackShortMsg(0xC9, 0, 0), Msg(0xC9, 0, 0)},
    {"program change ignores a stray second byte", PackShortMsg(0xC3, 24, 9), Msg(0xC3, 24, 0)},
    {"program 128 drops it", PackShortMsg(0xC0, 128, 0), std::nullopt},
    {"channel pressure clamps its one byte", PackShortMsg(0xD0, 150, 0), Msg(0xD0, 127, 0)},
    {"pitch bend passes", PackShortMsg(0xE0, 0, 64), Msg(0xE0, 0, 64)},
    {"status below 0x80 is dropped", PackShortMsg(0x45, 60, 100), std::nullopt},
    {"status 0 is dropped", 0, std::nullopt},
    {"system messages are dropped", PackShortMsg(0xFF, 0, 0), std::nullopt},
};

}  // namespace

TEST(MidiMessage, DecodeClampsValuesAndDropsMeaninglessMessages) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        const auto got = DecodeShortMsg(c.packed);
        // ASSERT rather than EXPECT so that *c.expected is never read when it is empty; a mismatch
        // ends the whole loop, leaving later cases unchecked.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected);
        }
    }
}

TEST(MidiMessage, LogLinesHaveSixDecimalsAndUpperCaseHex) {
    // Time stamps are fixed-point with six decimals, so 0.0000004 prints as 0.000000, and each
    // line ends in a newline; short messages are three two-digit upper-case hex bytes with no
    // newline.
    EXPECT_EQ(zl::midi::LogLine(1.5, "reset"), "1.500000 reset\n");
    EXPECT_EQ(zl::midi::LogLine(0.0000004, "close"), "0.000000 close\n");
    EXPECT_EQ(zl::midi::LogShort({0xB2, 0x0A, 0x40}), "short B2 0A 40");
    EXPECT_EQ(zl::midi::LogShort({0x9F, 0x7F, 0x00}), "short 9F 7F 00");
}

// What starts and what ends a note, read as the device receives the message:
// a velocity beyond 7 bits still starts one, a key the device drops is
// neither.
TEST(MidiMessage, NoteOnAndNoteOffFollowWhatTheDeviceReceives) {
    struct Case {
        const char* name;
        uint32_t packed;
        bool on, off;
    };
    // Velocity 0 on a note-on status counts as note off; velocity 128 clamps to 127 and still
    // starts a note, -1 clamps to 0 and so ends one, and key 128 is dropped and is therefore
    // neither.
    const Case cases[] = {
        {"note on", PackShortMsg(0x90, 60, 100), true, false},
        {"note on with velocity 0", PackShortMsg(0x91, 60, 0), false, true},
        {"note off", PackShortMsg(0x80, 60, 64), false, true},
        {"note on with velocity 128", PackShortMsg(0x90, 60, 128), true, false},
        {"note on with a negative velocity", PackShortMsg(0x90, 60, -1), false, true},
        {"note on of key 128", PackShortMsg(0x90, 128, 100), false, false},
        {"controller", PackShortMsg(0xB0, 64, 127), false, false},
        {"key pressure", PackShortMsg(0xA0, 60, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zl::midi::IsNoteOn(c.packed), c.on);
        EXPECT_EQ(zl::midi::IsNoteOff(c.packed), c.off);
        // Only messages the decoder keeps are also checked in decoded form; for key 128 only the
        // packed word is checked, and both forms must meet the same expectation.
        if (const auto m = DecodeShortMsg(c.packed)) {
            EXPECT_EQ(zl::midi::IsNoteOn(*m), c.on);
            EXPECT_EQ(zl::midi::IsNoteOff(*m), c.off);
        }
    }
}
