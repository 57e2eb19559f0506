#include "platform/files/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <malloc.h>

#include "support/known_state.h"

using namespace zl::settings;

TEST(SettingsStore, KeysCompareWithoutCase) {
    SaveSetting("form1 Width", "15360");
    EXPECT_EQ(GetSetting("form1 width", "0"), "15360");
    EXPECT_EQ(GetSetting("FORM1 WIDTH", "0"), "15360");
    // A write under another spelling updates the one stored value.
    SaveSetting("form1 width", "9000");
    EXPECT_EQ(GetSetting("form1 Width", "0"), "9000");
    ReloadStore();
    EXPECT_EQ(GetSetting("Form1 WIDTH", "0"), "9000");
}

TEST(SettingsStore, ValuesRoundTripAsTextAndMissingKeysGiveTheDefault) {
    const QStringList values{"True", "-1", " 12 ", "3.5E+07", "", "a,b,c", "ünï"};
    for (const QString& v : values) {
        SaveSetting("Round trip", v);
        ReloadStore();
        EXPECT_EQ(GetSetting("round trip", "default"), v) << v.toStdString();
    }
    EXPECT_EQ(GetSetting("never written", "fallback"), "fallback");
    DeleteSetting("ROUND TRIP");
    EXPECT_FALSE(HasSetting("Round trip"));
    EXPECT_TRUE(StoreFilePath().endsWith("Zembrio LumoTesk 2.3.1.ini"));
}

TEST(SettingsStore, OtherSectionsKeepTheirOwnKeys) {
    SaveSetting("MPEGVideo", "in settings");
    SaveSectionSetting("MCI", "MPEGVideo", "mciqtz.drv");
    ReloadStore();
    EXPECT_EQ(GetSectionSetting("MCI", "mpegvideo", "None"), "mciqtz.drv");
    EXPECT_EQ(GetSetting("MPEGVideo"), "in settings");
    SaveSectionSetting("MCI", "MPEGVIDEO", "other");  // one value, whatever the spelling
    EXPECT_EQ(GetSectionSetting("MCI", "MPEGVideo"), "other");
    DeleteSectionSetting("MCI", "mpegVideo");
    EXPECT_EQ(GetSectionSetting("MCI", "MPEGVideo", "None"), "None");
    EXPECT_EQ(GetSetting("MPEGVideo"), "in settings");
    DeleteSetting("MPEGVideo");
}

// The file stays in the layout QSettings writes and reads: what either side
// writes, the other reads back unchanged, escapes and quotes included.
TEST(SettingsStore, TheFileReadsAndWritesLikeQSettings) {
    const QStringList values{"True", "-1", " 12 ", "3.5E+07", "", "a,b,c", "ünï", "x=y;z", "@home",
                             "tab\there", "line\nbreak", "quote\"back\\slash", "\x01" "1", "C:\\Songs\\a.sng"};
    ReloadStore();
    for (int i = 0; i < values.size(); ++i) SaveSetting(QString("ours %1").arg(i), values[i]);
    FlushStore();
    {
        QSettings theirs(StoreFilePath(), QSettings::IniFormat);
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(theirs.value(QString("Settings/ours %1").arg(i)).toString(), values[i]) << i;
        for (int i = 0; i < values.size(); ++i) theirs.setValue(QString("Settings/Theirs %1").arg(i), values[i]);
        theirs.sync();
    }
    ReloadStore();
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(GetSetting(QString("THEIRS %1").arg(i), "missing"), values[i]) << i;
        EXPECT_EQ(GetSetting(QString("ours %1").arg(i), "missing"), values[i]) << i;
        DeleteSetting(QString("ours %1").arg(i));
        DeleteSetting(QString("theirs %1").arg(i));
    }
    ReloadStore();
    EXPECT_FALSE(HasSetting("ours 0"));
    EXPECT_FALSE(HasSetting("Theirs 0"));
}

