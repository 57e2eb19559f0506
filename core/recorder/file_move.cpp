/*
 * Moves a file with rename. Only when rename reports a cross-device move (EXDEV) does it copy the
 * file through a fileio::AtomicFile and then remove the source. The copy streams in 64 KiB chunks
 * and stops at the first read, write or commit failure, with the reason in `error`.
 */
#include "core/recorder/file_move.h"

#include "platform/files/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zl::mci {
namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace

// Copies to a scratch file in the target's folder that replaces the target
// once it is complete, so the target is never left half written.
bool CopyFileReplacing(const QString& source, const QString& target, QString& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    fileio::AtomicFile out(target);
    if (!out.open()) {
        error = out.Reason();
        return false;
    }
    out.KeepModeOf(source);
    char buffer[65536];
    qint64 got = 0;
    while ((got = in.read(buffer, sizeof buffer)) > 0) {
        if (out.write(buffer, got) != got) {
            error = out.Reason();
            return false;
        }
    }
    // A negative count is a read error, told apart from the zero that ends the loop at end of
    // file.
    if (got < 0) {
        error = in.errorString();
        return false;
    }
    if (!out.Commit()) {
        error = out.Reason();
        return false;
    }
    return true;
}

bool MoveFileReplacing(const QString& source, const QString& target, QString& error) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) == 0) return true;
    // Any failure other than crossing file systems is final, reported in the system's words for
    // errno.
    if (errno != EXDEV) {
        error = systemError(errno);
        return false;
    }
    if (!CopyFileReplacing(source, target, error)) return false;
    // The target already holds the copy here, so a failed removal leaves the file in both places,
    // and the message says so.
    if (std::remove(from.constData()) != 0) {
        error = QStringLiteral("the copy was saved, but the original could not be removed: ") + systemError(errno);
        return false;
    }
    return true;
}

}  // namespace zl::mci
