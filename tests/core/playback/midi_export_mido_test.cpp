// The exported file read back by an independent reader (python3-mido through
// tests/tools/check_midi.py): header, tempo and time signature, programs,
// channels with percussion on channel 10, and note times in ticks are what
// the score says.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>
#include <vector>

#include "core/playback/midi_export.h"
#include "support/score_file_test_support.h"

using namespace zl;
using namespace zl::testing;

namespace {

const char* const kPython = "/usr/bin/python3";

QString checkerScript() {
    return QStringLiteral(ZL_TEST_TOOLS_DIR "/check_midi.py");
}

// (tick, kind, channel, key or program, velocity) with kind "on", "off" or "program".
using Event = std::tuple<int, QString, int, int, int>;

struct Expected {
    std::vector<std::vector<Event>> tracks = std::vector<std::vector<Event>>(13);
    void note(int track, int channel, int key, int velocity, int firstColumn, int endColumn) {
        tracks[static_cast<std::size_t>(track)].push_back({firstColumn * 12, "on", channel, key, velocity});
        tracks[static_cast<std::size_t>(track)].push_back({endColumn * 12, "off", channel, key, 0});
    }
    void program(int track, int program, int column) {
        tracks[static_cast<std::size_t>(track)].push_back({column * 12, "program", track, program, 0});
    }
};

// A small song and, written out by hand, what a MIDI reader must find in it.
ScoreModel fixtureScore(Expected& want, TrackHideFlags& hidden) {
    ScoreModel m = MakeScore();
    m.Tempo = 90;
    m.MeasureBeats = 8;

    PutNote(m, 0, 60, 0, 3, 24, 100);  // key 67, columns 0..3
    want.program(0, 24, 0);
    want.note(0, 0, 67, 100, 0, 4);
    PutNote(m, 0, 55, 4, 5, 24, 80);   // key 72, a Major chord
    for (int c = 4; c <= 5; ++c) m.ChordArray.set(1, c, 1);
    want.note(0, 0, 72, 80, 4, 6);
    for (int key : {76, 79, 84}) want.note(0, 0, key, 52, 4, 6);

    PutNote(m, 2, 70, 2, 2, 40, 64);   // key 57
    PutNote(m, 2, 70, 8, 9, 41, 127);
    want.program(2, 40, 2);
    want.note(2, 2, 57, 64, 2, 3);
    want.program(2, 41, 8);
    want.note(2, 2, 57, 127, 8, 10);

    PutNote(m, 5, 10, 0, 30, 3, 90);   // hidden: no events, no length
    hidden[5] = true;

    for (int c : {0, 4, 8}) {
        PutNote(m, 8, 0, c, c, 128, 120);  // bass drum, key 35
        want.note(8, 9, 35, 120, c, c + 1);
    }
    for (int c : {2, 6}) {
        PutNote(m, 9, 0, c, c + 1, 131, 100);  // key 38
        want.note(9, 9, 38, 100, c, c + 2);
    }
    PutNote(m, 12, 0, 1, 1, 170, 70);  // key 77
    want.note(12, 9, 77, 70, 1, 2);
    return m;
}

struct CheckerRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CheckerRun runChecker(const QString& midiPath) {
    CheckerRun run;
    QProcess p;
    p.start(kPython, {checkerScript(), midiPath});
    if (!p.waitForFinished(60000)) return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

}  // namespace

TEST(MidiExportMido, AnIndependentReaderFindsWhatTheScoreSays) {
    if (!QFileInfo::exists(kPython)) GTEST_SKIP() << kPython << " is missing";
    Expected want;
    TrackHideFlags hidden{};
    ScoreModel m = fixtureScore(want, hidden);
    const auto result = midiexport::ExportMidi(m, hidden);

    QTemporaryDir dir;
    const QString path = dir.filePath("fixture.mid");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(result.bytes);
    f.close();

    const CheckerRun run = runChecker(path);
    if (run.exitCode == 3) GTEST_SKIP() << "python3-mido is missing: " << run.err.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject midi = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(midi["type"].toInt(), 1);
    EXPECT_EQ(midi["ticks_per_beat"].toInt(), 48);
    const QJsonArray tracks = midi["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 14);

    // The tempo track.
    const QJsonArray meta = tracks[0].toArray();
    ASSERT_EQ(meta.size(), 3);
    EXPECT_EQ(meta[0]["type"].toString(), "set_tempo");
    EXPECT_EQ(meta[0]["tempo"].toInt(), 60000000 / 90);
    EXPECT_EQ(meta[1]["type"].toString(), "time_signature");
    EXPECT_EQ(meta[1]["numerator"].toInt(), 4);
    EXPECT_EQ(meta[1]["denominator"].toInt(), 8);
    EXPECT_EQ(meta[1]["clocks_per_click"].toInt(), 24);
    EXPECT_EQ(meta[1]["notated_32nd_notes_per_beat"].toInt(), 8);
    EXPECT_EQ(meta[2]["type"].toString(), "end_of_track");

    // Every score track: its events, and the end of track after the last
    // column (L = 10 here, so at tick 132).
    for (int t = 0; t < 13; ++t) {
        const QJsonArray events = tracks[t + 1].toArray();
        std::vector<Event> got;
        for (const QJsonValue& v : events) {
            const QJsonObject e = v.toObject();
            const QString type = e["type"].toString();
            if (type == "note_on")
                got.push_back({e["tick"].toInt(), "on", e["channel"].toInt(), e["note"].toInt(), e["velocity"].toInt()});
            else if (type == "note_off")
                got.push_back({e["tick"].toInt(), "off", e["channel"].toInt(), e["note"].toInt(), 0});
            else if (type == "program_change")
                got.push_back({e["tick"].toInt(), "program", e["channel"].toInt(), e["program"].toInt(), 0});
            else
                EXPECT_EQ(type, "end_of_track") << "track " << t;
        }
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.last()["type"].toString(), "end_of_track");
        EXPECT_EQ(events.last()["tick"].toInt(), 11 * 12) << "track " << t;
        std::vector<Event> expected = want.tracks[static_cast<std::size_t>(t)];
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << "track " << t;
    }
}

TEST(MidiExportMido, TheReaderRejectsADamagedFile) {
    if (!QFileInfo::exists(kPython)) GTEST_SKIP() << kPython << " is missing";
    // The checker is only worth its word if it fails on a bad file.
    ScoreModel m = MakeScore();
    PutNote(m, 0, 60, 0, 1, 24, 100);
    QByteArray bytes = midiexport::ExportMidi(m, TrackHideFlags{}).bytes;
    bytes[51] = char(0xC8);  // the program number becomes a status byte
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.mid");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const CheckerRun run = runChecker(path);
    if (run.exitCode == 3) GTEST_SKIP() << "python3-mido is missing";
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
}
