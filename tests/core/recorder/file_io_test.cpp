// The encoder's file class: opening never cuts a file short, reads report
// what they got, and nothing works on a closed object.
#include "core/recorder/file_io.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zl::recorder::FileIo;

namespace {

TEST(FileIo, ReadsWritesAndRefusesWhenClosed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    FileIo io;
    char buf[8] = {};
    EXPECT_FALSE(io.WriteBytes("ab", 2));
    EXPECT_EQ(io.ReadBytes(buf, 2), 0);
    EXPECT_FALSE(io.CloseFile());

    ASSERT_TRUE(io.OpenFile(path));
    EXPECT_EQ(io.FileName(), path);
    ASSERT_TRUE(io.writeWavHeader(1000));
    ASSERT_TRUE(io.WriteBytes("tail", 4));
    ASSERT_TRUE(io.CloseFile());

    // Opened again: the whole file is still there, read in place.
    ASSERT_TRUE(io.OpenFile(path));
    char header[48];
    EXPECT_NE(io.ReadBytes(header, 48), 0);
    EXPECT_EQ(io.LastCount(), 48u);
    EXPECT_EQ(QByteArray(header, 4), "RIFF");
    EXPECT_EQ(QByteArray(header + 44, 4), "tail");
    EXPECT_EQ(static_cast<uint8_t>(header[40]), 1000 & 0xFF);
    EXPECT_NE(io.ReadBytes(buf, 8), 0);
    EXPECT_EQ(io.LastCount(), 0u);  // at the end
    EXPECT_TRUE(io.CloseFile());

    // A length whose RIFF size would wrap writes no header at all.
    ASSERT_TRUE(io.OpenFile(dir.filePath("long.wav")));
    for (const uint32_t length : {0xFFFFFFDBu, 0xFFFFFFFFu}) EXPECT_FALSE(io.writeWavHeader(length));
    ASSERT_TRUE(io.writeWavHeader(0xFFFFFFDAu));
    EXPECT_TRUE(io.CloseFile());
    EXPECT_EQ(QFileInfo(dir.filePath("long.wav")).size(), 44);

    EXPECT_FALSE(io.OpenFile(dir.filePath("no/such/folder/f.bin")));
    EXPECT_FALSE(io.IsOpen());
}

// The encoder's source is opened for reading only: a missing file is not
// created (errno says it is not there), and nothing can be written through it.
TEST(FileIo, ReadingNeverCreatesOrWrites) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone.wav");
    FileIo io;
    errno = 0;
    EXPECT_FALSE(io.OpenFile(missing, FileIo::Access::Read));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(QFile::exists(missing));

    const QString path = dir.filePath("take.wav");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFFdata");
    f.close();
    ASSERT_TRUE(io.OpenFile(path, FileIo::Access::Read));
    EXPECT_FALSE(io.WriteBytes("XXXX", 4));
    char got[8];
    ASSERT_NE(io.ReadBytes(got, 8), 0);
    EXPECT_EQ(QByteArray(got, static_cast<int>(io.LastCount())), "RIFFdata");
    EXPECT_TRUE(io.CloseFile());
}

}  // namespace
