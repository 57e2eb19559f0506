#include "core/playback/score_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <QIODevice>
#include <QString>

#include "core/base/vb_math.h"

namespace zl::scorefile {
namespace {

// The velocity and effect grids in file order, after the chord section.
std::array<Grid*, 5> effectGrids(ScoreModel& m) {
    return {&m.VolumeArray, &m.ModulationArray, &m.PanArray, &m.ReverbArray, &m.ChorusArray};
}

// Lines of a file, taken from memory or read in pieces from a source. A line
// ends at CR LF, LF or CR. Reading past the end fails and leaves the previous
// line's text in place, which the caller then stores again: the readers rely
// on exactly that.
//
// A source is read through a buffer that holds the current line and the next
// piece, so even the largest song never needs a second copy of itself in
// memory: its bytes are parsed while they are still in the processor's
// cache, and no large block of fresh memory has to be mapped for them.
class LineReader {
public:
    // Puts up to `room` bytes at `into` and returns their number; 0 (or
    // less) at the end of the source.
    using Source = std::function<qint64(char* into, qint64 room)>;

    explicit LineReader(const QByteArray& bytes)
        : pos_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}
    // At most `limit` bytes are taken from the source.
    LineReader(Source source, qint64 limit) : source_(std::move(source)), budget_(limit), exhausted_(false) {}

    bool atEnd() {
        settleLineFeed();
        if (pos_ >= end_ && !exhausted_) refill(true);
        return pos_ >= end_;
    }
    int linesRead() const { return lines_; }

    // The next line, or the last line read again when the file has ended.
    void next() {
        if (atEnd()) return;
        const char* stop = nullptr;
        for (;;) {
            const char* from = pos_ + scanned_;
            const char* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end_ - from)));
            const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>((lf ? lf : end_) - from)));
            stop = cr ? cr : lf;
            if (stop || exhausted_) break;
            scanned_ = end_ - pos_;  // no line end among these: not looked at again
            refill(false);           // the current line is about to be replaced
        }
        if (!stop) stop = end_;  // the last line, without a line end
        scanned_ = 0;
        lineBegin_ = pos_;
        lineEnd_ = stop;
        // Step over the line end: CR LF, a lone CR or a lone LF. A CR that
        // ends the bytes read so far may have its LF in the next piece.
        pos_ = stop;
        if (pos_ < end_ && *pos_ == '\r') {
            ++pos_;
            lineFeedMayFollow_ = pos_ == end_;
        }
        if (pos_ < end_ && *pos_ == '\n') ++pos_;
        ++lines_;
    }

    const char* lineBegin() const { return lineBegin_; }
    const char* lineEnd() const { return lineEnd_; }
    const char* bufferEnd() const { return end_; }

private:
    static constexpr qsizetype kPiece = 256 * 1024;

    void settleLineFeed() {
        if (!lineFeedMayFollow_) return;
        if (pos_ >= end_ && !exhausted_) refill(true);
        lineFeedMayFollow_ = false;
        if (pos_ < end_ && *pos_ == '\n') ++pos_;
    }

    // Moves the bytes still needed to the front of the buffer and reads the
    // next piece after them; the buffer doubles while they fill it. The
    // current line is kept when the caller may still store it again (a look
    // for the end of the file), and dropped when a new line replaces it.
    void refill(bool keepCurrentLine) {
        if (buffer_.isEmpty()) {
            // A small file gets a buffer its size (and room to see its end).
            buffer_.resize(static_cast<qsizetype>(std::clamp<qint64>(budget_ + 1, 64, kPiece)));
            pos_ = end_ = buffer_.constData();
        }
        const bool keepLine = keepCurrentLine && lineBegin_;
        const char* from = keepLine ? std::min(lineBegin_, pos_) : pos_;
        const qsizetype kept = end_ - from;
        const qsizetype posAt = pos_ - from;
        const qsizetype lineAt = keepLine ? lineBegin_ - from : 0;
        const qsizetype lineLength = keepLine ? lineEnd_ - lineBegin_ : 0;
        if (kept > 0 && from != buffer_.constData()) std::memmove(buffer_.data(), from, static_cast<std::size_t>(kept));
        if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        char* data = buffer_.data();
        const qint64 room = std::min<qint64>(buffer_.size() - kept, budget_);
        const qint64 got = room > 0 ? std::max<qint64>(source_(data + kept, room), 0) : 0;
        if (got == 0) exhausted_ = true;
        budget_ -= got;
        pos_ = data + posAt;
        end_ = data + kept + got;
        if (keepLine) {
            lineBegin_ = data + lineAt;
            lineEnd_ = lineBegin_ + lineLength;
        }
    }

    Source source_;
    qint64 budget_ = 0;
    bool exhausted_ = true;
    QByteArray buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    qsizetype scanned_ = 0;  // bytes from pos_ known to hold no line end
    bool lineFeedMayFollow_ = false;
    const char* lineBegin_ = nullptr;  // the line buffer starts empty
    const char* lineEnd_ = nullptr;
    int lines_ = 0;
};