// Saving writes nothing at once: the changes of one turn of the event loop
// go to the file together, so a settings file of any size is written once
// per batch (and at the end of the program), not once per setting.
TEST(SettingsStore, SavesAreWrittenTogetherWhenTheEventLoopTurns) {
    ReloadStore();
    SaveSetting("Batch first", "1");
    QCoreApplication::processEvents();
    QFile file(StoreFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    for (int i = 0; i < 100; ++i) SaveSetting("Batch value", QString::number(i));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Batch%20value=99"));
    file.close();
    DeleteSetting("Batch first");
    DeleteSetting("Batch value");
    ReloadStore();
}

// The reset before each test leaves no setting behind, whether the last test's
// change already reached the file or still waited in memory for the event loop.
TEST(KnownState, ASettingWrittenBeforeTheResetIsGoneAfterIt) {
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "written to the file" : "still in memory");
        zl::settings::SaveSetting("LeftByAnEarlierTest", "1");
        if (written) zl::settings::FlushStore();
        zl::testing::ClearSettings();
        EXPECT_FALSE(zl::settings::HasSetting("LeftByAnEarlierTest"));
        zl::settings::ReloadStore();
        EXPECT_FALSE(zl::settings::HasSetting("LeftByAnEarlierTest"));
        EXPECT_FALSE(QFile::exists(zl::settings::StoreFilePath()));
    }
}

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// A file that begins with a UTF-8 byte-order mark (as some editors save it)
// reads as QSettings reads it: the mark is no part of the first section's
// name, and a later write keeps every key in its section.
TEST(SettingsStore, AByteOrderMarkBeforeTheFirstSectionIsSkipped) {
    DiscardStore();
    PutFile(StoreFilePath(), "\xEF\xBB\xBF[Settings]\nDevices=3\n\n[MCI]\nMPEGVideo=mciqtz.drv\n");
    DiscardStore();
    EXPECT_EQ(GetSetting("Devices", "0"), "3");
    EXPECT_EQ(GetSectionSetting("MCI", "MPEGVideo"), "mciqtz.drv");
    SaveSetting("Volume", "50");
    ReloadStore();
    const QByteArray written = FileBytes(StoreFilePath());
    EXPECT_FALSE(written.contains("General")) << written.toStdString();
    QSettings theirs(StoreFilePath(), QSettings::IniFormat);
    EXPECT_EQ(theirs.value("Settings/Devices").toString(), "3");
    EXPECT_EQ(theirs.value("Settings/Volume").toString(), "50");
    EXPECT_EQ(theirs.value("MCI/MPEGVideo").toString(), "mciqtz.drv");
}

// A value too long to keep in memory (it stays in the file as read) reads
// back whole, survives writes of other keys unchanged, and can be replaced;
// a write that changes nothing leaves the file alone.
TEST(SettingsStore, ALongValueStaysWholeAndTheFileIsWrittenOnlyForAChange) {
    DiscardStore();
    const QByteArray longValue = QByteArray(300 * 1024, 'v') + "end";
    PutFile(StoreFilePath(), "[Settings]\r\nDevices=2\r\nLong = " + longValue + " \r\n[Other]\nx=1\n");
    DiscardStore();
    EXPECT_EQ(GetSetting("long"), QString::fromLatin1(longValue));
    EXPECT_EQ(GetSetting("Devices"), "2");
    const QByteArray before = FileBytes(StoreFilePath());
    SaveSetting("Devices", "2");
    SaveSetting("LONG", QString::fromLatin1(longValue));
    FlushStore();
    EXPECT_EQ(FileBytes(StoreFilePath()), before) << "nothing changed, nothing written";
    SaveSetting("Devices", "5");
    ReloadStore();
    EXPECT_EQ(GetSetting("Long"), QString::fromLatin1(longValue));
    EXPECT_EQ(GetSetting("Devices"), "5");
    EXPECT_EQ(GetSectionSetting("Other", "x"), "1");
    SaveSetting("Long", "short now");
    ReloadStore();
    EXPECT_EQ(GetSetting("Long"), "short now");
    EXPECT_LT(QFileInfo(StoreFilePath()).size(), 1000);
}

