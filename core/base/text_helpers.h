#pragma once
// Text and path operations the windows share. Paths use "/" as the folder
// separator; file names keep their case, and extensions are compared without
// regard to case.
#include <QString>
#include <optional>

namespace zl {

// The text before the first NUL character. A text without any NUL (the empty
// text included) is an invalid argument: the result is empty (error 5,
// kVbInvalidArgument), and callers that trap errors go on without a value.
std::optional<QString> TrimAtNull(const QString& text);

// The path up to and including its last "." followed by `extension` (given
// without a dot: "mp3"). The last "." is searched over the whole text, folder
// names included, so "/a.b/file" with "mp3" gives "/a.mp3"; a path without
// any "." gives the extension alone.
QString ChangeExtension(const QString& path, const QString& extension);

// The file-name part: the text after the last "/". A path without "/" and a
// path that ends in "/" are returned whole; an empty path gives "".
QString SplitFileName(const QString& path);

// True when `path` ends in `extension` (with its dot: ".sng"), compared
// without regard to case.
bool HasExtension(const QString& path, const QString& extension);

// `path` with `extension` (with its dot) appended unless it already ends in
// it, compared without regard to case: what the writers do with a chosen name.
QString AppendExtensionIfMissing(const QString& path, const QString& extension);

}  // namespace zl
