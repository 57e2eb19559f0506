// New recordings' names: a drawn number whose WAV or MP3 exists is drawn
// again, and nothing in the folder is touched.
#include "core/recorder/temp_recording_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using zl::recorder::NewTemporaryRecordingPath;

namespace {

TEST(TemporaryRecordingName, DrawsAgainUntilNeitherFileExists) {
    QTemporaryDir dir;
    for (const char* kept : {"5.wav", "7.mp3"}) {
        QFile f(dir.filePath(kept));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // r maps to Int(r * 99999 + 1).
    auto number = [](int n) { return (n - 1 + 0.5) / 99999.0; };
    struct Case {
        const char* name;
        std::vector<double> draws;
        QString expected;
    };
    const Case cases[] = {
        {"free at once", {number(42)}, "42.wav"},
        {"WAV kept, MP3 kept, then free", {number(5), number(7), number(9)}, "9.wav"},
        {"the ends of the range", {0.0}, "1.wav"},
        {"the top", {0.99999999}, "99999.wav"},
        {"out-of-range draws skipped", {-0.5, 1.0, number(3)}, "3.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::deque<double> draws(c.draws.begin(), c.draws.end());
        const QString path = NewTemporaryRecordingPath(dir.path(), [&] {
            const double r = draws.empty() ? 0.5 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return r;
        });
        EXPECT_EQ(path, dir.filePath(c.expected));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A generator that keeps hitting taken numbers ends in a scan.
    const QString scanned = NewTemporaryRecordingPath(dir.path(), [&] { return number(5); });
    EXPECT_EQ(scanned, dir.filePath("1.wav"));
    // The default generator gives a free name in range.
    const QString any = NewTemporaryRecordingPath(dir.path());
    const int n = QFileInfo(any).completeBaseName().toInt();
    EXPECT_TRUE(n >= 1 && n <= 99999);
}

}  // namespace
