#include "platform/settings_store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace zl::settings {
namespace {

// The store is an INI file in the layout QSettings writes ("[Section]", then
// "key=value" lines, keys and values escaped its way), read once into memory
// and written back whole, at most once per turn of the event loop and at the
// end of the program. Lookups go through a map of the keys in lower case, so
// a file of a million keys (or one value of hundreds of megabytes) costs one
// read at start and one write at exit, never one per setting.

const char kHex[] = "0123456789ABCDEF";

// Key escaping: letters, digits, "_", "-" and "." as they are, "/" as "\",
// anything else as %XX (or %UXXXX beyond Latin-1).
QByteArray escapedKey(const QString& key) {
    QByteArray out;
    out.reserve(key.size() * 3 / 2);
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
                   ch == u'_' || ch == u'-' || ch == u'.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(ch >> shift) & 0xF];
        }
    }
    return out;
}

// ASCII lower case: escaped keys hold nothing else.
QByteArray lowered(QByteArray bytes) {
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return bytes;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The control characters written as a backslash and a letter, both ways.
struct NamedEscape {
    char control, letter;
};
constexpr NamedEscape kNamedEscapes[] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'},
                                         {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}};

char escapeLetter(char control) {
    for (const NamedEscape& e : kNamedEscapes)
        if (e.control == control) return e.letter;
    return 0;
}

char escapedControl(char letter) {
    for (const NamedEscape& e : kNamedEscapes)
        if (e.letter == letter) return e.control;
    return 0;
}

// Value escaping: a text beginning with "@" gets a second one; control
// characters, quotes and backslashes are escaped; a text holding ";", ","
// or "=", or beginning or ending with a blank, is put in quotes.
QByteArray escapedValue(const QString& text) {
    const QByteArray utf8 = (text.startsWith(u'@') ? QStringLiteral("@") + text : text).toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    bool quotes = false;
    bool escapeNextIfHexDigit = false;
    for (const char c : utf8) {
        const auto ch = static_cast<unsigned char>(c);
        if (ch == ';' || ch == ',' || ch == '=') quotes = true;
        if (escapeNextIfHexDigit && hexValue(c) >= 0) {
            out += "\\x";
            out += kHex[ch / 16];
            out += kHex[ch % 16];
            continue;
        }
        escapeNextIfHexDigit = false;
        if (const char letter = escapeLetter(c)) {
            out += '\\';
            out += letter;
            continue;
        }
        switch (ch) {
            case '\0': out += "\\0"; escapeNextIfHexDigit = true; break;
            case '"':
            case '\\': out += '\\'; out += c; break;
            default:
                if (ch <= 0x1F) {
                    out += "\\x";
                    out += kHex[ch / 16];
                    out += kHex[ch % 16];
                    escapeNextIfHexDigit = true;
                } else {
                    out += c;
                }
        }
    }
    if (quotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

// The text of a stored value: quotes and escapes undone. A value that is a
// list (commas outside quotes) is no text and reads as empty, as it did
// through QSettings.
QString valueText(const QByteArray& raw) {
    QByteArray out;
    out.reserve(raw.size());
    bool inQuotes = false;
    int items = 1;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            ++items;
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char e = raw[++i];
            if (const char control = escapedControl(e)) {
                out += control;
                continue;
            }
            switch (e) {
                case 'x': {
                    int v = 0;
                    while (i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0) v = (v << 4) | hexValue(raw[++i]);
                    out += static_cast<char>(v);
                    break;
                }
                case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                    int v = e - '0';
                    while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') v = (v << 3) | (raw[++i] - '0');
                    out += static_cast<char>(v);
                    break;
                }
                default: out += e;
            }
        } else {
            out += c;
        }
    }
    if (items > 1) return QString();
    QString text = QString::fromUtf8(out);
    if (text.startsWith(QLatin1String("@@"))) return text.mid(1);
    if (text == QLatin1String("@Invalid()")) return QString();
    if (text.startsWith(QLatin1String("@ByteArray(")) && text.endsWith(u')')) return text.mid(11, text.size() - 12);
    return text;
}

// [begin, end) without blanks and tabs at either end.
std::string_view trimmed(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return {begin, static_cast<size_t>(end - begin)};
}

QByteArray bytesOf(std::string_view v) { return QByteArray(v.data(), static_cast<qsizetype>(v.size())); }

