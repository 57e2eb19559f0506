/*
 * Small string helpers over QString with no shared state; each searches from the end of the text
 * for the last "." or "/".
 */
#include "core/base/text_helpers.h"

namespace zl {

std::optional<QString> TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul < 0) return std::nullopt;
    return text.left(nul);
}

QString ChangeExtension(const QString& path, const QString& extension) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return extension;
    return path.left(dot + 1) + extension;
}

QString SplitFileName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A trailing slash would leave nothing after it, so the path comes back whole: "a/b/" stays
    // "a/b/".
    if (slash < 0 || slash == path.size() - 1) return path;
    return path.mid(slash + 1);
}

bool HasExtension(const QString& path, const QString& extension) {
    return path.endsWith(extension, Qt::CaseInsensitive);
}

QString AppendExtensionIfMissing(const QString& path, const QString& extension) {
    return HasExtension(path, extension) ? path : path + extension;
}

}  // namespace zl
