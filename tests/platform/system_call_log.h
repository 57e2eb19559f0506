#pragma once
// A log of the file system calls that make a save durable, taken from the
// calls themselves: this test program puts its own fsync and rename in front
// of the C library's (they pass every call on), so a test can see which
// files and folders a save synced, and in what order, while it records.
#include <string>
#include <vector>

namespace zl::testing {

// Lines "fsync <path>" and "rename <new path>" in the order of the calls.
class SystemCallLog {
public:
    SystemCallLog();   // starts recording
    ~SystemCallLog();  // stops
    std::vector<std::string> Calls() const;
};

}  // namespace zl::testing
