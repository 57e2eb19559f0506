#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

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
