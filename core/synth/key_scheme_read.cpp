// Reading a keyboard scheme from its bytes, kept apart from the file
// handling so it can be exercised alone.
#include "core/synth/key_scheme_file.h"

namespace zl::keyscheme {
namespace {

// No scheme comes near this; a larger file is read only this far, so a huge
// file chosen by mistake cannot hold up the window.
constexpr qint64 kMaxReadBytes = 64 * 1024;

// The next line's first character (empty text for an empty line), or nothing
// when the end of the input (or the read limit) comes first.
std::optional<QString> NextLineHead(QIODevice& in, qint64& budget) {
    char c = 0;
    if (budget <= 0 || !in.getChar(&c)) return std::nullopt;
    char first = c;
    qint64 length = 0;
    char last = 0;
    do {
        --budget;
        if (c == '\n') break;
        ++length;
        last = c;
    } while (budget > 0 && in.getChar(&c));
    // A CR that ends the line belongs to its CR LF end, not to its text.
    if (length == 0 || (length == 1 && last == '\r')) return QString();
    return QString::fromLatin1(&first, 1);
}

}  // namespace

KeyScheme ReadScheme(QIODevice& in) {
    KeyScheme scheme;
    QString buffer;
    qint64 budget = kMaxReadBytes;
    for (QString& box : scheme) {
        if (const auto line = NextLineHead(in, budget)) buffer = *line;
        box = BoxText(buffer);
    }
    return scheme;
}

}  // namespace zl::keyscheme
