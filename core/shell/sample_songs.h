#pragma once
// The sample songs the tutorial works on. The program carries them as
// resources and writes them into the data folder's "media" folder, byte for
// byte; the main window's unload deletes them again.
//
// Eleven score files in the short layout (some end in up to three NUL bytes
// after their last line) and one Standard MIDI File; resources/samples holds
// them and the script that writes them.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace zl {

struct SampleSong {
    QString fileName;      // as written into the media folder
    QString resourcePath;  // empty: no resource of that name (nothing is written)
    qint64 bytes = 0;      // the size the resource has
};

// Every file name the two procedures handle, in the order they handle them:
// 101.sng to 105.sng, 201.sng to 205.sng, 104a.sng, 104b.sng, 333.mid,
// 301.sng. 204.sng and 205.sng have no resource.
const std::vector<SampleSong>& SampleSongs();

// The bytes of a sample's resource; empty when there is none.
QByteArray SampleBytes(const SampleSong& song);

// The data folder's "media" folder (not created by asking).
QString SampleFolder();

// Creates the media folder when missing and writes each sample whose file is
// missing there. An existing file, whatever it holds, is never overwritten.
// Every failing step is skipped.
void ExtractSampleFiles();

// Deletes every sample file the media folder holds, waiting 0.2 s after each
// deletion; the folder stays. Every failing step is skipped.
void RemoveSampleFiles();

}  // namespace zl
