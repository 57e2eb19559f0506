#pragma once
// Small builders shared by the score file and MIDI export tests: a score
// model of a given length, notes written as the editor writes them, and
// score file texts made of lines.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/score/score_model.h"

namespace zl::testing {

// An empty score of columns 0..songLength as the main window allocates it.
inline ScoreModel MakeScore(int32_t songLength = kMinSongLength) {
    ScoreModel m;
    m.SongLength = songLength;
    AllocateScore(m);
    return m;
}

// A note as the editor enters it: onset in `first`, held cells through
// `last`, its instrument in the onset column and its velocity one column on.
inline void PutNote(ScoreModel& m, int track, int row, int first, int last, int instrument,
                    int velocity = kDefaultVelocity) {
    m.NoteArray.set(track, first, row);
    for (int c = first + 1; c <= last; ++c) m.NoteArray.set(track, c, HeldValue(row));
    m.InstrumentArray.set(track, first, instrument);
    m.VolumeArray.set(track, EffectColumn(first), velocity);
}

// The text lines of a file written with CR LF (the last line end included).
inline QStringList FileLines(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A file made of the given lines, each ended by `lineEnd`.
inline QByteArray FileOf(const QStringList& lines, const char* lineEnd = "\r\n") {
    QByteArray out;
    for (const QString& l : lines) out += l.toLatin1() + lineEnd;
    return out;
}

// "v,v,...,v" with `count` values.
inline QString Repeated(const QString& value, int count) {
    QStringList l;
    for (int i = 0; i < count; ++i) l << value;
    return l.join(',');
}

// The cells `from`..`to` of one grid row, for comparisons.
inline QList<int> RowCells(const Grid& g, int row, int from, int to) {
    QList<int> out;
    for (int c = from; c <= to; ++c) out << g.get(row, c);
    return out;
}

}  // namespace zl::testing
