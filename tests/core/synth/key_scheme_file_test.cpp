// Keyboard scheme files: the bytes a save writes, how short and odd files
// load, the name a save chooses, an atomic replace, and the "keyfile" rules.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

#include "core/synth/key_scheme_file.h"
#include "support/fifo.h"
#include "support/file_size_limit.h"

namespace zl::keyscheme {
namespace {

using zl::testing::FileSizeLimit;

// Returns an empty array when the file cannot be opened, so a missing file reads like an empty
// one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the open, a write of every byte and the flush all succeed.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// QBuffer works on the local array, so ReadScheme parses bytes from memory with no file involved.
KeyScheme ReadBytes(QByteArray bytes) {
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    return ReadScheme(in);
}

// Flattens the scheme for one comparison, with "_" standing for an empty box. A box that really
// holds "_" would read the same.
QString Joined(const KeyScheme& scheme) {
    QString out;
    for (const QString& box : scheme) out += (box.isEmpty() ? QStringLiteral("_") : box);
    return out;
}

// Each box becomes its character plus "\r\n": 44 × 3 = 132 bytes. Reading the file back must give
// the built-in scheme again.
TEST(KeySchemeFile, BuiltInSchemeSavesAsFortyFourOneCharacterLines) {
    const QByteArray expected =
        "Z\r\nS\r\nX\r\nD\r\nC\r\nV\r\nG\r\nB\r\nH\r\nN\r\nJ\r\nM\r\n,\r\nF\r\nG\r\nH\r\nJ\r\nK\r\nL\r\n:\r\n"
        "\"\r\nQ\r\nW\r\nE\r\nR\r\nT\r\nY\r\nU\r\nI\r\nO\r\nP\r\n{\r\n}\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"
        "8\r\n9\r\n0\r\n]\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("keyboard.key");
    ASSERT_FALSE(SaveSchemeFile(path, BuiltInScheme()).has_value());
    const QByteArray saved = ReadAll(path);
    EXPECT_EQ(saved.size(), 132);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(ReadSchemeFile(path), BuiltInScheme());
}

TEST(KeySchemeFile, BlankAndUnstorableBoxesSaveAsEmptyLines) {
    KeyScheme scheme;
    scheme[0] = QStringLiteral(" ");
    scheme[1] = QStringLiteral("\u00e9");  // Latin-1: one byte
    scheme[2] = QStringLiteral("\u20ac");  // no Latin-1 byte; must not become "?"
    const QByteArray bytes = SchemeFileBytes(scheme);
    EXPECT_EQ(bytes.left(9), QByteArray("\r\n\xe9\r\n\r\n\r\n"));
    EXPECT_EQ(bytes.size(), 44 * 2 + 1);
    EXPECT_EQ(ReadBytes(bytes)[1], QStringLiteral("\u00e9"));
}

// Once the file runs out, every remaining box takes the last line read. Three lines give Q, W,
// then E in boxes 2 to 43: 42 E's, written rest41 + "E". Of a longer line only the first character
// is kept.
TEST(KeySchemeFile, ShortAndOddFilesLoadByThePastTheEndRule) {
    const QString rest41(41, u'E');
    struct Case {
        const char* name;
        QByteArray bytes;
        QString boxes;  // 44 characters, "_" for an empty box
    };
    const Case cases[] = {
        {"three lines repeat the last", "Q\r\nW\r\nE\r\n", "QW" + rest41 + "E"},
        {"line feeds alone", "Q\nW\nE\n", "QW" + rest41 + "E"},
        {"last line without its end", "Q\r\nW\r\nE", "QW" + rest41 + "E"},
        {"empty file empties every box", "", QString(44, u'_')},
        {"two characters keep the first", "QW\r\n", QString(44, u'Q')},
        {"an empty line is an empty box", "Q\r\n\r\n", "Q" + QString(43, u'_')},
        {"a blank is kept", " \r\n", QString(44, u' ')},
        {"lines after the 44th are not read", QByteArray("A\r\n").repeated(44) + "B\r\n", QString(44, u'A')},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(ReadBytes(c.bytes)), c.boxes) << c.name;
}

TEST(KeySchemeFile, AMissingFileEmptiesEveryBox) {
    QTemporaryDir dir;
    // A file that is not there loads as a default-constructed scheme.
    EXPECT_EQ(ReadSchemeFile(dir.filePath("none.key")), KeyScheme{});
}

// A FIFO named by the dialog or by "keyfile" is refused without waiting for
// a writer (the program would hang in the open).
TEST(KeySchemeFile, AFifoIsRefusedAtOnce) {
    testing::Fifo fifo("keys.key");
    ASSERT_TRUE(fifo.made());
    // Seeded with the built-in scheme so the test can see ReadSchemeFile replaced it with an empty
    // one.
    KeyScheme read = BuiltInScheme();
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { read = ReadSchemeFile(fifo.path()); }));
    EXPECT_EQ(read, KeyScheme{});
    // Seeded with a value so that a nullopt answer is visible.
    std::optional<QString> atStart = fifo.path();
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { atStart = StartupSchemePath(fifo.path()); }));
    EXPECT_FALSE(atStart.has_value());
}