// Entries point into the file's bytes as read (or into texts the store keeps
// for what was changed since), so reading a file of a million keys makes
// no copy of each.
struct Entry {
    std::string_view key;    // escaped, as spelled in the file
    std::string_view value;  // escaped
    bool deleted = false;
};

struct Section {
    QByteArray name;  // escaped, as spelled in the file
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, size_t> index;  // lower-case escaped key -> entry
};

class Store {
public:
    Store() : path_(storePath()) { load(); }

    const QString& path() const { return path_; }

    const Entry* find(const QString& section, const QString& key) {
        Section* s = sectionNamed(section, false);
        if (!s) return nullptr;
        const QByteArray lower = lowered(escapedKey(key));
        const auto at = s->index.find(std::string_view(lower.constData(), static_cast<size_t>(lower.size())));
        return at == s->index.end() ? nullptr : &s->entries[at->second];
    }

    void set(const QString& section, const QString& key, const QString& value) {
        Section* s = sectionNamed(section, true);
        const QByteArray spelled = escapedKey(key);
        const QByteArray lower = lowered(spelled);
        const QByteArray raw = escapedValue(value);
        const auto at = s->index.find(std::string_view(lower.constData(), static_cast<size_t>(lower.size())));
        if (at != s->index.end()) {
            Entry& e = s->entries[at->second];
            if (e.value == std::string_view(raw.constData(), static_cast<size_t>(raw.size()))) return;
            e.value = keep(raw);
        } else {
            s->index.emplace(keep(lower), s->entries.size());
            s->entries.push_back({keep(spelled), keep(raw)});
        }
        changed();
    }

    void remove(const QString& section, const QString& key) {
        Section* s = sectionNamed(section, false);
        if (!s) return;
        const QByteArray lower = lowered(escapedKey(key));
        const auto at = s->index.find(std::string_view(lower.constData(), static_cast<size_t>(lower.size())));
        if (at == s->index.end()) return;
        s->entries[at->second].deleted = true;
        s->index.erase(at);
        changed();
    }

    // Writes the whole file when anything changed since it was read or last
    // written. A failed write keeps the old file (and the changes, for the
    // next try).
    void flush() {
        flushQueued_ = false;
        if (!dirty_) return;
        qsizetype size = 0;
        for (const Section& s : sections_) {
            size += s.name.size() + 4;
            for (const Entry& e : s.entries) size += static_cast<qsizetype>(e.key.size() + e.value.size()) + 2;
        }
        QByteArray out;
        out.reserve(size);
        bool first = true;
        for (const Section& s : sections_) {
            if (s.index.empty()) continue;
            if (!first) out += '\n';
            first = false;
            out += '[' + s.name + "]\n";
            for (const Entry& e : s.entries) {
                if (e.deleted) continue;
                out.append(e.key.data(), static_cast<qsizetype>(e.key.size()));
                out += '=';
                out.append(e.value.data(), static_cast<qsizetype>(e.value.size()));
                out += '\n';
            }
        }
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QSaveFile f(path_);
        if (f.open(QIODevice::WriteOnly) && f.write(out) == out.size() && f.commit()) dirty_ = false;
    }

private:
    static QString storePath() {
        // "<config>/Zembrio LumoTesk 2.3.1.ini", as QSettings names the user
        // scope file of an organisation without an application.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
               QLatin1String(kAppName) + QLatin1String(".ini");
    }

    // A text the entries may point into for as long as the store lives.
    std::string_view keep(const QByteArray& bytes) {
        kept_.push_back(bytes);
        return {kept_.back().constData(), static_cast<size_t>(kept_.back().size())};
    }