// Saving one value over and over, or deleting and saving it again, holds one
// copy of it, not one per save.
TEST(SettingsStore, SavingAValueOverAndOverTakesNoMoreMemory) {
    DiscardStore();
    SaveSetting("Warm up", "x");
    const QString kilobyte(1024, u'k');
    auto heapInUse = [] { return mallinfo2().uordblks; };
    const size_t before = heapInUse();
    for (int i = 0; i < 100000; ++i) {
        SaveSetting("Repeated", kilobyte + QString::number(i));
        if (i % 1000 == 0) DeleteSetting("Repeated");
    }
    const size_t after = heapInUse();
    EXPECT_LT(after, before + 4 * 1024 * 1024) << "grew by " << (after - before) / 1024 << " KiB";
    EXPECT_EQ(GetSetting("repeated"), kilobyte + "99999");
    DiscardStore();
}

// A write that fails (here the settings folder cannot be made) keeps the
// changes, says so once however many more changes fail, and the next write
// after the cause is gone saves them all.
TEST(SettingsStore, AFailedWriteIsToldOnceAndTriedAgainAtTheNextWrite) {
    const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir dir;
    const QString blocker = dir.filePath("blocker");
    PutFile(blocker, "a file where the folder should be");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + "/config"));
    DiscardStore();
    static QStringList told;
    told.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        told << m;
    });
    SaveSetting("First", "1");
    QCoreApplication::processEvents();
    SaveSetting("Second", "2");
    QCoreApplication::processEvents();
    const QStringList toldWhileFailing = told;
    ASSERT_TRUE(QFile::remove(blocker));
    SaveSetting("Third", "3");
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    const QByteArray written = FileBytes(blocker + "/config/Zembrio LumoTesk 2.3.1.ini");
    DiscardStore();
    qputenv("XDG_CONFIG_HOME", savedHome);
    ASSERT_EQ(toldWhileFailing.size(), 1) << toldWhileFailing.join("\n").toStdString();
    EXPECT_TRUE(toldWhileFailing[0].contains("Not a directory")) << toldWhileFailing[0].toStdString();
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(written.contains("First=1") && written.contains("Second=2") && written.contains("Third=3"))
        << written.toStdString();
}

// Sections of thousands of keys, and thousands of sections, read back key by
// key whatever the case, a later line of a key winning over an earlier one.
TEST(SettingsStore, ManyKeysAndManySectionsReadBack) {
    DiscardStore();
    QByteArray file = "[Settings]\n";
    for (int i = 0; i < 5000; ++i) file += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    file += "key17=again\n";
    for (int i = 0; i < 3000; ++i) file += "[Part" + QByteArray::number(i) + "]\nv=" + QByteArray::number(i) + "\n";
    PutFile(StoreFilePath(), file);
    DiscardStore();
    for (int i = 0; i < 5000; i += 7)
        ASSERT_EQ(GetSetting(QString("KEY%1").arg(i)), i == 17 ? "again" : QString::number(i)) << i;
    EXPECT_EQ(GetSetting("key17"), "again");
    for (int i = 0; i < 3000; i += 11) ASSERT_EQ(GetSectionSetting(QString("part%1").arg(i), "V"), QString::number(i)) << i;
    SaveSetting("key4999", "changed");
    SaveSetting("New key", "new");
    ReloadStore();
    EXPECT_EQ(GetSetting("Key4999"), "changed");
    EXPECT_EQ(GetSetting("new KEY"), "new");
    EXPECT_EQ(GetSetting("Key4998"), "4998");
    EXPECT_EQ(GetSectionSetting("Part2999", "v"), "2999");
}
