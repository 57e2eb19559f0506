#pragma once
// The start-up's system check: which systems the program runs on. The rule is
// pure so that it can be checked against every system it knows; the program
// itself only ever meets the one it was built for.
#include <cstdint>

namespace zl {

enum class OsFamily {
    Unknown,    // the version could not be read, or a system the rule does not know
    Win32s,     // a 16-bit shell with a 32-bit layer: refused
    Windows9x,  // accepted
    WindowsNT,  // accepted from major version 5 on
    Linux,      // always accepted
};

struct OsVersion {
    OsFamily family = OsFamily::Unknown;
    int major = 0;
    int minor = 0;
};

bool IsSupportedSystem(const OsVersion& version);

// The system this process runs on.
OsVersion RunningSystem();

// -1 when the running system is supported, else 0 (the start-up then ends
// without a message).
int16_t IsSupportedWindows();

}  // namespace zl