TEST(KeySchemeFile, SaveNames) {
    // ".key" is added unless the name already ends in it in any case. "minekey" lacks the dot, so
    // it still gets the suffix. Surrounding blanks and a trailing NUL are dropped, and an empty or
    // blank answer gives an empty name.
    const std::pair<QString, QString> cases[] = {
        {"/s/mine", "/s/mine.key"},
        {"/s/mine.key", "/s/mine.key"},
        {"/s/mine.KeY", "/s/mine.KeY"},
        {"/s/mine.key.txt", "/s/mine.key.txt.key"},
        {"/s/minekey", "/s/minekey.key"},
        {"  /s/mine  ", "/s/mine.key"},
        {QStringLiteral("/s/mine") + QChar(u'\0'), "/s/mine.key"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [answer, saved] : cases) EXPECT_EQ(SchemeSaveName(answer), saved) << answer.toStdString();
}

TEST(KeySchemeFile, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.key");
    const QByteArray old = "Q\r\n";
    ASSERT_TRUE(WriteAll(path, old));
    std::optional<QString> failure;
    {
        // 132 bytes exceed the 50-byte limit, so the write fails with EFBIG. The inner scope lifts
        // the limit before the file is read back.
        FileSizeLimit limit(50);
        failure = SaveSchemeFile(path, BuiltInScheme());
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(ReadAll(path), old);
    // Hidden files are listed too: the failed save must leave no second file, temporary or
    // otherwise, beside old.key.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.key"});
}

// Only a readable file whose name ends in lower-case ".key" is accepted. MINE.KEY, a missing file
// and the default name as given are all refused.
TEST(KeySchemeFile, StartUpOpensOnlyAReadableFileEndingInLowerCaseKey) {
    QTemporaryDir dir;
    const QString lower = dir.filePath("mine.key");
    const QString upper = dir.filePath("MINE.KEY");
    ASSERT_TRUE(WriteAll(lower, "Q\r\n"));
    ASSERT_TRUE(WriteAll(upper, "Q\r\n"));
    EXPECT_EQ(StartupSchemePath(lower), lower);
    EXPECT_FALSE(StartupSchemePath(upper).has_value());
    EXPECT_FALSE(StartupSchemePath(dir.filePath("gone.key")).has_value());
    EXPECT_FALSE(StartupSchemePath(QLatin1String(kKeyFileDefault)).has_value());
}

// A chosen path is stored unchanged. An empty one becomes keyboard.key in the given folder.
TEST(KeySchemeFile, KeyFileSettingKeepsTheFullPath) {
    EXPECT_EQ(KeyFileSettingValue("/elsewhere/mine.key", "/data"), "/elsewhere/mine.key");
    EXPECT_EQ(KeyFileSettingValue("", "/data"), "/data/keyboard.key");
}

}  // namespace
}  // namespace zl::keyscheme
