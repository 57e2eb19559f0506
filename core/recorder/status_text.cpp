#include "core/recorder/status_text.h"

#include <algorithm>
#include <vector>

namespace zl::recorder {
namespace {

// The parts of one path that may give way: its folder, between the path's
// first "/" and the "/" before its file name, and the file name's stem,
// before its extension.
struct Path {
    qsizetype folderFrom = 0;  // first character after the leading "/"
    qsizetype folderLength = 0;
    qsizetype nameFrom = 0;
    qsizetype stemLength = 0;
};

bool StartsPath(const QString& text, qsizetype at) {
    if (text[at] != '/') return false;
    if (at == 0) return true;
    const QChar before = text[at - 1];
    return before.isSpace() || before == '"' || before == '\'' || before == '(' || before == '[';
}

// True when an extension of one to five letters or digits, at least one a
// letter, follows the "." at `dot` and ends where the name can end: at
// `end`, before a blank or punctuation, or before a sentence's full stop.
bool ExtensionAt(const QString& text, qsizetype dot, qsizetype end) {
    qsizetype after = dot + 1;
    bool letter = false;
    while (after < end && text[after].isLetterOrNumber()) letter |= text[after++].isLetter();
    if (!letter || after - dot - 1 > 5) return false;
    if (after == end) return true;
    const QChar next = text[after];
    if (next == '.') return after + 1 == end || text[after + 1].isSpace();
    return next.isSpace() || QStringLiteral(",;)]\"'").contains(next);
}

// The length of the stem of the file name from `from` on: up to its
// extension, or to `end` when there is none.
qsizetype StemLength(const QString& text, qsizetype from, qsizetype end) {
    for (qsizetype dot = from + 1; dot < end; ++dot)
        if (text[dot] == '.' && ExtensionAt(text, dot, end)) return dot - from;
    return end - from;
}

std::vector<Path> PathsIn(const QString& text) {
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (StartsPath(text, i)) starts.push_back(i);
    std::vector<Path> paths;
    for (size_t p = 0; p < starts.size(); ++p) {
        const qsizetype start = starts[p];
        qsizetype end = p + 1 < starts.size() ? starts[p + 1] : text.size();
        for (const QString& stop : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral(": ")}) {
            const qsizetype at = text.indexOf(stop, start);
            if (at >= 0) end = std::min(end, at);
        }
        const qsizetype last = text.lastIndexOf('/', end - 1);
        Path path;
        path.folderFrom = start + 1;
        path.folderLength = std::max<qsizetype>(0, last - start - 1);
        path.nameFrom = last + 1;
        path.stemLength = StemLength(text, path.nameFrom, end);
        paths.push_back(path);
    }
    return paths;
}

// The `length` characters from `from`, or `keep` of them around
// kFolderEllipsis: cut in their middle, or at their end when `middle` is
// false.
void AppendCut(QString& out, const QString& text, qsizetype from, qsizetype length, qsizetype keep, bool middle) {
    if (length <= keep) {
        out += QStringView(text).mid(from, length);
        return;
    }
    const qsizetype tail = middle ? keep / 2 : 0;
    out += QStringView(text).mid(from, keep - tail);
    out += kFolderEllipsis;
    out += QStringView(text).mid(from + length - tail, tail);
}

// The text with each folder cut to at most `keepFolder` characters in its
// middle and each file name's stem to its first `keepStem`.
QString Shortened(const QString& text, const std::vector<Path>& paths, qsizetype keepFolder, qsizetype keepStem) {
    QString out;
    qsizetype at = 0;
    for (const Path& p : paths) {
        out += QStringView(text).mid(at, p.folderFrom - at);
        AppendCut(out, text, p.folderFrom, p.folderLength, keepFolder, true);
        at = p.folderFrom + p.folderLength;
        out += QStringView(text).mid(at, p.nameFrom - at);
        AppendCut(out, text, p.nameFrom, p.stemLength, keepStem, false);
        at = p.nameFrom + p.stemLength;
    }
    out += QStringView(text).mid(at);
    return out;
}

// The text `make` gives for the longest share in [low, high] that fits;
// `fallback` (the share `low - 1`) when none does. Fewer
// characters never make a text longer, so the search may halve.
QString LongestThatFits(qsizetype low, qsizetype high, const QString& fallback,
                        const std::function<QString(qsizetype)>& make,
                        const std::function<bool(const QString&)>& fits) {
    QString best = fallback;
    while (low <= high) {
        const qsizetype keep = (low + high) / 2;
        QString candidate = make(keep);
        if (fits(candidate)) {
            best = std::move(candidate);
            low = keep + 1;
        } else {
            high = keep - 1;
        }
    }
    return best;
}

}  // namespace

QString ShortenPaths(const QString& text, const std::function<bool(const QString&)>& fits) {
    if (fits(text)) return text;
    const std::vector<Path> paths = PathsIn(text);
    if (paths.empty()) return text;
    qsizetype longestFolder = 0, longestStem = 0;
    for (const Path& p : paths) {
        longestFolder = std::max(longestFolder, p.folderLength);
        longestStem = std::max(longestStem, p.stemLength);
    }
    // The folders give way first, the whole of each name kept...
    const qsizetype whole = longestStem;
    const QString noFolders = Shortened(text, paths, 0, whole);
    if (fits(noFolders)) {
        return LongestThatFits(1, longestFolder - 1, noFolders,
                               [&](qsizetype keep) { return Shortened(text, paths, keep, whole); }, fits);
    }
    // ...then the names, their start and extension kept: the words after a
    // name and the reason are what the user must read.
    return LongestThatFits(1, longestStem - 1, Shortened(text, paths, 0, 1),
                           [&](qsizetype keep) { return Shortened(text, paths, 0, keep); }, fits);
}

}  // namespace zl::recorder
