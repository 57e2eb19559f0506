// The score file's writer (the reader is in score_file.cpp; the format is
// described in score_file.h).
#include "core/playback/score_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zl::scorefile {
namespace {

// The decimal texts of 0..1999 (every note cell, instrument and effect value
// a song holds), four bytes each with the length in the last of eight.
struct SmallNumberTexts {
    static constexpr int kCount = 2000;
    std::array<std::array<char, 8>, kCount> text{};
    SmallNumberTexts() {
        for (int v = 0; v < kCount; ++v) {
            auto& t = text[static_cast<std::size_t>(v)];
            const int len = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
            int rest = v;
            for (int i = len - 1; i >= 0; --i) {
                t[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
            t[7] = static_cast<char>(len);
        }
    }
};
const SmallNumberTexts& smallNumbers() {
    static const SmallNumberTexts table;
    return table;
}

char* putIntSlow(char* p, int v) {
    if (v < 0) {
        *p++ = '-';
        v = -v;  // at most 32768: no overflow in int
    }
    char digits[6];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *p++ = digits[--n];
    return p;
}

// Appends the decimal text of a 16-bit value; `p` must have room for 6 bytes.
inline char* putInt(char* p, int v, const SmallNumberTexts& small) {
    if (static_cast<unsigned>(v) < SmallNumberTexts::kCount) {
        const auto& t = small.text[static_cast<std::size_t>(v)];
        std::memcpy(p, t.data(), 4);
        return p + t[7];
    }
    return putIntSlow(p, v);
}

// A growing output buffer that writes straight into its storage; lines are
// sized before they are written, so each append needs one capacity check.
class Writer {
public:
    explicit Writer(qsizetype expected) { out_.reserve(expected); }

    // Room for `bytes` more bytes; returns where to write them.
    char* reserve(qsizetype bytes) {
        const qsizetype need = used_ + bytes;
        if (need > out_.size()) out_.resize(std::max(need, out_.size() * 2));
        return out_.data() + used_;
    }
    void commit(char* end) { used_ = end - out_.data(); }

    // One list line: the cells `from`..`to` of a grid row joined by ",".
    // An empty range writes an empty line.
    void listLine(const Grid& grid, int row, int64_t from, int64_t to) {
        const int64_t count = to >= from ? to - from + 1 : 0;
        char* p = reserve(count * 7 + 2);
        const auto cells = grid.row(row);
        const auto& small = smallNumbers();
        for (int64_t c = from; c <= to; ++c) {
            const int v = c < static_cast<int64_t>(cells.size()) ? cells[static_cast<std::size_t>(c)] : grid.emptyValue();
            p = putInt(p, v, small);
            *p++ = ',';
        }
        if (count > 0) --p;  // drop the last separator
        *p++ = '\r';
        *p++ = '\n';
        commit(p);
    }

    void text(const char* s) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(s));
        char* p = reserve(n + 2);
        std::memcpy(p, s, static_cast<std::size_t>(n));
        p += n;
        *p++ = '\r';
        *p++ = '\n';
        commit(p);
    }

    // A number alone on a line: a blank before it (or its "-") and one after.
    void tempoLine(int v) {
        char* p = reserve(10);
        if (v >= 0) *p++ = ' ';
        p = putIntSlow(p, v);
        *p++ = ' ';
        *p++ = '\r';
        *p++ = '\n';
        commit(p);
    }

    void trackInstruments(const ScoreModel& model) {
        char* p = reserve(kTrackCount * 7 + 2);
        for (int r = 0; r < kTrackCount; ++r) {
            if (r > 0) *p++ = ',';
            p = putIntSlow(p, model.TrackInstrument.get(r));
        }
        *p++ = '\r';
        *p++ = '\n';
        commit(p);
    }

    QByteArray take() {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    QByteArray out_;
    qsizetype used_ = 0;
};

// The velocity and effect grids in file order, after the chord section.
std::array<const Grid*, 5> effectGrids(const ScoreModel& m) {
    return {&m.VolumeArray, &m.ModulationArray, &m.PanArray, &m.ReverbArray, &m.ChorusArray};
}

}  // namespace

QByteArray WriteScore(const ScoreModel& model) {
    std::array<int64_t, kTrackCount> last{};
    int64_t m = 0;
    for (int r = 0; r < kTrackCount; ++r) {
        last[static_cast<std::size_t>(r)] = LastNoteColumn(model, r).value_or(0);
        m = std::max(m, last[static_cast<std::size_t>(r)]);
    }
    // The column after the last note may lie beyond the song; it is then left out.
    const int64_t sectionEnd = std::min<int64_t>(m + 1, model.SongLength);

    Writer out((2 * kTrackCount * (m + 1) + (kChordRowsInFile + 5 * kTrackCount) * (m + 2)) * 4 + 512);
    for (int r = 0; r < kTrackCount; ++r) {
        out.listLine(model.NoteArray, r, 0, last[static_cast<std::size_t>(r)]);
        out.listLine(model.InstrumentArray, r, 0, last[static_cast<std::size_t>(r)]);
    }
    out.tempoLine(model.Tempo);
    out.trackInstruments(model);
    out.text(kSectionWords[0]);
    for (int k = 0; k < kChordRowsInFile; ++k) out.listLine(model.ChordArray, k, 0, sectionEnd);
    const auto grids = effectGrids(model);
    for (std::size_t s = 0; s < grids.size(); ++s) {
        out.text(kSectionWords[s + 1]);
        for (int r = 0; r < kTrackCount; ++r) out.listLine(*grids[s], r, 1, sectionEnd);
    }
    return out.take();
}

}  // namespace zl::scorefile
