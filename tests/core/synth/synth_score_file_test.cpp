// Saving a take as a score file: the file's lines, reading it back as a
// song, and the saves that must not lose anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "core/base/message_box.h"
#include "core/playback/score_file_io.h"
#include "support/player_fixture.h"
#include "core/synth/synth_score_file.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

using namespace zl;
using takes::Cell;

namespace {

using zl::testing::ReadFileBytes;
using zl::testing::WriteFileBytes;
using zl::testing::FileSizeLimit;

// The take of the conversion tests: the first key on row 60 held for 6
// ticks, no key for 12, the first key again for 6. It converts to the four
// cells 60, 1060, 1060, 1060.
takes::TakeLists heldPausedRepeated() {
    takes::TakeLists t;
    // 24 ticks: counts 1 to 6 mark the held key, and 0 marks a tick with no key.
    const int64_t holds[24] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    for (int64_t h : holds) {
        t.List1.Append(h);
        // Row 60 is stored for every tick, paused ones included.
        t.List3.Append(60);
    }
    return t;
}

QStringList linesOf(const QByteArray& bytes) {
    // Every line, the last included, must end in "\r\n". Splitting leaves an empty piece after the
    // last line end, which is then removed.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line end
    return lines;
}

}  // namespace

// Worked out from the file layout for K = 4 cells, instrument 24, file
// tempo "200": 108 lines.
TEST(SynthScoreFile, ASmallTakeSavesTheLinesOfItsFourCells) {
    QTemporaryDir dir;
    const QString path = dir.filePath("take.sng");
    takes::TakeLists t = heldPausedRepeated();
    int16_t tempo = 100;
    ASSERT_TRUE(takes::SaveTake(t, path, {2.5, 0, 24, QStringLiteral("200")}, tempo));

    QStringList expected = {"60,1060,1060,1060", "24,24,24,24"};
    for (int r = 1; r <= 12; ++r) expected << "-1" << "24";
    expected << " 200 " << "24,24,24,24,24,24,24,24,24,24,24,24,24";
    expected << "Polyphonics";
    for (int k = 0; k < 9; ++k) expected << "0,0,0,0,0";
    const std::pair<const char*, const char*> sections[] = {{"Volume", "127,127,127,127"},
                                                            {"Modulation_Change", "0,0,0,0"},
                                                            {"Pan_Change", "64,64,64,64"},
                                                            {"Reverb_Change", "0,0,0,0"},
                                                            {"Chorus_Change", "0,0,0,0"}};
    for (const auto& [word, line] : sections) {
        expected << word;
        for (int r = 0; r < 13; ++r) expected << line;
    }
    ASSERT_EQ(expected.size(), 108);
    EXPECT_EQ(linesOf(ReadFileBytes(path)), expected);

    // A save writes the file tempo back into `tempo` and empties the take lists.
    EXPECT_EQ(tempo, 200);
    EXPECT_EQ(t.TakeCount(), 0);
    EXPECT_EQ(t.List1.Count() + t.List4.Count() + t.List5.Count(), 0);
}

TEST(SynthScoreFile, TheSavedTakeOpensAsASongOfOneTrack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("take.sng");
    takes::TakeLists t = heldPausedRepeated();
    int16_t tempo = 100;
    ASSERT_TRUE(takes::SaveTake(t, path, {2.5, 12, 40, QStringLiteral("148")}, tempo));

    ScoreModel song;
    AllocateScore(song);
    scorefile::ReadScoreFile(path, song, scorefile::Layout::Full);
    // Transpose 12: the take sounded an octave up, row 48.
    const int16_t track0[] = {48, 1048, 1048, 1048, -1};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(song.NoteArray.get(0, c), track0[c]) << "column " << c;
    EXPECT_EQ(song.InstrumentArray.get(0, 0), 40);
    for (int r = 1; r < kTrackCount; ++r) {
        EXPECT_EQ(song.NoteArray.get(r, 0), -1) << "track " << r;
        EXPECT_EQ(song.TrackInstrument.get(r), 40) << "track " << r;
    }
    EXPECT_EQ(song.TrackUsed.get(0), -1);
    EXPECT_EQ(song.Tempo, 148);
    EXPECT_EQ(song.VolumeArray.get(0, 1), 127);
    EXPECT_EQ(song.PanArray.get(3, 4), 64);
}

TEST(SynthScoreFile, TrailingRestsStayInTrackZeroAndSetTheLineLengths) {
    takes::CellList cells;
    for (int64_t v : {55, 1055, -1, -1}) cells.Append(v);
    const QStringList lines = linesOf(takes::SynthScoreBytes(cells, 0, -5));
    EXPECT_EQ(lines[0], "55,1055,-1,-1");
    EXPECT_EQ(lines[1], "0,0,0,0");
    EXPECT_EQ(lines[26], "-5 ");
    EXPECT_EQ(lines[29], "0,0,0,0,0");        // chords: K + 1 values
    EXPECT_EQ(lines[39], "127,127,127,127");  // effects: K values
}

