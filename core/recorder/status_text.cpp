#include "core/recorder/status_text.h"

#include <algorithm>
#include <vector>

namespace zl::recorder {
namespace {

// The characters of one folder that may be taken out: between the path's
// first "/" and the "/" before its file name.
struct Folder {
    qsizetype from = 0;  // first character after the leading "/"
    qsizetype length = 0;
};

bool StartsPath(const QString& text, qsizetype at) {
    if (text[at] != '/') return false;
    if (at == 0) return true;
    const QChar before = text[at - 1];
    return before.isSpace() || before == '"' || before == '\'' || before == '(' || before == '[';
}

std::vector<Folder> FoldersIn(const QString& text) {
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (StartsPath(text, i)) starts.push_back(i);
    std::vector<Folder> folders;
    for (size_t p = 0; p < starts.size(); ++p) {
        const qsizetype start = starts[p];
        qsizetype end = p + 1 < starts.size() ? starts[p + 1] : text.size();
        for (const QString& stop : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral(": ")}) {
            const qsizetype at = text.indexOf(stop, start);
            if (at >= 0) end = std::min(end, at);
        }
        const qsizetype last = text.lastIndexOf('/', end - 1);
        if (last > start + 1) folders.push_back({start + 1, last - start - 1});
    }
    return folders;
}

// The text with each folder cut to at most `keep` characters.
QString Shortened(const QString& text, const std::vector<Folder>& folders, qsizetype keep) {
    QString out;
    qsizetype at = 0;
    for (const Folder& f : folders) {
        out += QStringView(text).mid(at, f.from - at);
        if (f.length <= keep) {
            out += QStringView(text).mid(f.from, f.length);
        } else {
            const qsizetype tail = keep / 2;
            out += QStringView(text).mid(f.from, keep - tail);
            out += kFolderEllipsis;
            out += QStringView(text).mid(f.from + f.length - tail, tail);
        }
        at = f.from + f.length;
    }
    out += QStringView(text).mid(at);
    return out;
}

}  // namespace

QString ShortenFolders(const QString& text, const std::function<bool(const QString&)>& fits) {
    if (fits(text)) return text;
    const std::vector<Folder> folders = FoldersIn(text);
    if (folders.empty()) return text;
    // The longest share of each folder that still fits: fewer characters
    // never make a text longer, so the search may halve.
    qsizetype longest = 0;
    for (const Folder& f : folders) longest = std::max(longest, f.length);
    qsizetype low = 0, high = longest - 1;  // `longest` itself is the whole text
    QString best = Shortened(text, folders, 0);
    while (low <= high) {
        const qsizetype keep = (low + high) / 2;
        QString candidate = Shortened(text, folders, keep);
        if (fits(candidate)) {
            best = std::move(candidate);
            low = keep + 1;
        } else {
            high = keep - 1;
        }
    }
    return best;
}

}  // namespace zl::recorder
