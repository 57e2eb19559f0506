#pragma once
// Which WAV file is encoded and into which MP3 file: the checks on the file
// box's text, the MP3 name beside the WAV, and the questions when that name
// is taken (replace it, or pick another in the save dialog).
#include "core/recorder/mp3_encode.h"

#include <QString>
#include <functional>

namespace zl::recorder {

struct EncodeSource {
    QString path;   // what the file box and the recording path now hold
    QString error;  // the status line's text when the file cannot be encoded
    bool Usable() const { return !path.isEmpty() && error.isEmpty(); }
};

// The file box's text, trimmed: empty gives nothing to do (no error); a
// missing file empties the name and gives "The Source file is not a Wave
// file, or does not exist."; a name not ending in ".wav" gives "The Source
// file is not a Wave file."; a ".wav" the encoder does not take gives the
// reason of ReadEncodableWav.
EncodeSource CheckEncodeSource(const QString& fileBoxText);

// The save dialog of the encoder ("MP3 (*.mp3)|*.mp3", "Save As", the
// current folder, default name "audio.mp3"); returns the chosen path or ""
// when cancelled.
using Mp3SaveDialog = std::function<QString()>;

struct Mp3Name {
    QString path;    // empty: do not encode
    QString status;  // the status line's text when not encoding
};

// The MP3 name for `wavPath`: the same name with "mp3" when free; when it
// leads to the WAV itself (a link, a hard link), refused with
// TargetIsSourceText and no question; when taken by another file,
// asks "<name> already exists. Do you want to replace the file?" (Yes
// keeps the name, and the encoding replaces the file once it is done; No
// opens the save dialog).
Mp3Name ChooseMp3Name(const QString& wavPath, const Mp3SaveDialog& saveDialog);

// The MP3 file the save dialog's answer names: ".mp3" appended when the name
// holds none; empty when it holds one elsewhere ("a.mp3.old"), which is
// refused.
QString Mp3DialogName(const QString& answer);

struct EncodeToMp3Result {
    EncodeOutcome outcome;
    QString status;      // the status line's new text; empty: leave it
    QString fileBoxText; // the MP3 written, else the WAV
};

// Chooses the name, then encodes (request.mp3Path is ignored).
EncodeToMp3Result EncodeToMp3(EncodeRequest request, EncodeIo& io, const Mp3SaveDialog& saveDialog);

}  // namespace zl::recorder
