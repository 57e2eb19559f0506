// The computer keys that are down and what each sounded: the auto-repeat
// test, what a key-up hands back, and the note-offs a release still owes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/synth/key_holds.h"
#include "core/synth/synth_output.h"

namespace zl::synth {
namespace {

uint32_t Off(int channel, int note) { return Pack(0x80 + channel, note, 0); }

ReleaseSends Sent(std::vector<uint32_t> messages, bool reset = false) {
    ReleaseSends sent;
    sent.messages = std::move(messages);
    sent.reset = reset;
    return sent;
}

TEST(KeyHolds, AKeyIsDownFromItsKeyDownToItsKeyUpAndHandsBackWhatItSounded) {
    KeyHolds holds;
    EXPECT_FALSE(holds.IsDown(90));
    EXPECT_EQ(holds.Sounded(90, {0, 0, {36}}), 0u) << "a key that is not down records nothing";
    holds.Down(90);
    holds.Down(90);  // the auto-repeat's key-down changes nothing
    EXPECT_TRUE(holds.IsDown(90));
    const uint64_t first = holds.Sounded(90, {0, 0, {36}});
    const uint64_t second = holds.Sounded(90, {5, 0, {41}});
    EXPECT_NE(first, second);
    EXPECT_TRUE(holds.HasSounded(90, 5));
    EXPECT_FALSE(holds.HasSounded(88, 5));
    EXPECT_TRUE(holds.AddNotes(first, {40, 43}));

    const std::vector<SoundedKey> up = holds.Up(90);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].notes, (std::vector<int>{36, 40, 43}));
    EXPECT_EQ(up[1].key, 5);
    EXPECT_FALSE(holds.IsDown(90));
    EXPECT_TRUE(holds.Up(90).empty());
    EXPECT_FALSE(holds.AddNotes(first, {48})) << "the key went up meanwhile";
}

TEST(KeyHolds, AReleaseOwesTheNoteOffsItDidNotSend) {
    const SoundedKey chord{0, 2, {36, 40, 43, 48}};
    struct Case {
        const char* what;
        ReleaseSends sent;
        std::vector<uint32_t> owed;
    };
    const std::vector<Case> cases = {
        {"nothing sent: every note", Sent({}), {Off(2, 36), Off(2, 40), Off(2, 43), Off(2, 48)}},
        {"the root alone sent", Sent({Off(2, 36)}), {Off(2, 40), Off(2, 43), Off(2, 48)}},
        {"offs on another channel do not count", Sent({Off(3, 36), Off(3, 40), Off(3, 43), Off(3, 48)}),
         {Off(2, 36), Off(2, 40), Off(2, 43), Off(2, 48)}},
        {"note-ons do not count", Sent({Pack(0x92, 40, 100)}), {Off(2, 36), Off(2, 40), Off(2, 43), Off(2, 48)}},
        {"everything sent", Sent({Off(2, 48), Off(2, 43), Off(2, 40), Off(2, 36)}), {}},
        {"a reset silenced everything", Sent({}, true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OwedNoteOffs(chord, c.sent), c.owed);
    }
    // A note started twice (a four-tone chord resends its root) is owed once;
    // one outside 0..127 was never sent and is owed nothing.
    EXPECT_EQ(OwedNoteOffs({0, 0, {36, 36, 130}}, {}), (std::vector<uint32_t>{Off(0, 36)}));
}

}  // namespace
}  // namespace zl::synth
