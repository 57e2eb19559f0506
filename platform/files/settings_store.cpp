#include "platform/files/settings_store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <unistd.h>

#include "platform/files/atomic_file.h"

namespace zl::settings {
namespace {

// The store is an INI file in the layout QSettings writes ("[Section]", then
// "key=value" lines, keys and values escaped its way), read once, a chunk at a
// time, and written back whole through an atomic file, at most once per turn
// of the event loop and at the end of the program, and only when a value
// changed. Lookups go through a map per section of the keys compared without
// case, and sections through a map of their names, so a file of a million
// keys or 20,000 sections costs one read at start. A value too long to keep in
// memory stays in the file as read and is copied from there when the file is
// written again.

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

std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }
QByteArray bytesOf(std::string_view v) { return QByteArray(v.data(), static_cast<qsizetype>(v.size())); }

char foldedCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Key names compare without regard to the case of ASCII letters (escaped
// keys hold nothing else), with no lower-case copy of each key.
struct FoldedHash {
    size_t operator()(std::string_view s) const {
        size_t h = 14695981039346656037ull;
        for (const char c : s) h = (h ^ static_cast<unsigned char>(foldedCase(c))) * 1099511628211ull;
        return h;
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (foldedCase(a[i]) != foldedCase(b[i])) return false;
        return true;
    }
};

// Bytes that stay where they are for as long as the store lives: the lines
// of the file as read, and the keys added since. Blocks are never moved, so
// entries can point into them.
class Arena {
public:
    std::string_view add(const char* data, size_t size) {
        if (blocks_.empty() || used_ + size > kBlock) {
            // Not cleared: only what is copied in is ever read.
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(size, kBlock)));
            used_ = 0;
        }
        char* at = blocks_.back().get() + used_;
        std::memcpy(at, data, size);
        used_ += size;
        return {at, size};
    }

private:
    static constexpr size_t kBlock = 1 << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;
};

// A line longer than this keeps only its key in memory; its value stays in
// the file as read and is copied from there when the file is written again
// (and read only when asked for), so a value of hundreds of megabytes costs
// neither the memory nor the time to hold it.
constexpr qsizetype kLongLine = 64 * 1024;
constexpr qint64 kChunk = 1 << 20;

// A stored value: escaped text in memory, or a range of the file as read.
struct Entry {
    std::string_view key;    // escaped, as spelled in the file
    std::string_view value;  // escaped, when in memory
    qint64 fileAt = -1;      // else where the value starts in the file as read
    qint64 fileSize = 0;
    bool deleted = false;
};

// The entries of a section by key, compared without case: open addressing
// over the entries' own places, so a section of a million keys takes a few
// megabytes of index and no allocation per key.
class KeyIndex {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t find(std::string_view key, const std::vector<Entry>& entries) const {
        if (slots_.empty()) return kNone;
        const size_t mask = slots_.size() - 1;
        for (size_t at = FoldedHash{}(key) & mask;; at = (at + 1) & mask) {
            const uint32_t slot = slots_[at];
            if (slot == 0) return kNone;
            if (FoldedEqual{}(entries[slot - 1].key, key)) return slot - 1;
        }
    }

    // `entry`'s key must not be in the index yet.
    void add(size_t entry, const std::vector<Entry>& entries) {
        if ((used_ + 1) * 2 > slots_.size()) rebuild(std::max<size_t>(16, slots_.size() * 2), entries);
        place(entry, entries);
        ++used_;
    }

    // Room for `count` keys without growing step by step.
    void reserve(size_t count, const std::vector<Entry>& entries) {
        size_t size = 16;
        while (size < count * 2) size *= 2;
        if (size > slots_.size()) rebuild(size, entries);
    }

private:
    void place(size_t entry, const std::vector<Entry>& entries) {
        const size_t mask = slots_.size() - 1;
        size_t at = FoldedHash{}(entries[entry].key) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = static_cast<uint32_t>(entry + 1);
    }

