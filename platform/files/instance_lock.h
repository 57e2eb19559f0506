#pragma once
// The lock that tells a starting process whether the program already runs for
// this user: a lock file in the user's runtime folder. The file names the
// process that holds it, so a lock left behind by a process that died (a
// crash, a kill) is recognised as stale and taken over; a crash never blocks
// the next start.
#include <QString>
#include <memory>

class QLockFile;

namespace zl::instance {

enum class LockResult {
    Acquired,       // this process holds the lock now
    HeldByAnother,  // a running process holds it
    Unavailable,    // no lock could be made (no runtime folder, no rights)
};

// The user's runtime folder: $XDG_RUNTIME_DIR (made, private to the user,
// when missing), else the system's runtime location. Empty when there is none.
QString RuntimeFolder();

// A lock at one path, held until Release() or destruction.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock at once (no waiting); a stale lock is removed first.
    LockResult Acquire();
    void Release();
    bool Held() const { return held_; }

private:
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
};

// The program's own lock in the runtime folder, taken once and held until
// the process ends. Asking again returns the first answer.
LockResult AcquireProgramLock();
// Where the program's lock lives.
QString ProgramLockPath();

}  // namespace zl::instance
