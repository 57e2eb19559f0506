#pragma once
// One open file for the encoder: opened for reading only (the source), or for
// reading and writing (created when missing, never cut short on opening),
// read and written in place at the current position. Written data reaches
// the disk once, when the file is closed: a flush after every chunk would
// make a long encoding crawl.
#include <QString>
#include <cstdint>

namespace zl::recorder {

class FileIo {
public:
    FileIo() = default;
    ~FileIo() { CloseFile(); }
    FileIo(const FileIo&) = delete;
    FileIo& operator=(const FileIo&) = delete;

    // ReadWrite opens or creates the file, and opens a file this user may
    // only read for reading; Read opens an existing file for reading only.
    // False (no file open, errno saying why) on failure.
    enum class Access { ReadWrite, Read };
    bool OpenFile(const QString& name, Access access = Access::ReadWrite);
    // Forces written data to disk, then closes. False when no file is open.
    bool CloseFile();
    bool FlushBuffers();
    // The plain 44-byte header of a 44100 Hz 16-bit stereo PCM file with
    // `dataLength` bytes of samples, at the current position, flushed. A
    // length whose RIFF size (length + 36) does not fit 32 bits writes
    // nothing and gives false: a wrapped size would cut the file's sound
    // short for every reader. Nothing in the program writes a WAV this way
    // (the capture has its own writer); it stays as the class's operation.
    bool writeWavHeader(uint32_t dataLength);
    // True when every byte was written; false when no file is open.
    bool WriteBytes(const void* data, uint32_t count);
    // Reads up to `count` bytes: non-zero on success (the count read is in
    // LastCount(), 0 at the end), 0 on failure or when no file is open.
    int32_t ReadBytes(void* data, uint32_t count);

    // Moves the position to `offset` bytes from the start; false on failure
    // or when no file is open.
    bool SeekTo(int64_t offset);

    // Whether `path`, its links followed, leads to the file open here (the
    // same device and inode, under any name); false when it leads nowhere or
    // no file is open.
    bool IsFileAt(const QString& path) const;

    uint32_t LastCount() const { return lastCount_; }
    const QString& FileName() const { return name_; }
    bool IsOpen() const { return fd_ >= 0; }
    // The open file's descriptor, -1 when none is open.
    int Handle() const { return fd_; }

private:
    int fd_ = -1;
    bool written_ = false;
    uint32_t lastCount_ = 0;
    QString name_;
};

}  // namespace zl::recorder