    void rebuild(size_t size, const std::vector<Entry>& entries) {
        std::vector<uint32_t> old = std::move(slots_);
        slots_.assign(size, 0);
        for (const uint32_t slot : old)
            if (slot != 0) place(slot - 1, entries);
    }

    std::vector<uint32_t> slots_;  // entry + 1; 0 for a free slot
    size_t used_ = 0;
};

struct Section {
    QByteArray name;  // escaped, as spelled in the file
    size_t id = 0;    // its place in the store
    size_t live = 0;  // entries not deleted
    std::vector<Entry> entries;
    // Escaped key, any case -> entry. A deleted key keeps its entry, so a key
    // deleted and saved again over and over takes no more room.
    KeyIndex index;
};

class Store {
public:
    Store() : path_(storePath()) { load(); }

    const QString& path() const { return path_; }

    const Entry* find(const QString& section, const QString& key) {
        Section* s = sectionNamed(section, false);
        if (!s) return nullptr;
        const QByteArray spelled = escapedKey(key);
        const size_t at = s->index.find(viewOf(spelled), s->entries);
        if (at == KeyIndex::kNone || s->entries[at].deleted) return nullptr;
        return &s->entries[at];
    }

    // The escaped text of a value, read from the file when it stayed there.
    QByteArray rawValue(const Entry& e) {
        if (e.fileAt < 0) return bytesOf(e.value);
        QByteArray bytes(e.fileSize, Qt::Uninitialized);
        const qint64 got = source_.isOpen() ? readAt(e.fileAt, bytes.data(), e.fileSize) : 0;
        bytes.truncate(std::max<qint64>(got, 0));
        while (!bytes.isEmpty() && (bytes.back() == '\r' || bytes.back() == ' ' || bytes.back() == '\t')) bytes.chop(1);
        return bytesOf(trimmed(bytes.constData(), bytes.constData() + bytes.size()));
    }

    void set(const QString& section, const QString& key, const QString& value) {
        Section* s = sectionNamed(section, true);
        const QByteArray spelled = escapedKey(key);
        const QByteArray raw = escapedValue(value);
        size_t i = s->index.find(viewOf(spelled), s->entries);
        if (i != KeyIndex::kNone) {
            Entry& e = s->entries[i];
            if (!e.deleted && e.fileAt < 0 && e.value == viewOf(raw)) return;
            if (!e.deleted && e.fileAt >= 0 && e.fileSize >= raw.size() && rawValue(e) == raw) return;
            if (e.deleted) ++s->live;
            e.deleted = false;
        } else {
            i = s->entries.size();
            s->entries.push_back({arena_.add(spelled.constData(), static_cast<size_t>(spelled.size())), {}});
            s->index.add(i, s->entries);
            ++s->live;
        }
        // A value changed again replaces its last text, so saving one value
        // over and over holds one copy of it, not one per save.
        QByteArray& kept = owned_[ownedSlot(*s, i)];
        kept = raw;
        Entry& e = s->entries[i];
        e.value = viewOf(kept);
        e.fileAt = -1;
        e.fileSize = 0;
        changed();
    }

    void remove(const QString& section, const QString& key) {
        Section* s = sectionNamed(section, false);
        if (!s) return;
        const QByteArray spelled = escapedKey(key);
        const size_t at = s->index.find(viewOf(spelled), s->entries);
        if (at == KeyIndex::kNone || s->entries[at].deleted) return;
        s->entries[at].deleted = true;
        --s->live;
        owned_.erase(ownedSlot(*s, at));
        changed();
    }

    // Writes the whole file when anything changed since it was read or last
    // written. A failed write keeps the old file and the changes, says so
    // once, and is tried again at the next write.
    void flush() {
        flushQueued_ = false;
        if (!dirty_) return;
        QDir().mkpath(QFileInfo(path_).absolutePath());
        fileio::AtomicFile f(path_);
        if (f.open() && writeAll(f) && f.Commit()) {
            dirty_ = false;
            failureTold_ = false;
            return;
        }
        if (failureTold_) return;
        failureTold_ = true;
        qWarning("The settings could not be saved to \"%s\": %s. They are kept and saved again with the next change.",
                 qUtf8Printable(path_), qUtf8Printable(f.Reason()));
    }

private:
    static QString storePath() {
        // "<config>/Zembrio LumoTesk 2.3.1.ini", as QSettings names the user
        // scope file of an organisation without an application.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
               QLatin1String(kAppName) + QLatin1String(".ini");
    }

