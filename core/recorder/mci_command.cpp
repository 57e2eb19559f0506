/*
 * Parses one recorder command string into a Command. SplitWords cuts it into blank-separated
 * words, honouring double quotes, and ParseCommand picks the verb from the first word and hands
 * the rest to a verb-specific parser. Keywords match case-insensitively and only when unquoted, so
 * a quoted "new" or "all" is read as a name. Each function returns kMciOk or the first error it
 * meets; ParseCommand resets the Command first, so a failed parse leaves only the fields filled
 * before the error.
 */
#include "core/recorder/mci_command.h"

namespace zl::mci {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// A quoted word never matches a keyword, so a file really named "type" can still be given in
// quotes.
bool is(const Word& w, const char* keyword) {
    return !w.quoted && w.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A whole decimal number of at most 18 digits: positions and lengths are
// never negative, and the limit keeps every value inside 64 bits.
int parseNumber(const Word& w, int64_t& value) {
    const QString& t = w.text;
    // Example: "123" gives 123, while "-5", "+5", "1e3" and any 19-digit string give
    // kErrBadNumber, since only ASCII digits pass.
    if (t.isEmpty() || t.size() > 18) return kErrBadNumber;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return kErrBadNumber;
    value = t.toLongLong();
    return kMciOk;
}

// The item words of status and capability, lower case with single blanks.
QString itemText(const std::vector<Word>& words, size_t from) {
    QStringList parts;
    for (size_t i = from; i < words.size(); ++i) parts << words[i].text.toLower();
    return parts.join(u' ');
}

int parseOpen(const std::vector<Word>& w, Command& c) {
    if (w.size() < 2) return kErrMissingParameter;
    OpenRequest& r = c.open;
    // For "open new" the second word is the keyword itself; otherwise it is the element the device
    // opens.
    r.isNew = is(w[1], "new");
    if (!r.isNew) r.element = w[1].text;
    // The rest are key/value pairs. A leftover key with no value is a missing parameter, and a
    // repeated key keeps its last value.
    for (size_t i = 2; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) return kErrMissingParameter;
        const Word& key = w[i];
        const Word& value = w[i + 1];
        int64_t n = 0;
        if (is(key, "type")) {
            r.type = value.text;
        } else if (is(key, "alias")) {
            r.alias = value.text;
        } else if (is(key, "parent")) {
            if (int e = parseNumber(value, n)) return e;
            r.parent = n;
        } else if (is(key, "style")) {
            if (int e = parseNumber(value, n)) return e;
            r.style = n;
        } else {
            return kErrUnrecognizedKeyword;
        }
    }
    if (r.type.isEmpty()) return kErrMissingParameter;
    // A device opened on a file without an alias is known by the file's name.
    if (r.alias.isEmpty()) r.alias = r.isNew ? QString() : r.element;
    if (r.alias.isEmpty()) return kErrMissingParameter;
    return kMciOk;
}

int parsePlay(const std::vector<Word>& w, Command& c) {
    // Words from the third on pair up as "from n" or "to n". The number is checked before the
    // keyword, so a bad number is reported ahead of an unknown keyword.
    for (size_t i = 2; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) return kErrMissingParameter;
        int64_t n = 0;
        if (int e = parseNumber(w[i + 1], n)) return e;
        if (is(w[i], "from")) {
            c.from = n;
        } else if (is(w[i], "to")) {
            c.to = n;
        } else {
            return kErrUnrecognizedKeyword;
        }
    }
    return kMciOk;
}

int parseSet(const std::vector<Word>& w, Command& c) {
    if (w.size() < 3) return kErrMissingParameter;
    // Example: "set capture time format ms" is exactly five words and becomes the single item
    // ("time format", "ms").
    if (is(w[2], "time")) {
        if (w.size() != 5 || !is(w[3], "format")) return kErrUnrecognizedKeyword;
        c.items.push_back({QStringLiteral("time format"), w[4].text.toLower()});
        return kMciOk;
    }
    for (size_t i = 2; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) return kErrMissingParameter;
        // Keywords are lowered here and values kept as given; their meaning is left to the
        // device's Set.
        c.items.push_back({w[i].text.toLower(), w[i + 1].text});
    }
    return kMciOk;
}

}  // namespace

