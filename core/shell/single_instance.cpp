/*
 * Turns the instance lock's answer into the start-up's -1/0 result, showing the already-running
 * message only when another process holds the lock.
 */
#include "core/shell/single_instance.h"

#include "core/base/message_box.h"

namespace zl {

bool IsSecondInstance(instance::LockResult lock) { return lock == instance::LockResult::HeldByAnother; }

int16_t AlreadyRunning() {
    if (!IsSecondInstance(instance::AcquireProgramLock())) return 0;
    ui::MessageBox(QString::fromLatin1(kAlreadyRunningText), ui::kMbOkOnly | ui::kMbInformation,
                   QString::fromLatin1(ui::kAppTitle));
    return -1;
}

}  // namespace zl