    void load() {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly)) return;
        file_ = f.readAll();
        // The keys in lower case, in one block the index points into; it
        // never needs more room than the file, so it never moves.
        keysLower_.reserve(file_.size());
        const char* p = file_.constData();
        const char* end = p + file_.size();
        // The index of a section read from the file is made big enough for
        // every line at once: growing it step by step costs more than the read.
        lineCount_ = std::count(file_.cbegin(), file_.cend(), '\n') + 1;
        Section* current = nullptr;
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!eol) eol = end;
            const std::string_view line = trimmed(p, eol > p && eol[-1] == '\r' ? eol - 1 : eol);
            p = eol < end ? eol + 1 : end;
            if (line.empty() || line.front() == ';' || line.front() == '#') continue;
            if (line.front() == '[') {
                const size_t close = line.find(']');
                current = sectionNamedRaw(bytesOf(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
                continue;
            }
            const size_t eq = line.find('=');
            if (eq == 0 || eq == std::string_view::npos) continue;
            if (!current) current = sectionNamedRaw("General");
            const std::string_view key = trimmed(line.data(), line.data() + eq);
            const qsizetype lowerAt = keysLower_.size();
            keysLower_.append(key.data(), static_cast<qsizetype>(key.size()));
            for (qsizetype i = lowerAt; i < keysLower_.size(); ++i)
                if (keysLower_[i] >= 'A' && keysLower_[i] <= 'Z') keysLower_[i] = static_cast<char>(keysLower_[i] - 'A' + 'a');
            const std::string_view lower(keysLower_.constData() + lowerAt, key.size());
            const std::string_view value = trimmed(line.data() + eq + 1, line.data() + line.size());
            const auto [at, added] = current->index.emplace(lower, current->entries.size());
            if (added)
                current->entries.push_back({key, value});
            else
                current->entries[at->second].value = value;  // a later line of the same key wins
        }
    }

    Section* sectionNamedRaw(const QByteArray& name) {
        const QByteArray lower = lowered(name);
        for (Section& s : sections_)
            if (lowered(s.name) == lower) return &s;
        sections_.push_back({name, {}, {}});
        if (lineCount_ > 0) {
            sections_.back().index.reserve(static_cast<size_t>(lineCount_));
            sections_.back().entries.reserve(static_cast<size_t>(lineCount_));
            lineCount_ = 0;  // one section of a file holds the bulk of it
        }
        return &sections_.back();
    }

    Section* sectionNamed(const QString& section, bool create) {
        const QByteArray name = escapedKey(section);
        const QByteArray lower = lowered(name);
        for (Section& s : sections_)
            if (lowered(s.name) == lower) return &s;
        if (!create) return nullptr;
        return sectionNamedRaw(name);
    }

    // Changes made in one handler (or a run of them) are written together
    // once the event loop turns; the end of the program writes what is left.
    void changed() {
        dirty_ = true;
        if (flushQueued_ || !QCoreApplication::instance()) return;
        flushQueued_ = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { FlushStore(); }, Qt::QueuedConnection);
    }

    QString path_;
    QByteArray file_;       // the file as read
    QByteArray keysLower_;  // its keys in lower case
    std::deque<QByteArray> kept_;
    std::deque<Section> sections_;  // few, in file order; their addresses stay put
    qsizetype lineCount_ = 0;  // while loading: lines of the file, for the first section's index
    bool dirty_ = false;
    bool flushQueued_ = false;
};

std::unique_ptr<Store>& storeSlot() {
    static std::unique_ptr<Store> store;
    return store;
}

// The end of the program writes what changed and lets the memory go with the
// process: taking a million entries apart one by one would cost more than
// the rest of the exit.
void flushAtExit() {
    if (auto& s = storeSlot()) {
        s->flush();
        (void)s.release();
    }
}

Store& store() {
    auto& s = storeSlot();
    if (!s) {
        s = std::make_unique<Store>();
        static std::once_flag atExit;
        std::call_once(atExit, [] { qAddPostRoutine(flushAtExit); });
    }
    return *s;
}

QString settingsSection() { return QString::fromLatin1(kSection); }

}  // namespace

QString GetSectionSetting(const QString& section, const QString& key, const QString& defaultValue) {
    const Entry* e = store().find(section, key);
    return e ? valueText(bytesOf(e->value)) : defaultValue;
}

void SaveSectionSetting(const QString& section, const QString& key, const QString& value) {
    store().set(section, key, value);
}

void DeleteSectionSetting(const QString& section, const QString& key) { store().remove(section, key); }

QString GetSetting(const QString& key, const QString& defaultValue) {
    return GetSectionSetting(settingsSection(), key, defaultValue);
}

void SaveSetting(const QString& key, const QString& value) { SaveSectionSetting(settingsSection(), key, value); }

void DeleteSetting(const QString& key) { DeleteSectionSetting(settingsSection(), key); }

bool HasSetting(const QString& key) { return store().find(settingsSection(), key) != nullptr; }

QString StoreFilePath() { return store().path(); }

void FlushStore() {
    if (auto& s = storeSlot()) s->flush();
}

void ReloadStore() {
    FlushStore();
    storeSlot().reset();
}

void DiscardStore() { storeSlot().reset(); }

}  // namespace zl::settings