int SplitWords(const QString& command, std::vector<Word>& words) {
    words.clear();
    // Line breaks and NUL are refused anywhere, even inside quotes, so one string holds only one
    // command.
    for (QChar c : command)
        if (c == u'\r' || c == u'\n' || c == QChar(0)) return kErrBadCharacter;
    const qsizetype n = command.size();
    qsizetype i = 0;
    while (i < n) {
        if (isBlank(command[i])) {
            ++i;
            continue;
        }
        Word w;
        if (command[i] == u'"') {
            // Inside quotes a doubled quote stands for one: a file's name may
            // hold double quotes, and goes whole all the same.
            qsizetype at = i + 1;
            for (;;) {
                const qsizetype quote = command.indexOf(u'"', at);
                if (quote < 0) return kErrUnterminatedQuote;
                w.text += command.mid(at, quote - at);
                if (quote + 1 < n && command[quote + 1] == u'"') {
                    w.text += u'"';
                    at = quote + 2;
                    continue;
                }
                at = quote + 1;
                break;
            }
            // The closing quote must end the word: "a"b would otherwise be
            // read as two words or as a name the caller never quoted.
            if (at < n && !isBlank(command[at])) return kErrUnterminatedQuote;
            w.quoted = true;
            i = at;
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(command[i])) {
                // A quote inside an unquoted word is refused rather than starting a quoted part.
                if (command[i] == u'"') return kErrUnterminatedQuote;
                ++i;
            }
            w.text = command.mid(start, i - start);
        }
        words.push_back(std::move(w));
    }
    return kMciOk;
}

int ParseCommand(const QString& text, Command& c) {
    c = Command{};
    std::vector<Word> w;
    if (int e = SplitWords(text, w)) return e;
    if (w.empty() || w[0].quoted) return kErrUnrecognizedCommand;
    if (is(w[0], "open")) {
        c.verb = Verb::Open;
        return parseOpen(w, c);
    }
    struct Simple {
        const char* name;
        Verb verb;
    };
    static const Simple verbs[] = {{"play", Verb::Play},       {"pause", Verb::Pause},   {"resume", Verb::Resume},
                                   {"stop", Verb::Stop},       {"close", Verb::Close},   {"record", Verb::Record},
                                   {"save", Verb::Save},       {"delete", Verb::Delete}, {"set", Verb::Set},
                                   {"status", Verb::Status},   {"capability", Verb::Capability}};
    const Simple* found = nullptr;
    for (const Simple& s : verbs)
        if (is(w[0], s.name)) found = &s;
    if (!found) return kErrUnrecognizedCommand;
    c.verb = found->verb;
    if (w.size() < 2) return kErrMissingParameter;
    // "close all" takes no alias and no more words; a quoted "all" stays an alias named all.
    if (c.verb == Verb::Close && is(w[1], "all")) {
        c.verb = Verb::CloseAll;
        return w.size() == 2 ? kMciOk : kErrUnrecognizedKeyword;
    }
    c.alias = w[1].text;
    switch (c.verb) {
        case Verb::Play: return parsePlay(w, c);
        case Verb::Save:
            // Save takes exactly one file word: fewer is a missing parameter, more an unrecognized
            // keyword.
            if (w.size() != 3) return w.size() < 3 ? kErrMissingParameter : kErrUnrecognizedKeyword;
            c.file = w[2].text;
            return kMciOk;
        case Verb::Set: return parseSet(w, c);
        case Verb::Status:
        case Verb::Capability:
            if (w.size() < 3) return kErrMissingParameter;
            // Example: "status capture Mode" gives the item "mode".
            c.item = itemText(w, 2);
            return kMciOk;
        default: return w.size() == 2 ? kMciOk : kErrUnrecognizedKeyword;
    }
}

}  // namespace zl::mci
