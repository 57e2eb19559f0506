// The start-up's system rule.
#include "core/shell/os_check.h"

#include <gtest/gtest.h>

namespace zl {
namespace {

// The rule rejects an unknown family and Win32s. It accepts the 9x family, and it accepts NT only
// from major version 5 upward, so 4.0 fails and 5.0 and 10 pass. Every Linux version listed is
// accepted.
TEST(OsCheck, AcceptsTheSystemsTheProgramRunsOn) {
    const struct {
        const char* name;
        OsVersion version;
        bool supported;
    } cases[] = {
        {"version not readable", {OsFamily::Unknown, 0, 0}, false},
        {"16-bit shell", {OsFamily::Win32s, 3, 11}, false},
        {"9x family", {OsFamily::Windows9x, 4, 10}, true},
        {"NT 4.0", {OsFamily::WindowsNT, 4, 0}, false},
        {"NT 5.0", {OsFamily::WindowsNT, 5, 0}, true},
        {"NT 10", {OsFamily::WindowsNT, 10, 0}, true},
        {"Linux", {OsFamily::Linux, 6, 1}, true},
        {"an old Linux", {OsFamily::Linux, 2, 6}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSupportedSystem(c.version), c.supported) << c.name;
}

// IsSupportedWindows reports acceptance as -1 rather than true. This test expects to run on Linux.
TEST(OsCheck, TheRunningSystemIsSupported) {
    EXPECT_EQ(RunningSystem().family, OsFamily::Linux);
    EXPECT_EQ(IsSupportedWindows(), -1);
}

}  // namespace
}  // namespace zl
