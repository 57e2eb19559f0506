// The single-instance rule: only a lock held by a running process makes a
// start the second one, and that start says so.
#include "core/shell/single_instance.h"

#include <gtest/gtest.h>

#include "core/base/message_box.h"

namespace zl {
namespace {

TEST(SingleInstance, OnlyALockHeldByARunningProcessMeansASecondInstance) {
    EXPECT_FALSE(IsSecondInstance(instance::LockResult::Acquired));
    EXPECT_TRUE(IsSecondInstance(instance::LockResult::HeldByAnother));
    EXPECT_FALSE(IsSecondInstance(instance::LockResult::Unavailable));
}

// The program's lock is taken once per process, so this is the one test that
// asks for it: another holder (here a second lock in this process) is there
// first.
TEST(SingleInstance, ASecondStartShowsTheMessageAndLeavesTheFirstHolderAlone) {
    instance::InstanceLock first(instance::ProgramLockPath());
    ASSERT_EQ(first.Acquire(), instance::LockResult::Acquired);
    ui::ScopedMessageBoxRecorder boxes;
    EXPECT_EQ(AlreadyRunning(), -1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Zembrio Lumo is already running.");
    EXPECT_EQ(boxes.calls()[0].style, ui::kMbOkOnly | ui::kMbInformation);
    EXPECT_EQ(boxes.calls()[0].title, "Zembrio Lumo");
    EXPECT_TRUE(first.Held());
}

}  // namespace
}  // namespace zl
