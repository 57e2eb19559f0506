#pragma once
// The start-up's single-instance rule: a process started while the program
// already runs for this user says so and ends; the running one is left alone.
#include <QString>
#include <cstdint>

#include "platform/files/instance_lock.h"

namespace zl {

inline constexpr const char* kAlreadyRunningText = "Zembrio Lumo is already running.";

// Whether this start is a second instance, given what the instance lock
// answered: only a lock held by a running process counts. A lock that could
// not be made at all (no runtime folder) lets the program start.
bool IsSecondInstance(instance::LockResult lock);

// -1 when another instance was already running when this process started;
// it has then shown the message box (information icon, OK, the application
// title). 0 otherwise; this process now holds the lock.
int16_t AlreadyRunning();

}  // namespace zl