TEST(SynthScoreFile, FileTempoFromItsBox) {
    struct Case {
        const char* text;
        int16_t tempo;
    };
    const Case cases[] = {
        {"200", 200}, {"12.5", 12}, {"13.5", 14}, {"abc", 0}, {"-40", -40}, {"70000", 111}, {"32767", 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(takes::FileTempo(QString::fromLatin1(c.text), 111), c.tempo) << c.text;
}

TEST(SynthScoreFile, SaveNames) {
    // ".sng" is added unless the name already ends in it in any case. Surrounding blanks and a
    // trailing NUL are dropped, and a blank answer gives an empty name.
    const std::pair<QString, QString> cases[] = {
        {"take", "take.sng"},
        {"Take.SNG", "Take.SNG"},
        {"  /tmp/a b  ", "/tmp/a b.sng"},
        {QString("take") + QChar(0), "take.sng"},
        {"take.sng.mid", "take.sng.mid.sng"},
        {"   ", ""},
    };
    for (const auto& [answer, name] : cases) EXPECT_EQ(takes::SynthSaveName(answer), name) << answer.toStdString();
}

TEST(SynthScoreFile, ATakeTooShortToSaveSaysSoAndWritesNothing) {
    // A take of zero or one entry is refused with an OK-only "Nothing to save" box. No file is
    // written, and the take and tempo stay as they were.
    for (int entries : {0, 1}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("take.sng");
        takes::TakeLists t;
        for (int i = 0; i < entries; ++i) {
            t.List1.Append(1);
            t.List3.Append(60);
        }
        int16_t tempo = 100;
        ui::ScopedMessageBoxRecorder boxes;
        EXPECT_FALSE(takes::SaveTake(t, path, {}, tempo));
        ASSERT_EQ(boxes.calls().size(), 1u) << entries;
        EXPECT_EQ(boxes.calls()[0].text, "Nothing to save");
        EXPECT_EQ(boxes.calls()[0].style, ui::kMbOkOnly);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(tempo, 100);
        EXPECT_EQ(t.TakeCount(), entries);
    }
}

TEST(SynthScoreFile, ASavedTakeIsGoneSoASecondSaveSaysNothingToSave) {
    QTemporaryDir dir;
    takes::TakeLists t = heldPausedRepeated();
    int16_t tempo = 100;
    ASSERT_TRUE(takes::SaveTake(t, dir.filePath("one.sng"), {}, tempo));
    ui::ScopedMessageBoxRecorder boxes;
    // The first save emptied the take (TakeCount 0), so the second has nothing to write.
    EXPECT_FALSE(takes::SaveTake(t, dir.filePath("two.sng"), {}, tempo));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Nothing to save");
    EXPECT_FALSE(QFile::exists(dir.filePath("two.sng")));
}

// A write that fails keeps the old file, the take and the tempo, and the
// user reads which file and why; the same take then saves once the cause is
// gone.
TEST(SynthScoreFile, AFailedWriteKeepsTheOldFileAndTheTakeAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("take.sng");
    const QByteArray old(5000, 'o');
    ASSERT_TRUE(WriteFileBytes(path, old));
    takes::TakeLists t = heldPausedRepeated();
    // A copy of the take, to show the failed save left the lists untouched.
    const takes::TakeLists before = t;
    int16_t tempo = 100;
    {
        ui::ScopedMessageBoxRecorder boxes;
        bool saved = true;
        {
            // The 108-line file is longer than the 100-byte limit, so the write fails. The inner
            // scope lifts the limit before the checks and the retry.
            FileSizeLimit limit(100);
            saved = takes::SaveTake(t, path, {2.5, 0, 24, QStringLiteral("200")}, tempo);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_TRUE(boxes.calls()[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(boxes.calls()[0].text.contains("File too large")) << boxes.calls()[0].text.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    // Only take.sng may remain: the failed save must not leave its temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left";
    EXPECT_EQ(t.List1, before.List1);
    EXPECT_EQ(t.List3, before.List3);
    EXPECT_EQ(tempo, 100);

    ui::ScopedMessageBoxRecorder none;
    // With the limit gone, the same take saves, and the file now starts with its cell line.
    ASSERT_TRUE(takes::SaveTake(t, path, {2.5, 0, 24, QStringLiteral("200")}, tempo));
    EXPECT_TRUE(ReadFileBytes(path).startsWith("60,1060,1060,1060\r\n"));
    EXPECT_TRUE(none.calls().empty());
    EXPECT_EQ(t.TakeCount(), 0);
}

TEST(SynthScoreFile, AFolderThatIsNotThereKeepsTheTakeAndSaysWhichFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/take.sng");
    takes::TakeLists t = heldPausedRepeated();
    int16_t tempo = 100;
    ui::ScopedMessageBoxRecorder boxes;
    EXPECT_FALSE(takes::SaveTake(t, path, {}, tempo));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QDir::toNativeSeparators(path)));
    // The take keeps all 24 entries when the folder is missing.
    EXPECT_EQ(t.TakeCount(), 24);
    EXPECT_FALSE(QFile::exists(path));
}

namespace {
using SavedTakePlay = zl::testing::PlayerFixture;
}

// The saved take opened as the song and played by the player: program 40 on
// channel 0, key 79 (row 48, the take's row 60 an octave up) held over the
// four cells, at the file's tempo.
TEST_F(SavedTakePlay, TheSavedTakePlaysAsTrackZero) {
    QTemporaryDir dir;
    const QString path = dir.filePath("take.sng");
    takes::TakeLists t = heldPausedRepeated();
    int16_t tempo = 100;
    ASSERT_TRUE(takes::SaveTake(t, path, {2.5, 12, 40, QStringLiteral("200")}, tempo));
    // The file is read into the fixture's model, which the player then plays from column 0.
    scorefile::ReadScoreFile(path, model, scorefile::Layout::Full);
    ASSERT_EQ(model.Tempo, 200);

    player::PlayAndStop(env(), 0);
    EXPECT_EQ(midi(), (std::vector<std::string>{"B0 00 00", "B0 20 00", "C0 28 00", "B0 01 00", "B0 0A 40",
                                                "B0 5B 00", "B0 5D 00", "90 4F 7F", "80 4F 00", "reset"}))
        << joined();
    // The saved take's four cells are the columns the song uses.
    EXPECT_EQ(model.UsedColumns, 4);
}
