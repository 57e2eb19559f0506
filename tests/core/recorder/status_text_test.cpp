// The status line's long texts: the folders of the paths in them give way,
// shortened in their middle, so that the file's name and the reason after it
// stay whole on the line.
#include "core/recorder/status_text.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using zl::recorder::ShortenFolders;

namespace {

TEST(StatusText, FoldersGiveWayAndNamesAndReasonsStayWhole) {
    const struct Case {
        const char* name;
        QString text;
        int spare;  // characters the line is short of (negative: room left)
        QString shown;
    } cases[] = {
        {"a text that fits stays as it is", "Finished Encoding /home/me/take.wav", -3,
         "Finished Encoding /home/me/take.wav"},
        {"the folder before the name and the reason",
         "Encoding failed: the MP3 file /home/me/Music/takes/take 1.mp3 could not be written: Permission denied", 10,
         "Encoding failed: the MP3 file /home\u2026akes/take 1.mp3 could not be written: Permission denied"},
        {"blanks in the folder and in the name", "Finished Encoding /home/me/My Music/take 1.wav", 6,
         "Finished Encoding /home/\u2026usic/take 1.wav"},
        {"a path on a line of its own", "Recording to a Temp file: \n/var/tmp/recordings/zl-rec-0001.wav", 12,
         "Recording to a Temp file: \n/var\u2026gs/zl-rec-0001.wav"},
        {"two paths share the cut", "Can't save /aa/bbbb/x.wav as /cc/dddddd/y.wav: Is a directory", 8,
         "Can't save /aa\u2026b/x.wav as /cc\u2026d/y.wav: Is a directory"},
        {"a slash in the reason is no path", "File was NOT saved as /mnt/usb/disk/take.wav: Input/output error", 5,
         "File was NOT saved as /mnt\u2026isk/take.wav: Input/output error"},
        {"too tight for anything: the shortest form", "Finished Encoding /home/me/take.wav", 30,
         "Finished Encoding /\u2026/take.wav"},
        {"no path: nothing to shorten", "The Source file holds A-law samples: the MP3 encoder takes PCM samples only.",
         20, "The Source file holds A-law samples: the MP3 encoder takes PCM samples only."},
        {"a name without its folder stays", "take 1.wav has been saved as take 2.wav", 5,
         "take 1.wav has been saved as take 2.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype room = c.text.size() - c.spare;
        const auto fits = [room](const QString& text) { return text.size() <= room; };
        EXPECT_EQ(ShortenFolders(c.text, fits), c.shown);
    }
}

}  // namespace
