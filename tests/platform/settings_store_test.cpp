#include "platform/settings_store.h"

#include <QStringList>
#include <gtest/gtest.h>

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
