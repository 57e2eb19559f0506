#include "platform/files/instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <optional>

namespace zl::instance {

QString RuntimeFolder() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty()) {
        if (!QDir(fromEnvironment).exists()) {
            if (!QDir().mkpath(fromEnvironment)) return QString();
            QFile::setPermissions(fromEnvironment, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return fromEnvironment;
    }
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

InstanceLock::InstanceLock(const QString& path) : file_(std::make_unique<QLockFile>(path)) {
    // The lock never goes stale by age: the first instance may run for days.
    // Only a holder that no longer runs makes it stale.
    file_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() { Release(); }

LockResult InstanceLock::Acquire() {
    if (held_) return LockResult::Acquired;
    if (file_->tryLock(0)) {
        held_ = true;
        return LockResult::Acquired;
    }
    return file_->error() == QLockFile::LockFailedError ? LockResult::HeldByAnother : LockResult::Unavailable;
}

void InstanceLock::Release() {
    if (!held_) return;
    file_->unlock();
    held_ = false;
}

QString ProgramLockPath() {
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + "/zembrio-lumo.lock";
}

namespace {

std::unique_ptr<InstanceLock>& programLock() {
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}

// Runs while the application object goes away, before the runtime folder
// may be cleaned up.
void releaseProgramLock() { programLock().reset(); }

}  // namespace

LockResult AcquireProgramLock() {
    // Held for the life of the process: the lock goes when the process does.
    static std::optional<LockResult> answer;
    if (answer) return *answer;
    const QString path = ProgramLockPath();
    if (path.isEmpty()) {
        answer = LockResult::Unavailable;
        return *answer;
    }
    programLock() = std::make_unique<InstanceLock>(path);
    answer = programLock()->Acquire();
    if (*answer == LockResult::Acquired && QCoreApplication::instance()) qAddPostRoutine(releaseProgramLock);
    return *answer;
}

}  // namespace zl::instance
