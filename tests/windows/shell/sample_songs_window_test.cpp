// The sample songs in the program: the tutorial writes them, the main
// window's unload deletes them, every score sample opens with the tracks,
// instruments and tempo the lessons act on, and the MIDI sample reads back
// in an independent reader.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "core/shell/sample_songs.h"
#include "platform/files/data_folder.h"
#include "support/main_window_fixture.h"
#include "windows/tutorial/wiz.h"

namespace zl {
namespace {

// Each test gets a program folder of its own.
class SampleSongsInTheProgram : public testing::MainWindowTest {
protected:
    // The data home points into this test's temporary folder before the base set-up loads the main
    // window, so every folder the program uses is this test's own.
    void SetUp() override {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
        MainWindowTest::SetUp();
    }
    // The tutorial goes before the main window's tear-down, and the old data home is restored
    // last, once the program is done with its folders.
    void TearDown() override {
        if (ui::IsLoaded<Wiz>()) wiz().Unload();
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", saved_);
    }
    // Only files, sorted by name; an absent folder gives an empty list.
    static QStringList media() { return QDir(SampleFolder()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir data_;
    QByteArray saved_;
};

TEST_F(SampleSongsInTheProgram, TheTutorialWritesThemAndTheMainWindowsUnloadDeletesThem) {
    Form1& w = form1();
    EXPECT_TRUE(QDir(datafolder::ProgramFolder() + "/Songs").exists());
    EXPECT_FALSE(QDir(SampleFolder()).exists());  // nothing is written before a lesson needs it

    wiz().Show(ui::kModeless, &w);
    // Showing the tutorial writes the twelve sample files.
    EXPECT_EQ(media().size(), 12);
    wiz().Unload();
    // The sample is replaced by four bytes so that the next showing can be seen to write it again,
    // at its 372 bytes.
    QFile changed(SampleFolder() + "/101.sng");
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("mine");
    changed.close();
    wiz().Show(ui::kModeless, &w);  // the tutorial writes its demo songs afresh
    EXPECT_EQ(QFileInfo(SampleFolder() + "/101.sng").size(), 372);

    // The main window's unload empties the sample folder but leaves the folder itself.
    w.Unload();
    EXPECT_TRUE(media().isEmpty());
    EXPECT_TRUE(QDir(SampleFolder()).exists());
}

// What a score sample holds once the main window has read it.
struct Expected {
    const char* file;
    int16_t tempo;
    std::map<int, int16_t> tracks;  // track -> instrument of its notes
    int lastColumn;                 // over all tracks
};

// A cell counts as a note when its NoteArray value lies from 0 to 999; each such cell's instrument
// goes into its track's set, so a track with two instruments shows both and a track with no notes
// is absent.
std::map<int, std::set<int16_t>> instrumentsByTrack(const ScoreModel& m) {
    std::map<int, std::set<int16_t>> out;
    for (int t = 0; t <= 12; ++t)
        for (int c = 0; c <= m.SongLength; ++c)
            if (m.NoteArray.get(t, c) >= 0 && m.NoteArray.get(t, c) < 1000) out[t].insert(m.InstrumentArray.get(t, c));
    return out;
}

// Any value other than -1 counts here, even 1000 and over; an empty score gives -1.
int lastNoteColumn(const ScoreModel& m) {
    int last = -1;
    for (int t = 0; t <= 12; ++t)
        for (int c = 0; c <= m.SongLength; ++c)
            if (m.NoteArray.get(t, c) != -1) last = std::max(last, c);
    return last;
}

TEST_F(SampleSongsInTheProgram, EveryScoreSampleOpensWithItsTracksInstrumentsAndTempo) {
    const Expected cases[] = {
        {"101.sng", 70, {{0, 24}}, 36},
        {"102.sng", 70, {{0, 24}, {1, 24}}, 36},
        {"103.sng", 70, {{0, 24}, {1, 24}, {2, 24}}, 36},
        {"104.sng", 70, {{0, 24}, {1, 24}, {2, 24}, {8, 128}}, 36},
        {"104a.sng", 70, {{0, 24}, {1, 24}, {2, 24}, {8, 128}}, 36},
        {"104b.sng", 70, {{0, 24}, {1, 24}, {2, 24}, {8, 128}}, 36},
        {"105.sng", 70, {{0, 24}, {1, 24}, {2, 24}, {8, 128}}, 110},
        {"201.sng", 80, {{8, 128}}, 10},
        {"202.sng", 80, {{8, 128}, {10, 153}}, 10},
        {"203.sng", 80, {{8, 128}, {10, 153}, {11, 131}}, 10},
        {"301.sng", 80, {{1, 26}, {8, 132}}, 21},
    };
    // The samples are written directly, without the tutorial.
    ExtractSampleFiles();
    Form1& w = form1();
    // Every case opens into the one shared score model, which m keeps referring to.
    ScoreModel& m = Shared().Score;
    std::map<QString, std::vector<int16_t>> track0;
    for (const Expected& e : cases) {
        w.OpenFile(SampleFolder() + '/' + e.file);
        EXPECT_EQ(m.Tempo, e.tempo) << e.file;
        std::map<int, std::set<int16_t>> want;
        // Comparing whole maps also demands that tracks not listed hold no notes.
        for (const auto& [t, inst] : e.tracks) want[t] = {inst};
        EXPECT_EQ(instrumentsByTrack(m), want) << e.file;
        EXPECT_EQ(lastNoteColumn(m), e.lastColumn) << e.file;
        // Columns 0 to 36 of track 0 are kept per file for the melody checks after the loop.
        for (int c = 0; c <= 36; ++c) track0[e.file].push_back(m.NoteArray.get(0, c));
        // Copies at offsets 37 and 74 cover columns 0 to 110, the 110 listed as this sample's last
        // column.
        if (QString(e.file) == "105.sng")  // three times the material of 104
            for (int t : {0, 1, 2, 8})
                for (int c = 0; c < 37; ++c) {
                    EXPECT_EQ(m.NoteArray.get(t, c + 37), m.NoteArray.get(t, c)) << t << " " << c;
                    EXPECT_EQ(m.NoteArray.get(t, c + 74), m.NoteArray.get(t, c)) << t << " " << c;
                }
    }
    // The lessons' songs share their melody; 104a and 104b differ from 104
    // only in the note of column 7.
    EXPECT_EQ(track0["101.sng"], track0["104.sng"]);
    // For each variant, a column matches 104 exactly when it is not column 7.
    for (const char* variant : {"104a.sng", "104b.sng"})
        for (int c = 0; c <= 36; ++c)
            EXPECT_EQ(track0[variant][c] == track0["104.sng"][c], c != 7) << variant << " " << c;
    // 104a has no entry at column 7 (-1); 104b has a note there.
    EXPECT_EQ(track0["104a.sng"][7], -1);
    EXPECT_GE(track0["104b.sng"][7], 0);
}

TEST_F(SampleSongsInTheProgram, TheFourPartDemoPlaysOnItsFourChannels) {
    ExtractSampleFiles();
    Form1& w = form1();
    w.OpenFile(SampleFolder() + "/104.sng");
    // Raised after the file is read, so only the playback speed changes.
    Shared().Score.Tempo = 400;  // the same notes, faster
    clearMidiLog();
    w.PlayAndStop_Click(0);
    const QStringList calls = midiCalls();
    // C0 to C2 are program changes on channels 0 to 2, and 18 hex is program 24, the instrument of
    // tracks 0 to 2 above.
    for (const char* program : {"short C0 18 00", "short C1 18 00", "short C2 18 00"})
        EXPECT_TRUE(calls.contains(program)) << program;
    // Note-ons on channels 0, 1, 2 and 9; filter matches by substring, so any velocity passes.
    for (const char* noteOn : {"short 90 45", "short 91 3C", "short 92 2D", "short 99 23"})
        EXPECT_FALSE(calls.filter(noteOn).isEmpty()) << noteOn;  // each part's first note
}

TEST_F(SampleSongsInTheProgram, TheMidiSampleReadsBackInAnIndependentReader) {
    ExtractSampleFiles();
    QProcess p;
    const QString script = QStringLiteral(ZL_TEST_TOOLS_DIR "/check_midi.py");
    p.start("/usr/bin/python3", {script, SampleFolder() + "/333.mid"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Exit code 3 skips the test rather than failing it; any other nonzero code fails with the
    // script's error output.
    if (p.exitCode() == 3) GTEST_SKIP() << "python3-mido is missing";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject midi = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(midi["type"].toInt(), 1);
    EXPECT_EQ(midi["ticks_per_beat"].toInt(), 48);
    const QJsonArray tracks = midi["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 14);
    // Each event of interest becomes one string, so repeats and order do not matter.
    std::set<QString> seen;  // "type channel value"
    for (const QJsonValue& track : tracks)
        for (const QJsonValue& v : track.toArray()) {
            const QJsonObject e = v.toObject();
            const QString type = e["type"].toString();
            if (type == "set_tempo") seen.insert("tempo " + QString::number(e["tempo"].toInt()));
            if (type == "time_signature")
                seen.insert(QString("time %1/%2").arg(e["numerator"].toInt()).arg(e["denominator"].toInt()));
            if (type == "program_change")
                seen.insert(QString("program %1 %2").arg(e["channel"].toInt()).arg(e["program"].toInt()));
            if (type == "note_on") seen.insert("notes " + QString::number(e["channel"].toInt()));
        }
    // A set_tempo of 1000000 microseconds per beat is 60 beats a minute.
    const std::set<QString> wanted = {"tempo 1000000", "time 4/4",  "program 0 24", "program 1 24",
                                      "program 2 24",  "notes 0",   "notes 1",      "notes 2",
                                      "notes 9",       "notes 10"};
    for (const QString& w : wanted) EXPECT_TRUE(seen.count(w)) << w.toStdString();
}

}  // namespace
}  // namespace zl
