// The status line's long texts: the folders of the paths in them give way,
// shortened in their middle, then the file names (their start and extension
// kept), so that the reason after them stays whole on the line.
#include "core/recorder/status_text.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using zl::recorder::ShortenPaths;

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
         "Finished Encoding /\u2026/t\u2026.wav"},
        {"no path: nothing to shorten", "The Source file holds A-law samples: the MP3 encoder takes PCM samples only.",
         20, "The Source file holds A-law samples: the MP3 encoder takes PCM samples only."},
        {"a name without its folder stays", "take 1.wav has been saved as take 2.wav", 5,
         "take 1.wav has been saved as take 2.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype room = c.text.size() - c.spare;
        const auto fits = [room](const QString& text) { return text.size() <= room; };
        EXPECT_EQ(ShortenPaths(c.text, fits), c.shown);
    }
}

// A file name too long for the line even with its folders cut down gives
// way too, in its middle: its start and its extension stay, and so do the
// words after it and the reason, which is what the user needs to read.
TEST(StatusText, ALongFileNameGivesWayInItsMiddleAndTheReasonStays) {
    const QString longName("rehearsal of the brass band and the choir at the old town hall, "
                           "second evening, with us all (take 2)");
    ASSERT_EQ(longName.size() + 4, 104);
    const QString e = QString(QChar(0x2026));
    const struct Case {
        const char* name;
        QString text;
        QString shown;  // at most `room` characters
        int room;
    } cases[] = {
        {"a 104-character name in a folder the user cannot write",
         "Encoding failed: the MP3 file /home/me/Music/live at the old town/" + longName +
             ".mp3 could not be written: Permission denied",
         "Encoding failed: the MP3 file /" + e + "/rehearsal of the bra" + e +
             ".mp3 could not be written: Permission denied",
         98},
        {"the name at the end of the text", "Finished Encoding /home/me/" + longName + ".wav",
         "Finished Encoding /" + e + "/rehearsal" + e + ".wav", 35},
        {"a dotted name keeps its last extension", "Finished Encoding /home/me/take.1.of.many.many.many.wav",
         "Finished Encoding /" + e + "/take." + e + ".wav", 31},
        {"a name without an extension keeps its start", "Finished Encoding /home/me/" + longName,
         "Finished Encoding /" + e + "/rehearsal of" + e, 34},
        {"even the shortest name does not fit: its shortest form",
         "Encoding failed: the MP3 file /home/me/" + longName + ".mp3 could not be written: Permission denied",
         "Encoding failed: the MP3 file /" + e + "/r" + e + ".mp3 could not be written: Permission denied", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fits = [&c](const QString& text) { return text.size() <= c.room; };
        const QString shown = ShortenPaths(c.text, fits);
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