    static uint64_t ownedSlot(const Section& s, size_t entry) { return (uint64_t{s.id} << 32) | entry; }

    qint64 readAt(qint64 at, char* into, qint64 size) {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::pread(source_.handle(), into + done, static_cast<size_t>(size - done), at + done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
        return done;
    }

    // The file in the layout QSettings writes; values that stayed in the file
    // as read are copied from there a chunk at a time.
    bool writeAll(fileio::AtomicFile& f) {
        QByteArray out;
        out.reserve(kChunk + kLongLine);
        auto put = [&](std::string_view bytes) {
            out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
            if (out.size() < kChunk) return true;
            const bool ok = f.write(out) == out.size();
            out.clear();
            return ok;
        };
        bool first = true;
        for (const Section& s : sections_) {
            if (s.live == 0) continue;
            if (!first && !put("\n")) return false;
            first = false;
            if (!put("[") || !put(viewOf(s.name)) || !put("]\n")) return false;
            for (const Entry& e : s.entries) {
                if (e.deleted) continue;
                if (!put(e.key) || !put("=")) return false;
                if (e.fileAt < 0 ? !put(e.value) : !copyFromSource(f, out, e)) return false;
                if (!put("\n")) return false;
            }
        }
        return f.write(out) == out.size();
    }

    bool copyFromSource(fileio::AtomicFile& f, QByteArray& out, const Entry& e) {
        if (f.write(out) != out.size()) return false;
        out.clear();
        const QByteArray value = e.fileSize <= kChunk ? rawValue(e) : QByteArray();
        if (e.fileSize <= kChunk) return f.write(value) == value.size();
        std::vector<char> chunk(static_cast<size_t>(kChunk));
        for (qint64 done = 0; done < e.fileSize;) {
            const qint64 n = readAt(e.fileAt + done, chunk.data(), std::min(kChunk, e.fileSize - done));
            if (n <= 0) break;  // cut short by someone else since: what is left
            if (f.write(chunk.data(), n) != n) return false;
            done += n;
        }
        return true;
    }

    // The file is read a chunk at a time; each line is taken as it ends,
    // straight from the chunk unless it runs on into the next one.
    void load() {
        source_.setFileName(path_);
        if (!source_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
        // A small file needs no chunk of the full size.
        const auto chunkSize = std::clamp<qint64>(source_.size() + 1, 4096, kChunk);
        const auto chunk = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(chunkSize));
        linesLeft_ = countLines(chunk.get(), chunkSize);
        QByteArray line;        // a line begun in an earlier chunk, at most kLongLine bytes of it
        bool longLine = false;  // it went on past them
        qint64 chunkAt = 0;     // where the chunk starts in the file
        qint64 lineAt = 0;      // where the line starts
        for (qint64 got; (got = source_.read(chunk.get(), chunkSize)) > 0; chunkAt += got) {
            const char* p = chunk.get();
            const char* end = p + got;
            // A UTF-8 byte-order mark before the first line is no part of it,
            // as QSettings reads it.
            if (chunkAt == 0 && got >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
                p += 3;
                lineAt = 3;
            }
            while (p < end) {
                const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
                const char* stop = eol ? eol : end;
                if (eol && line.isEmpty() && !longLine && stop - p <= kLongLine) {
                    takeLine(std::string_view(p, static_cast<size_t>(stop - p)), false, lineAt, 0);
                } else if (!longLine) {
                    const qsizetype room = kLongLine - line.size();
                    line.append(p, std::min<qsizetype>(stop - p, room));
                    longLine = stop - p > room;
                }
                if (!eol) break;
                const qint64 eolAt = chunkAt + (eol - chunk.get());
                if (!line.isEmpty() || longLine) takeLine(viewOf(line), longLine, lineAt, eolAt);
                line.clear();
                longLine = false;
                lineAt = eolAt + 1;
                p = eol + 1;
            }
        }
        if (!line.isEmpty()) takeLine(viewOf(line), longLine, lineAt, source_.size());
    }

    // The lines of the file, so that a section of many keys gets room for
    // them at once (growing its index step by step costs more than the read).
    qint64 countLines(char* chunk, qint64 chunkSize) {
        qint64 lines = 1;
        for (qint64 got; (got = source_.read(chunk, chunkSize)) > 0;)
            for (const char* p = chunk; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(chunk + got - p))));
                 ++p)
                ++lines;
        source_.seek(0);
        return lines;
    }

    // One line of the file, [at, end) in it; `head` holds all of it, or its
    // first kLongLine bytes when `longLine`.
    void takeLine(std::string_view head, bool longLine, qint64 at, qint64 end) {
        --linesLeft_;
        const char* b = head.data();
        const char* e = b + head.size();
        if (!longLine && e > b && e[-1] == '\r') --e;
        const std::string_view line = trimmed(b, e);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            current_ = sectionNamedRaw(bytesOf(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            return;
        }
        // A key longer than kLongLine is no setting of this program: such a
        // line is left out, like a line without "=".
        const size_t eq = line.find('=');
        if (eq == 0 || eq == std::string_view::npos) return;
        if (!current_) current_ = sectionNamedRaw("General");
        Entry entry;
        if (longLine) {
            entry.key = arena_.add(line.data(), eq);
            entry.key = trimmed(entry.key.data(), entry.key.data() + entry.key.size());
            entry.fileAt = at + (line.data() + eq + 1 - b);
            entry.fileSize = end - entry.fileAt;
        } else {
            const std::string_view kept = arena_.add(line.data(), line.size());
            entry.key = trimmed(kept.data(), kept.data() + eq);
            entry.value = trimmed(kept.data() + eq + 1, kept.data() + kept.size());
        }
        const size_t where = current_->index.find(entry.key, current_->entries);
        if (where == KeyIndex::kNone) {
            if (current_->entries.size() == kBigSection) {
                const size_t room = kBigSection + static_cast<size_t>(std::max<qint64>(linesLeft_, 0));
                current_->entries.reserve(room);
                current_->index.reserve(room, current_->entries);
            }
            current_->entries.push_back(entry);
            current_->index.add(current_->entries.size() - 1, current_->entries);
            ++current_->live;
        } else {
            // A later line of the same key wins; the first spelling stays.
            Entry& earlier = current_->entries[where];
            entry.key = earlier.key;
            earlier = entry;
        }
    }

    Section* sectionNamedRaw(const QByteArray& name) {
        const QByteArray lower = lowered(name);
        const auto at = sectionIndex_.find(lower.toStdString());
        if (at != sectionIndex_.end()) return &sections_[at->second];
        sectionIndex_.emplace(lower.toStdString(), sections_.size());
        sections_.push_back({name, sections_.size(), 0, {}, {}});
        return &sections_.back();
    }

    Section* sectionNamed(const QString& section, bool create) {
        const QByteArray name = escapedKey(section);
        const auto at = sectionIndex_.find(lowered(name).toStdString());
        if (at != sectionIndex_.end()) return &sections_[at->second];
        return create ? sectionNamedRaw(name) : nullptr;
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
    QFile source_;  // the file as read, open for the values that stayed in it
    Arena arena_;   // its lines, and the keys added since
    std::unordered_map<uint64_t, QByteArray> owned_;  // values changed since the read
    std::deque<Section> sections_;                     // in file order; their addresses stay put
    std::unordered_map<std::string, size_t> sectionIndex_;  // lower-case escaped name -> section
    Section* current_ = nullptr;                       // while loading: the section being read
    qint64 linesLeft_ = 0;                             // and the lines still to come
    static constexpr size_t kBigSection = 1024;
    bool dirty_ = false;
    bool flushQueued_ = false;
    bool failureTold_ = false;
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
    return e ? valueText(store().rawValue(*e)) : defaultValue;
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
