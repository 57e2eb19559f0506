#pragma once
// A file that appears whole or not at all. The bytes go to a scratch file
// beside the target; Commit() makes it durable and then puts it in place in
// one step (a rename over the target, or a link that fails when the name is
// taken) and syncs the folder, so an old file stays untouched until the new
// one is complete and a save that said it was done stays done; a failure
// (full disk, size limit) keeps the old file and says why in the system's
// words. A target that is a symbolic link is saved into the file it points
// to (a relative link read from the real folder that holds it, as the
// system reads it), and the link stays; an existing file this user may not
// write is refused ("Permission denied") and kept.
//
// A process killed mid-save leaves its scratch file behind. Its name tells
// whose it is, ".<target name>.saving-<pid>-<8 hex digits>", and the owner
// holds a lock on it while it lives; every Open() clears the folder of such
// leftovers whose owner is gone (RemoveLeftScratchFiles), so they do not pile
// up. A file whose owner runs, or that is locked, is never touched.
#include <QIODevice>
#include <QString>

#include <functional>

namespace zl::fileio {

class AtomicFile : public QIODevice {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile() override;  // an uncommitted scratch file is removed

    // Opens the scratch file for writing (unbuffered); false with Reason() set.
    bool open(OpenMode mode = WriteOnly) override;
    // Gives the new file the permissions of `path` (after open()).
    void KeepModeOf(const QString& path);
    // Flushes to disk and renames over the target.
    bool Commit();
    // Flushes to disk and links under the target's name, only when nothing of
    // that name exists; errno EEXIST (Reason() "File exists") otherwise.
    bool CommitNew();
    // Drops what was written; the target is untouched. The scratch file is
    // removed from the folder it was made in, also when that folder was
    // moved meanwhile; when the system refuses (a folder made read-only),
    // LeftBehind() says where it is.
    void Discard();
    // Where a scratch file that Discard() could not remove is now; "" when
    // none was left.
    QString LeftBehind() const { return leftBehind_; }

    // The system's reason for the first failure, "" when none.
    QString Reason() const { return reason_; }
    int ErrorCode() const { return errorCode_; }
    QString Target() const { return target_; }
    // The file Commit() replaces: the target with its links followed when
    // open() ran; empty before.
    QString FinalPath() const { return final_; }
    QString ScratchPath() const { return scratch_; }
    // Up to `n` bytes written so far, from `offset`, read back from the
    // scratch file wherever its folder is now; -1 on failure.
    qint64 ReadBack(qint64 offset, char* into, qint64 n) const;
    // The bytes written so far; -1 when nothing is open.
    qint64 WrittenSize() const;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool Fail(int err);
    void CloseFolder();
    bool Finish(bool replace);

    QString target_;
    QString final_;  // target_ with its symbolic links followed
    QString scratch_;
    QString leftBehind_;
    int fd_ = -1;
    int folderFd_ = -1;  // the scratch file's folder, wherever it is moved
    int errorCode_ = 0;
    QString reason_;
};

// Removes the scratch files in `folder` left by processes that no longer
// run; the number removed.
int RemoveLeftScratchFiles(const QString& folder);

// The steps of a save at which a test may stop the process.
enum class SaveStep {
    Written,   // every byte is in the scratch file, on disk
    Committed, // the target now holds the new file
};
// Called at each step of every save; tests only. Null: nothing.
void SetSaveStepHookForTesting(std::function<void(SaveStep, const QString& target)> hook);

}  // namespace zl::fileio
