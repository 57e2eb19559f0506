#pragma once
// Moving a file to another name, replacing a file there: what "Save File
// As" of the recorder does. Within one file system the move is one rename,
// which replaces the target in a single step; across file systems the file
// is copied beside the target under a temporary name, renamed over it, and
// only then is the source removed. A failure leaves the source where it was
// (and the target as it was) and says why.
#include <QString>

namespace zl::mci {

// True when the file now lives at `target`; else `error` says why.
bool MoveFileReplacing(const QString& source, const QString& target, QString& error);

// The move's second way: copies `source` over `target`, which is replaced
// whole or not at all; the source stays. False with the system's reason.
bool CopyFileReplacing(const QString& source, const QString& target, QString& error);

}  // namespace zl::mci
