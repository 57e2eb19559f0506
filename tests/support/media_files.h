#pragma once
// Small media files made by the tests: a WAV or MP3 of a sine tone through
// libsndfile, and a Standard MIDI File with a tempo change.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sndfile.h>

#include <cmath>
#include <vector>

namespace zl::mci::testing {

// A stereo 440 Hz tone of `ms` milliseconds at `rate`; false when libsndfile
// cannot write the format.
inline bool WriteTone(const QString& path, int ms, int rate, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t frames = sf_count_t(ms) * rate / 1000;
    std::vector<float> data(static_cast<size_t>(frames) * 2);
    for (sf_count_t i = 0; i < frames; ++i)
        data[2 * i] = data[2 * i + 1] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * double(i) / rate));
    const bool ok = sf_writef_float(f, data.data(), frames) == frames;
    sf_close(f);
    return ok;
}

inline bool WriteWav(const QString& path, int ms, int rate = 44100) {
    return WriteTone(path, ms, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}
inline bool WriteMp3(const QString& path, int ms) {
    return WriteTone(path, ms, 44100, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

// One track, 96 ticks a quarter: a note for two quarters at 120 beats a
// minute (1000 ms), then the tempo doubles and a second note lasts two more
// quarters (500 ms): 1500 ms in all.
inline QByteArray MidiFileBytes() {
    const unsigned char track[] = {
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000
        0x00, 0xC0, 0x00,                          // piano
        0x00, 0x90, 60, 100,                       // note on
        0x81, 0x40, 0x80, 60, 0,                   // +192: note off
        0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // tempo 250000
        0x00, 0x90, 64, 100,                       // note on
        0x81, 0x40, 0x80, 64, 0,                   // +192: note off
        0x00, 0xFF, 0x2F, 0x00};
    QByteArray bytes("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
    bytes += QByteArray("MTrk", 4);
    const int len = sizeof track;
    bytes += char(0), bytes += char(0), bytes += char(len >> 8), bytes += char(len & 0xFF);
    bytes += QByteArray(reinterpret_cast<const char*>(track), len);
    return bytes;
}

inline bool WriteMidi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(MidiFileBytes()) > 0;
}

}  // namespace zl::mci::testing
