#pragma once
// The WAV file an encoding reads, held open from the first byte of its
// header to the moment "Delete WAV file" decides whether it may go. What
// the name was when the file was opened (a link or the file itself, its
// device and inode) is noted then, and every byte read, in the file's
// order, goes into a digest. Before the file may go it is read once more
// through the same descriptor and its digest compared: the file deleted at
// the end is the very file that was read, holding the very bytes that were
// encoded, whatever its times say. Times alone prove nothing: a tagger puts
// the modification time back, and a USB stick's file system keeps it to
// two seconds.
#include "core/recorder/file_io.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace zl::recorder {

class SourceFile {
public:
    SourceFile();

    // Opens `path` for reading only (a missing file stays missing) and notes
    // what it is. False, errno saying why, on failure.
    bool Open(const QString& path);

    FileIo& Io() { return io_; }
    const FileIo& Io() const { return io_; }
    const QString& Path() const { return path_; }
    // The file's length when it was opened.
    int64_t SizeOpened() const { return size_; }

    // Up to `count` bytes from `offset`: fewer at the end, none on failure.
    // Not digested: the header's chunks are looked at here in any order.
    QByteArray ReadAt(int64_t offset, int count);

    // Reads from the position up to DigestTo's end and digests it; false
    // when the file holds fewer bytes there or cannot be read.
    bool DigestTo(int64_t end);
    // Reads up to `count` bytes at the current position, as FileIo does,
    // into the digest when they follow what it holds.
    int32_t ReadNext(void* data, uint32_t count);
    // Whether every byte of the file as it was opened went into the digest.
    bool DigestedWhole() const { return digested_ == size_ && !gap_; }

    // How the file at Path() stands against the file opened.
    enum class Change {
        None,        // the same file, holding the bytes that were read
        Gone,        // nothing holds the name now
        Unreadable,  // the name or the file cannot be looked at: `error` says why
        Link,        // a symbolic link holds the name (linkAtOpen: it did when the file was opened)
        Replaced,    // another file holds the name
        Grew,        // the same file, longer by grewBy bytes
        Rewritten,   // the same file, shorter or holding other bytes
        NotChecked,  // the check of its bytes was stopped
    };
    struct State {
        Change change = Change::None;
        int64_t grewBy = 0;
        int error = 0;
        bool linkAtOpen = false;
    };
    // The name's file against the one opened; with `readBack`, its bytes
    // read again and compared with the digest (`between` runs after each
    // block read, and a true answer stops the check).
    State Now(const std::function<bool()>& between = {}, bool readBack = true) const;

    // Deletes the file at Path() only when Now() finds it unchanged; what
    // kept it otherwise. A failing deletion gives Change::None and errno.
    struct Deletion {
        bool deleted = false;
        State state;
        int error = 0;
    };
    Deletion DeleteIfUnchanged(const std::function<bool()>& between = {}) const;

private:
    bool ReadBackMatches(const std::function<bool()>& between, bool& stopped, int& error) const;

    FileIo io_;
    QString path_;
    bool linkAtOpen_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    int64_t size_ = 0;
    mutable QCryptographicHash digest_;
    mutable struct stat checked_ {};  // the file when its bytes were last found unchanged
    int64_t digested_ = 0;
    bool gap_ = false;  // bytes were read past the digest's end: it cannot be whole
};

}  // namespace zl::recorder
