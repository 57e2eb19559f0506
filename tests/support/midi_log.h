#pragma once
// Reading the logging MIDI device's file in tests: each line is a time stamp,
// a blank and the call ("open 0", "short 90 45 7F", "reset").
#include <QFile>
#include <QStringList>

namespace zl::testing {

// The logged calls without their time stamps; empty when there is no log.
inline QStringList MidiLogCalls(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) out << QString::fromLatin1(line.mid(line.indexOf(' ') + 1));
    return out;
}

inline void ClearMidiLog(const QString& path) { QFile::resize(path, 0); }

}  // namespace zl::testing