// The run of decimal digits at p, up to 8 of them, read with one 8-byte load
// (p must have 8 readable bytes): returns the digit count (8 means "8 or
// more") and sets `value` for counts 1..7.
inline int digitRun(const char* p, uint32_t& value) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    const uint64_t a = w ^ 0x3030303030303030ull;  // digits become 0..9
    // High bit set in every byte that is no digit; a carry only reaches bytes
    // after the first such byte, which are not looked at.
    const uint64_t nonDigit = ((a + 0x7676767676767676ull) | a) & 0x8080808080808080ull;
    if (nonDigit == 0) return 8;
    const int len = std::countr_zero(nonDigit) >> 3;
    if (len == 0) return 0;
    // Right-align the digits (leading zero digits in front), then combine
    // them pairwise: the first byte holds the most significant digit.
    uint64_t d = a << (8 * (8 - len));
    d = d * 10 + (d >> 8);
    d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
    value = static_cast<uint32_t>(d);
    return len;
}

// Calls `store(i, value)` for each field i < maxFields of the line [p, end)
// split at ",". An empty line has no fields; a field whose value does not fit
// 16 bits is skipped. Plain integers, all the files this program writes
// hold, are read without a branch per digit where 8 bytes of the buffer
// (ending at `bufferEnd`) remain; any other field goes through FieldValue.
template <typename Store>
void forEachField(const char* p, const char* end, const char* bufferEnd, int64_t maxFields, Store&& store) {
    if (p == end) return;
    for (int64_t i = 0; i < maxFields; ++i) {
        const char* field = p;
        const bool negative = p < end && *p == '-';
        if (negative) ++p;
        int len = -1;
        uint32_t v = 0;
        if (bufferEnd - p >= 8) {
            len = digitRun(p, v);
            if (len >= 8) len = -1;
        } else {
            const char* digits = p;
            while (p < end && static_cast<unsigned>(*p - '0') < 10u && p - digits < 7) v = v * 10 + static_cast<uint32_t>(*p++ - '0');
            len = static_cast<int>(p - digits);
            p = digits;
        }
        if (len > 0 && (p + len == end || p[len] == ',')) {
            p += len;
            const int32_t value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
            if (value >= -32768 && value <= 32767) store(i, static_cast<int16_t>(value));
        } else {
            const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
            p = comma ? comma : end;
            if (const auto value = FieldValue(field, p)) store(i, *value);
        }
        if (p == end) return;
        ++p;  // the ","
    }
}

// The fields of the file's last line, parsed once: every row the file no
// longer reaches stores that line again, and a line may be as long as the
// file (one 50 MB number), so it must not be parsed again for each row.
class LastLineFields {
public:
    bool holds(int line) const { return line_ == line; }
    // Parses the current line's first `maxFields` fields.
    void parse(const LineReader& in, int64_t maxFields) {
        line_ = in.linesRead();
        fields_.clear();
        forEachField(in.lineBegin(), in.lineEnd(), in.bufferEnd(), maxFields,
                     [&](int64_t i, int16_t v) { fields_.push_back({static_cast<int32_t>(i), v}); });
    }
    template <typename Store>
    void forEach(int64_t maxFields, Store&& store) const {
        for (const auto& [i, v] : fields_) {
            if (i >= maxFields) return;
            store(i, v);
        }
    }

private:
    int line_ = -1;
    std::vector<std::pair<int32_t, int16_t>> fields_;  // field index, value; skipped fields left out
};

// Stores the fields of the current line into one grid row, field i at column
// i + offset; columns beyond the song are dropped. The last line of the file
// goes through `last`, so it is parsed once however many rows take it.
template <typename OnStored>
void storeRow(LineReader& in, LastLineFields& last, Grid& grid, int row, int64_t offset, int32_t songLength,
              OnStored&& onStored, ReadResult& result) {
    const int64_t lastColumn = std::min<int64_t>(songLength, grid.columns() - 1);
    const int64_t maxFields = lastColumn - offset + 1;
    if (maxFields <= 0) return;
    const auto cells = grid.row(row);
    if (cells.empty()) return;
    auto store = [&](int64_t i, int16_t v) {
        cells[static_cast<std::size_t>(i + offset)] = v;
        onStored(v);
    };
    if (last.holds(in.linesRead())) {
        last.forEach(maxFields, store);
    } else if (in.atEnd()) {
        // The longest row any grid has: every row that repeats this line
        // takes a part of what is parsed now.
        last.parse(in, static_cast<int64_t>(songLength) + 1);
        ++result.linesParsed;
        last.forEach(maxFields, store);
    } else {
        forEachField(in.lineBegin(), in.lineEnd(), in.bufferEnd(), maxFields, store);
        ++result.linesParsed;
    }
}
void storeRow(LineReader& in, LastLineFields& last, Grid& grid, int row, int64_t offset, int32_t songLength,
              ReadResult& result) {
    storeRow(in, last, grid, row, offset, songLength, [](int16_t) {}, result);
}

