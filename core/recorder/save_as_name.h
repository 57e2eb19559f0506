#pragma once
// The names of the recorder's "Save File As": the dialog's filter for the
// source's kind, and the final name, which always keeps the source's
// extension. Extensions are read from the file-name part only, so folders
// with a dot in their name (a hidden per-user data folder) change nothing.
#include <QString>

namespace zl::mci {

// ".wav", ".mid", ".mp3" or ".sng" in lower case, from the file-name part;
// empty when the name has no extension.
QString FileExtension(const QString& path);

// The dialog's filter for the source's extension; empty for other kinds.
QString SaveAsFilter(const QString& sourcePath);

// The chosen name with the source's extension: kept when it already ends in
// it (in any case), appended when its file-name part has no extension, put
// in place of another extension otherwise ("NEW.MP3" for a WAV source gives
// "NEW.wav"). A source without an extension leaves the name as chosen.
QString SettledSaveName(const QString& chosen, const QString& sourcePath);

// True when the file-name part has something before its extension.
bool HasBaseName(const QString& path);

}  // namespace zl::mci
