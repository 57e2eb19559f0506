#pragma once
// Reading the logging MIDI device's file in tests: each line is a time stamp,
// a blank and the call ("open 0", "short 90 45 7F", "reset").
#include <QFile>
#include <QStringList>
#include <cstdlib>

#include "platform/midi/midi_out.h"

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

// Points the MIDI output at the logging device: `devices` outputs, all
// writing to `path`. The output is reset so that its next open takes them.
inline void UseMidiLog(const QString& path, const char* devices) {
    setenv("ZEMBRIO_MIDI_LOG", QFile::encodeName(path).constData(), 1);
    setenv("ZEMBRIO_MIDI_DEVICES", devices, 1);
    winmm::ResetMidiOutForTesting();
}

// Back to the system's own outputs (the built-in synthesizer first).
inline void StopMidiLog() {
    unsetenv("ZEMBRIO_MIDI_LOG");
    unsetenv("ZEMBRIO_MIDI_DEVICES");
    winmm::ResetMidiOutForTesting();
}

}  // namespace zl::testing