// The tempo line: the number the line starts with after its leading blank.
// A line without a number (empty, or only text) is an unreadable value and,
// like one that does not fit 16 bits, leaves Tempo alone.
void readTempo(const LineReader& in, ScoreModel& model) {
    const auto number = LeadingNumber(in.lineBegin(), in.lineEnd());
    if (!number) return;
    const auto v = VbToInteger<int16_t>(*number);
    if (!v) return;
    model.Tempo = std::min<int16_t>(*v, kMaxTempo);
}

void readTrackInstruments(const LineReader& in, ScoreModel& model) {
    forEachField(in.lineBegin(), in.lineEnd(), in.bufferEnd(), kTrackCount,
                 [&](int64_t r, int16_t v) { model.TrackInstrument.set(r, v); });
}

void takeTrackInstrumentsFromColumn0(ScoreModel& model) {
    for (int r = 0; r < kTrackCount; ++r) model.TrackInstrument.set(r, model.InstrumentArray.get(r, 0));
}

// Reads one section: its header line (any text is taken as the header) and
// then its rows, each step only when the file has not ended. True when the
// rows were read.
bool readSection(LineReader& in, LastLineFields& last, Grid& grid, int firstRow, int rows, int64_t offset,
                 int32_t songLength, ReadResult& result) {
    if (in.atEnd()) return false;
    in.next();  // the header
    if (in.atEnd()) return false;
    for (int k = 0; k < rows; ++k) {
        in.next();
        storeRow(in, last, grid, firstRow + k, offset, songLength, result);
    }
    return true;
}

}  // namespace

std::optional<int16_t> FieldValue(const char* begin, const char* end) {
    // The files this program writes hold plain integers; read those directly.
    if (begin == end) return int16_t{0};
    const char* p = begin;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const qsizetype digits = end - p;
    if (digits >= 1 && digits <= 9) {
        int64_t v = 0;
        const char* q = p;
        for (; q < end && *q >= '0' && *q <= '9'; ++q) v = v * 10 + (*q - '0');
        if (q == end) return VbToInteger<int16_t>(negative ? -v : v);
    }
    // Anything else: the number the text starts with (leading blanks, sign,
    // digits and a decimal point; no exponent, no blanks inside), rounded
    // half to even; 0 when it starts with none.
    return VbToInteger<int16_t>(LeadingNumber(begin, end).value_or(0.0));
}

namespace {

ReadResult readScore(LineReader& in, ScoreModel& model, Layout layout) {
    ReadResult result;
    ClearNoteArrays(model);
    const int32_t songLength = model.SongLength;

    LastLineFields last;
    // The 26 track lines are read without looking for the end of the file.
    for (int r = 0; r < kTrackCount; ++r) {
        in.next();
        storeRow(
            in, last, model.NoteArray, r, 0, songLength,
            [&](int16_t v) {
                if (layout == Layout::Full && v > 0) model.TrackUsed.set(r, -1);
            },
            result);
        in.next();
        storeRow(
            in, last, model.InstrumentArray, r, 0, songLength,
            [&](int16_t v) {
                if (r >= kMelodicTrackCount && v >= 1) result.percussionBandHeight = kPercussionBandHeight;
            },
            result);
    }
    if (!in.atEnd()) {
        in.next();
        readTempo(in, model);
        result.tempoRead = true;
    }
    if (in.atEnd()) {
        takeTrackInstrumentsFromColumn0(model);
    } else {
        in.next();
        readTrackInstruments(in, model);
        result.trackInstrumentsRead = true;
    }

    if (layout == Layout::Full) {
        if (readSection(in, last, model.ChordArray, 0, kChordRowsInFile, 0, songLength, result)) ++result.sectionsRead;
        for (Grid* g : effectGrids(model))
            if (readSection(in, last, *g, 0, kTrackCount, 1, songLength, result)) ++result.sectionsRead;
    } else {
        result.currentInstrument = kShortLayoutInstrument;
    }
    result.linesRead = in.linesRead();
    return result;
}

}  // namespace

ReadResult ReadScore(const QByteArray& bytes, ScoreModel& model, Layout layout) {
    LineReader in(bytes);
    return readScore(in, model, layout);
}

ReadResult ReadScore(QIODevice& device, ScoreModel& model, Layout layout, qint64 limit) {
    LineReader in([&device](char* into, qint64 room) { return device.read(into, room); }, limit);
    return readScore(in, model, layout);
}

ReadResult ReadMissingScore(ScoreModel& model, Layout layout) {
    ClearNoteArrays(model);
    ReadResult result;
    if (layout == Layout::Short) result.currentInstrument = kShortLayoutInstrument;
    return result;
}

}  // namespace zl::scorefile
