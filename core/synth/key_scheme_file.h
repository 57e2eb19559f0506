#pragma once
// Keyboard scheme files (".key") and the "keyfile" setting that names the
// scheme to open at start-up.
//
// File contract: exactly 44 lines, line k holding the text of letter box
// k - 1 trimmed of blanks (one character or nothing), each ended by CR LF;
// no header, at most 132 bytes. Characters are stored one byte each in
// Latin-1; a character Latin-1 cannot hold is written as an empty line, so
// it never comes back as a "?" that would match every key.
//
// Reading accepts CR LF or LF and never fails: box i gets the first character
// of line i + 1. A line past the end of the file leaves the previous line in
// place, so after a short file the remaining boxes repeat the last line read,
// and an empty or unreadable file empties all 44 boxes. Lines after the 44th
// are not read.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

#include "core/synth/key_scheme.h"

namespace zl::keyscheme {

inline constexpr const char* kSchemeExtension = ".key";
inline constexpr const char* kKeyFileSetting = "keyfile";
inline constexpr const char* kKeyFileDefault = "None";
// The name shown before any scheme is opened.
inline constexpr const char* kDefaultSchemeName = "keyboard.key";

QByteArray SchemeFileBytes(const KeyScheme& scheme);

KeyScheme ReadScheme(QIODevice& in);
KeyScheme ReadSchemeFile(const QString& path);

// Replaces the file atomically: a failed save keeps the old file. Empty on
// success, else the system's reason.
std::optional<QString> SaveSchemeFile(const QString& path, const KeyScheme& scheme);

// A file dialog's answer as the Open and Save buttons take it: surrounding
// blanks trimmed, then one trailing NUL dropped.
QString CleanDialogAnswer(const QString& answer);
// The file a save writes: the cleaned answer with ".key" appended unless its
// last four characters are ".key" in any case. Empty for an empty answer.
QString SchemeSaveName(const QString& answer);

// Start-up: the scheme to open for the setting's value, when the file is
// readable and its name ends in ".key" exactly as written (lower case).
std::optional<QString> StartupSchemePath(const QString& keyFileSetting);
// What the window stores in "keyfile" when it unloads: the full path of the
// scheme last opened, so one opened from another folder is found again; with
// none opened, "keyboard.key" in the program folder.
QString KeyFileSettingValue(const QString& lastOpenedPath, const QString& programFolder);

}  // namespace zl::keyscheme
