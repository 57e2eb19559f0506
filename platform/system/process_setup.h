#pragma once
// What the program sets up in its own process before anything else runs.

namespace zl::process {

// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ,
// which ends the program by default and takes the user's unsaved work with
// it. Ignored, the write fails with EFBIG instead: the save reports "File too
// large" and the old file stays.
void PrepareProcess();

}  // namespace zl::process
