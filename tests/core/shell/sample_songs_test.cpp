// The sample songs: the twelve resources at their sizes, written into the
// media folder only where missing, and deleted again with the folder kept.
#include "core/shell/sample_songs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>

namespace zl {
namespace {

const std::map<QString, qint64> kTwelve = {
    {"101.sng", 372},  {"102.sng", 640},   {"103.sng", 912},   {"104.sng", 1128},
    {"105.sng", 3156}, {"201.sng", 196},   {"202.sng", 268},   {"203.sng", 332},
    {"104a.sng", 1128}, {"104b.sng", 1128}, {"333.mid", 1308}, {"301.sng", 412},
};

// Each test gets a data folder of its own.
class SampleSongsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved_); }

    static std::map<QString, qint64> mediaFiles() {
        std::map<QString, qint64> out;
        for (const QFileInfo& f : QDir(SampleFolder()).entryInfoList(QDir::Files | QDir::Hidden))
            out[f.fileName()] = f.size();
        return out;
    }
    static void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(SampleFolder() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& name) {
        QFile f(SampleFolder() + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir data_;
    QByteArray saved_;
};

TEST_F(SampleSongsTest, EveryResourceHasTheSizeOfTheTable) {
    std::map<QString, qint64> carried;
    for (const SampleSong& s : SampleSongs()) {
        const QByteArray bytes = SampleBytes(s);
        if (s.resourcePath.isEmpty()) {
            EXPECT_TRUE(bytes.isEmpty()) << s.fileName.toStdString();
            continue;
        }
        EXPECT_EQ(bytes.size(), s.bytes) << s.fileName.toStdString();
        carried[s.fileName] = bytes.size();
    }
    EXPECT_EQ(carried, kTwelve);
    // The order the files are handled in.
    QStringList order;
    for (const SampleSong& s : SampleSongs()) order << s.fileName;
    EXPECT_EQ(order.join(' '), "101.sng 102.sng 103.sng 104.sng 105.sng 201.sng 202.sng 203.sng 204.sng 205.sng "
                               "104a.sng 104b.sng 333.mid 301.sng");
}

TEST_F(SampleSongsTest, ExtractionWritesExactlyTheTwelveFilesByteForByte) {
    EXPECT_FALSE(QDir(SampleFolder()).exists());
    ExtractSampleFiles();
    EXPECT_EQ(mediaFiles(), kTwelve);
    for (const SampleSong& s : SampleSongs()) {
        if (s.resourcePath.isEmpty()) continue;
        EXPECT_EQ(readFile(s.fileName), SampleBytes(s)) << s.fileName.toStdString();
    }
    // Some score files end in NUL bytes after their last line; they are kept.
    EXPECT_TRUE(readFile("101.sng").endsWith(QByteArray("\r\n\0\0", 4)));
    EXPECT_TRUE(readFile("333.mid").startsWith("MThd"));
}

TEST_F(SampleSongsTest, ExistingFilesAreNeverOverwritten) {
    QDir().mkpath(SampleFolder());
    writeFile("101.sng", "changed by the user\r\n");
    QDir().mkpath(SampleFolder() + "/102.sng");  // a folder in the way
    ExtractSampleFiles();
    ExtractSampleFiles();  // twice is harmless
    EXPECT_EQ(readFile("101.sng"), "changed by the user\r\n");
    EXPECT_TRUE(QFileInfo(SampleFolder() + "/102.sng").isDir());
    std::map<QString, qint64> files = mediaFiles();
    EXPECT_EQ(files.size(), 11u);  // the changed one and the ten others
    EXPECT_EQ(files["103.sng"], 912);
}

TEST_F(SampleSongsTest, AMediaFolderThatCannotBeMadeIsSkippedQuietly) {
    QFile blocker(SampleFolder());  // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    ExtractSampleFiles();
    RemoveSampleFiles();
    EXPECT_TRUE(QFileInfo(SampleFolder()).isFile());
    EXPECT_EQ(QFileInfo(SampleFolder()).size(), 1);
}

TEST_F(SampleSongsTest, RemovalDeletesEverySampleNameAndKeepsTheFolderAndOtherFiles) {
    ExtractSampleFiles();
    QFile::resize(SampleFolder() + "/101.sng", 3);  // changed files go too
    writeFile("204.sng", "not ours, but a sample's name");
    writeFile("mine.sng", "a song of the user's");
    RemoveSampleFiles();
    EXPECT_TRUE(QDir(SampleFolder()).exists());
    EXPECT_EQ(mediaFiles(), (std::map<QString, qint64>{{"mine.sng", 20}}));
}

TEST_F(SampleSongsTest, RemovalWithoutAMediaFolderMakesNone) {
    RemoveSampleFiles();
    EXPECT_FALSE(QDir(SampleFolder()).exists());
}

}  // namespace
}  // namespace zl
