// The lesson "Recording a score" clicked through with tips off: it leaves one
// encoded recording of the demo score in Songs (the WAV deleted after the
// encoding) and the recorder's preferences it chose, stored when the
// recorder closes.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/files/data_folder.h"
#include "tutorial_fixture.h"
#include "windows/recorder/record.h"

namespace zl {
namespace {

using testing::TutorialTest;

// The recordings in Songs: files named by a number, of the given extension.
QStringList recordings(const QString& extension) {
    const QRegularExpression numbered(QStringLiteral("^\\d+\\.%1$").arg(extension));
    return QDir(datafolder::SongsFolder()).entryList(QDir::Files).filter(numbered);
}

TEST_F(TutorialTest, TheRecordingLessonLeavesOneMp3OfTheDemoAndItsPreferences) {
    Wiz& w = openTutorial();
    for (int16_t step : {1, 2, 3, 4}) w.L1R_Click(step);
    Record& r = record();
    EXPECT_EQ(r.SSTab1->Tab(), 0);
    EXPECT_TRUE(r.Optsourcesng->Value());
    Shared().Score.Tempo = 400;  // the demo's song, played in short steps
    w.L1R_Click(5);

    const QStringList mp3 = recordings("mp3");
    EXPECT_EQ(mp3.size(), 1) << QDir(datafolder::SongsFolder()).entryList().join('|').toStdString();
    EXPECT_TRUE(recordings("wav").isEmpty());
    if (mp3.size() == 1) {
        EXPECT_GT(QFileInfo(datafolder::SongsFolder() + "/" + mp3.front()).size(), 0);
        EXPECT_TRUE(r.Text6->Text().endsWith(mp3.front())) << r.Text6->Text().toStdString();
    }
    EXPECT_EQ(Shared().Run.RecordingActive, 0);

    r.Unload();
    EXPECT_EQ(settings::GetSetting("autoencode"), "1");
    EXPECT_EQ(settings::GetSetting("Delete WAV"), "1");
    EXPECT_EQ(settings::GetSetting("Show note position"), "0");
}

}  // namespace
}  // namespace zl
