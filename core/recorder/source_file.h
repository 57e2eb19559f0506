#pragma once
// The WAV file an encoding reads, held open from the first byte of its
// header to the moment "Delete WAV file" decides whether it may go. What
// the file was when it was opened (its device and inode, its size and its
// modification time) is noted then, so the file deleted at the end is the
// very file that was read, unchanged: never another file saved under its
// name meanwhile, never a take that grew while it was read.
#include "core/recorder/file_io.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sys/types.h>

namespace zl::recorder {

class SourceFile {
public:
    // Opens `path` for reading only (a missing file stays missing) and notes
    // what it is. False, errno saying why, on failure.
    bool Open(const QString& path);

    FileIo& Io() { return io_; }
    const FileIo& Io() const { return io_; }
    const QString& Path() const { return path_; }

    // Up to `count` bytes from `offset`: fewer at the end, none on failure.
    QByteArray ReadAt(int64_t offset, int count);

    // How the file at Path() stands against the file opened.
    enum class Change {
        None,       // the same file, its size and modification time as they were
        Gone,       // nothing holds the name now
        Replaced,   // another file holds the name
        Grew,       // the same file, longer by grewBy bytes
        Rewritten,  // the same file, written to, shorter or touched
    };
    struct State {
        Change change = Change::None;
        int64_t grewBy = 0;
    };
    State Now() const;

    // Deletes the file at Path() only when Now() finds it unchanged; what
    // kept it otherwise. A failing deletion gives Change::None and errno.
    struct Deletion {
        bool deleted = false;
        State state;
        int error = 0;
    };
    Deletion DeleteIfUnchanged() const;

private:
    FileIo io_;
    QString path_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    int64_t size_ = 0;
    int64_t mtimeSec_ = 0;
    int64_t mtimeNsec_ = 0;
};

}  // namespace zl::recorder
