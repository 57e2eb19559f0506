#pragma once
// Makes a file unreadable for this thread while the object lives, also when
// the tests run as root, who may read any file: the file gets mode 000, its
// folder lets others through (0755), and root's file-system user becomes
// "nobody", which drops root's override of file permissions. The user is
// restored on leaving; the modes are left as they are (the file lies in a
// temporary folder).
#include <QFile>
#include <QFileInfo>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zl::testing {

class UnreadableFile {
public:
    explicit UnreadableFile(const QString& path) {
        ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0755);
        ::chmod(QFile::encodeName(path).constData(), 0);
        if (geteuid() == 0) {
            previousUser_ = static_cast<uid_t>(setfsuid(kNobody));
            switched_ = true;
        }
        QFile f(path);
        effective_ = QFileInfo(path).isFile() && !f.open(QIODevice::ReadOnly);
    }
    ~UnreadableFile() {
        if (switched_) setfsuid(previousUser_);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // False where the file still reads (or no longer shows as a file): the
    // test cannot show anything then and should be skipped.
    bool effective() const { return effective_; }

private:
    static constexpr uid_t kNobody = 65534;
    uid_t previousUser_ = 0;
    bool switched_ = false;
    bool effective_ = false;
};

}  // namespace zl::testing
