// The multimedia entries in the program's own settings and the test whether
// a device has played to its end.
#include "core/shell/multimedia_services.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/files/settings_store.h"

namespace zl {
namespace {

TEST(MciEntries, AMissingKeyReadsNoneAndAWrittenOneComesBack) {
    settings::DeleteSectionSetting("MCI", "MPEGVideo");
    EXPECT_EQ(ReadMciIniEntry("MPEGVideo"), "None");
    WriteMciIniEntry("MPEGVideo", "mciqtz.drv");
    settings::ReloadStore();
    EXPECT_EQ(ReadMciIniEntry("mpegvideo"), "mciqtz.drv");
    // The entry lives in the program's settings file, in its own section.
    EXPECT_TRUE(QFileInfo(settings::StoreFilePath()).absolutePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_EQ(settings::GetSetting("MPEGVideo", "absent"), "absent");
    // An answer buffer of 255 characters holds 254 of them.
    WriteMciIniEntry("Long", QString(300, 'x'));
    EXPECT_EQ(ReadMciIniEntry("Long"), QString(254, 'x'));
    settings::DeleteSectionSetting("MCI", "MPEGVideo");
    settings::DeleteSectionSetting("MCI", "Long");
}

TEST(MciPlayback, FinishedOnceThePositionReachesTheLength) {
    int lengthQueries = 0;
    int32_t lengthAnswer = 1000, positionAnswer = 0;
    const MciStatusSource source{[&](const QString& alias) {
                                     EXPECT_EQ(alias, "audiomp3");
                                     ++lengthQueries;
                                     return lengthAnswer;
                                 },
                                 [&](const QString&) { return positionAnswer; }};
    const struct {
        int32_t position;
        int16_t finished;
    } cases[] = {{0, 0}, {999, 0}, {1000, -1}, {1001, -1}, {-1, 0}};
    int32_t length = 0;
    for (const auto& c : cases) {
        positionAnswer = c.position;
        EXPECT_EQ(MciPlaybackFinished("audiomp3", length, source), c.finished) << c.position;
    }
    // The length was asked once and is kept by the caller.
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(lengthQueries, 1);
}

TEST(MciPlayback, AFailedLengthQueryKeepsTheDeviceUnfinishedUntilTheCallerResetsIt) {
    int32_t lengthAnswer = -1;
    const MciStatusSource source{[&](const QString&) { return lengthAnswer; }, [](const QString&) { return 5000; }};
    int32_t length = 0;
    EXPECT_EQ(MciPlaybackFinished("a", length, source), 0);
    EXPECT_EQ(length, -1);
    lengthAnswer = 10;
    EXPECT_EQ(MciPlaybackFinished("a", length, source), 0);  // -1 is not asked again
    length = 0;
    EXPECT_EQ(MciPlaybackFinished("a", length, source), -1);
    EXPECT_EQ(length, 10);
}

TEST(MciPlayback, WithoutACommandLayerNoDeviceEverFinishes) {
    SetMciStatusSource({});
    int32_t length = 0;
    EXPECT_EQ(MciPlaybackFinished("capture", length), 0);
    EXPECT_EQ(length, -1);
    SetMciStatusSource({[](const QString&) { return 3; }, [](const QString&) { return 3; }});
    length = 0;
    EXPECT_EQ(MciPlaybackFinished("capture", length), -1);
    SetMciStatusSource({});
}

}  // namespace
}  // namespace zl
