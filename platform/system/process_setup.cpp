/*
 * Ignores SIGXFSZ so an oversized write fails instead of ending the process.
 */
#include "platform/system/process_setup.h"

#include <csignal>

namespace zl::process {

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace zl::process
