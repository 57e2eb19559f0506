#include "windows/main/grid_render.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace zl::grid {
namespace {

constexpr QRgb kSharpOutline = qRgb(224, 224, 224);
constexpr QRgb kSharpFill = qRgb(248, 241, 231);
constexpr QRgb kColumnLine = qRgb(237, 237, 237);
constexpr QRgb kMeasureLine = qRgb(68, 204, 255);
constexpr QRgb kStaffLine = qRgb(128, 128, 128);
constexpr QRgb kHeadOutline = qRgb(0, 0, 0);
constexpr QRgb kHeadHighlight = qRgb(255, 255, 255);

// Direct access to the rows of a 32-bit image, every write clipped.
class Raster {
public:
    explicit Raster(QImage& image)
        : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()) {}

    int width() const { return width_; }
    int height() const { return height_; }
    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(bits_ + stride_ * y); }

    // The box x0..x1, y0..y1 (both corners included) in one colour.
    void Fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, QRgb c) const {
        x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
        x1 = std::min<int64_t>(x1, width_ - 1), y1 = std::min<int64_t>(y1, height_ - 1);
        if (x0 > x1 || y0 > y1) return;
        for (int64_t y = y0; y <= y1; ++y) std::fill_n(row(static_cast<int>(y)) + x0, x1 - x0 + 1, c);
    }
    // A vertical line from y0 up to but not including y1 (either direction).
    void VLine(int64_t x, int64_t y0, int64_t y1, QRgb c) const {
        if (y0 == y1) return;
        if (y1 < y0) std::swap(y0, y1), ++y0, ++y1;  // the end point is the one left out
        Fill(x, y0, x, y1 - 1, c);
    }

private:
    uchar* bits_;
    qsizetype stride_;
    int width_;
    int height_;
};

// A shape as runs of pixels of one kind, relative to its centre.
enum class Ink : uint8_t { None, Outline, Fill, Highlight };
struct StampRun {
    int dy;
    int dx;
    int length;
    Ink ink;
};
using Stamp = std::vector<StampRun>;

// Paints a shape with the surface's own circle call (aliased, pen width 1)
// in marker colours and reads it back as runs, so the fast path draws
// exactly the pixels the surface would.
template <typename PaintFn>
Stamp MakeStamp(PaintFn paint) {
    constexpr int kSize = 33, kCentre = 16;
    const QRgb markers[] = {0, qRgb(1, 0, 0), qRgb(2, 0, 0), qRgb(3, 0, 0)};
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(0);
    {
        QPainter p(&img);
        paint(p, QPointF(kCentre, kCentre), markers);
    }
    Stamp stamp;
    for (int y = 0; y < kSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < kSize;) {
            int ink = 0;
            for (int i = 1; i <= 3; ++i)
                if (line[x] == markers[i]) ink = i;
            int end = x + 1;
            while (end < kSize && line[end] == line[x]) ++end;
            if (ink != 0) stamp.push_back({y - kCentre, x - kCentre, end - x, static_cast<Ink>(ink)});
            x = end;
        }
    }
    return stamp;
}

void Circle(QPainter& p, QPointF centre, double radius, QRgb outline, QRgb fill) {
    QPen pen{QColor(outline)};
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(QColor(fill));
    p.drawEllipse(centre, radius, radius);
}

// The note head: radius 5 outlined in black, then the highlight of radius 1
// two pixels up and left, outlined in white; both filled with the note colour.
const Stamp& HeadStamp() {
    static const Stamp stamp = MakeStamp([](QPainter& p, QPointF c, const QRgb* m) {
        Circle(p, c, 5, m[1], m[2]);
        Circle(p, c - QPointF(2, 2), 1, m[3], m[2]);
    });
    return stamp;
}

// The chord mark: a disc of radius 7 in the note colour.
const Stamp& ChordStamp() {
    static const Stamp stamp = MakeStamp([](QPainter& p, QPointF c, const QRgb* m) { Circle(p, c, 7, m[2], m[2]); });
    return stamp;
}

// Every stamp fits in a square this far around its centre.
constexpr int kStampReach = 16;

void PaintStamp(const Raster& r, const Stamp& stamp, int64_t cx, int64_t cy, QRgb fill) {
    const auto colour = [fill](Ink ink) {
        return ink == Ink::Outline ? kHeadOutline : ink == Ink::Highlight ? kHeadHighlight : fill;
    };
    const bool inside = cx - kStampReach >= 0 && cy - kStampReach >= 0 && cx + kStampReach < r.width() &&
                        cy + kStampReach < r.height();
    if (!inside) {
        for (const StampRun& run : stamp)
            r.Fill(cx + run.dx, cy + run.dy, cx + run.dx + run.length - 1, cy + run.dy, colour(run.ink));
        return;
    }
    // Most shapes lie wholly inside: no clipping per run.
    for (const StampRun& run : stamp)
        std::fill_n(r.row(static_cast<int>(cy + run.dy)) + cx + run.dx, run.length, colour(run.ink));
}

// True when a shape around row y (from y - 7 to y + 12) can touch the image.
bool RowVisible(const Raster& r, int64_t y) { return y + 12 >= 0 && y - 7 < r.height(); }

// The notes of one track: chord mark, bar and head, run by run.
void PaintTrack(const Raster& r, const Grid& notes, const Grid* chords, const TrackPaint& paint, int firstColumn,
                int lastColumn, int firstRow, int rowPitch, std::optional<int64_t> lowestY) {
    ForEachNoteRun(notes, paint.track, firstColumn, lastColumn, [&](const NoteRun& run) {
        const int64_t x0 = (run.start - firstColumn) * kColumnWidth;
        const int64_t x1 = x0 + (run.end - run.start) * kColumnWidth;
        int64_t y = (int64_t{run.row} - firstRow) * rowPitch;
        if (lowestY && y > *lowestY) y = *lowestY;
        if (!RowVisible(r, y)) return;
        if (chords && run.onset && chords->get(int64_t{paint.track} + 1, run.start) > 0)
            PaintStamp(r, ChordStamp(), x0 + 5, y + 5, paint.colour);
        r.Fill(x0 + 2, y + 4, x1 + 11, y + 7, paint.colour);
        if (run.onset) PaintStamp(r, HeadStamp(), x0 + 5, y + 5, paint.colour);
    });
}

// Whether view column k (at x = 12k) of a view starting at `firstColumn`
// carries a measure line.
bool MeasureAt(int firstColumn, int k, int measureBeats) {
    return IsMeasureColumn(int64_t{firstColumn} + k, measureBeats);
}

int Phase(int firstColumn, int measureBeats) {
    if (measureBeats == 0) return 0;
    const int m = measureBeats < 0 ? -measureBeats : measureBeats;
    return ((firstColumn % m) + m) % m;
}

// The window system's own fills use 256-bit vector instructions and may
// leave the upper halves of the vector registers in use; the 128-bit loops
// below would then run several times slower on many processors. Clearing
// them at the start of a painting call costs nothing (the call boundary
// already gives up those registers).
__attribute__((noinline)) void ClearUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) asm volatile("vzeroupper");
#endif
}

}  // namespace

namespace detail {

// The blend of `bytes` bytes from pixel column x0 on, in every row: x / 255
// for x < 65280 as (x + 1 + (x >> 8)) >> 8, four pixels at a time. A second
// version for processors with 256-bit vectors is picked when the program
// starts. Not under the thread sanitizer: the picking runs while the program
// is being loaded, before the sanitizer's run time is ready for the calls it
// adds to every function.
#if defined(__SANITIZE_THREAD__)
#define ZL_BLEND_CLONES
#else
#define ZL_BLEND_CLONES __attribute__((target_clones("avx2", "default")))
#endif
ZL_BLEND_CLONES void BlendRows(uchar* bits, qsizetype stride, int rows, int x0, size_t bytes, const uint16_t* add,
                               uint16_t na) {
    typedef uint8_t Bytes __attribute__((vector_size(16)));
    typedef uint16_t Words __attribute__((vector_size(32)));
    Words addv;
    for (int i = 0; i < 16; ++i) addv[i] = add[i % 4];
    for (int y = 0; y < rows; ++y) {
        uint8_t* p = bits + stride * y + static_cast<qsizetype>(x0) * 4;
        size_t i = 0;
        for (; i + 16 <= bytes; i += 16) {
            Bytes d;
            std::memcpy(&d, p + i, 16);
            Words w = __builtin_convertvector(d, Words) * na + addv;
            w = (w + 1 + (w >> 8)) >> 8;
            d = __builtin_convertvector(w, Bytes);
            std::memcpy(p + i, &d, 16);
        }
        for (; i < bytes; ++i) {
            const unsigned w = p[i] * na + add[i % 4];
            p[i] = static_cast<uint8_t>(w / 255);
        }
    }
}

}  // namespace detail

void BlendColumns(QImage& image, Span span, QRgb colour, int alpha) {
    if (image.isNull() || alpha < 0 || alpha > 255) return;
    const int x0 = std::max(span.x, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{span.x} + span.width, image.width()));
    if (x0 >= x1) return;
    ClearUpperVectorState();
    // Byte order of a 32-bit pixel in memory: blue, green, red, alpha (kept
    // opaque by blending it with 255).
    const uint16_t na = static_cast<uint16_t>(255 - alpha);
    const uint16_t add[4] = {static_cast<uint16_t>(qBlue(colour) * alpha + 127),
                             static_cast<uint16_t>(qGreen(colour) * alpha + 127),
                             static_cast<uint16_t>(qRed(colour) * alpha + 127), static_cast<uint16_t>(255 * alpha + 127)};
    detail::BlendRows(image.bits(), image.bytesPerLine(), image.height(), x0, static_cast<size_t>(x1 - x0) * 4, add,
                      na);
}

QRect CopyBlock(QImage& dst, QPoint to, const QImage& src, QRect from) {
    if (dst.isNull() || src.isNull() || dst.depth() != 32 || src.depth() != 32) return {};
    const QRect clippedFrom = from.intersected(src.rect());
    if (clippedFrom.isEmpty()) return {};
    const QPoint shift = to - from.topLeft();
    const QRect target = clippedFrom.translated(shift).intersected(dst.rect());
    if (target.isEmpty()) return {};
    const QPoint source = target.topLeft() - shift;
    const size_t rowBytes = static_cast<size_t>(target.width()) * 4;
    const bool sameImage = dst.constBits() == src.constBits();
    uchar* out = dst.bits();
    const uchar* in = sameImage ? out : src.constBits();
    const qsizetype outStride = dst.bytesPerLine(), inStride = src.bytesPerLine();
    // Rows go bottom-up when copying down within one image, so none is
    // overwritten before it is read.
    const bool upward = sameImage && target.top() > source.y();
    for (int i = 0; i < target.height(); ++i) {
        const int k = upward ? target.height() - 1 - i : i;
        std::memmove(out + outStride * (target.top() + k) + target.left() * 4,
                     in + inStride * (source.y() + k) + source.x() * 4, rowBytes);
    }
    return target;
}

void PaintNoteHead(QImage& image, int cx, int cy, QRgb fill) {
    if (image.isNull()) return;
    PaintStamp(Raster(image), HeadStamp(), cx, cy, fill);
}

NoteGridPainter::Key NoteGridPainter::KeyOf(const QImage& image, const NoteGridScene& s) {
    Key k;
    k.size = image.size();
    k.background = s.background;
    k.lineHeight = s.lineHeight;
    k.visibleRows = s.visibleRows;
    k.sharpGuides = s.sharpGuides;
    if (s.sharpGuides) k.sharpRows = s.sharpRows;
    k.measureBeats = s.measureBeats;
    k.measurePhase = Phase(s.firstColumn, s.measureBeats);
    k.staffShown = s.staffShown;
    k.staffY = s.staffY;
    return k;
}

void NoteGridPainter::PlanBackground(const NoteGridScene& s) {
    const int w = key_->size.width(), h = key_->size.height();
    // Every row is one of a few patterns: plain, a sharp band's outline or
    // its inside; the column and measure lines cross them all, the measure
    // lines grey between the first and last staff rows.
    enum Kind : uint8_t { kPlain, kBandEdge, kBandInside, kKinds };
    std::vector<uint8_t> kind(static_cast<size_t>(std::max(h, 0)), kPlain);
    if (s.sharpGuides) {
        // Later bands cover earlier ones where rows are close together.
        for (int row = 0; row <= s.visibleRows && row < static_cast<int>(s.sharpRows.size()); ++row) {
            if (!s.sharpRows[static_cast<size_t>(row)]) continue;
            const int64_t top = int64_t{row} * s.lineHeight + 3, bottom = top + 4;
            for (int64_t y = std::max<int64_t>(top, 0); y <= std::min<int64_t>(bottom, h - 1); ++y)
                kind[static_cast<size_t>(y)] = (y == top || y == bottom) ? kBandEdge : kBandInside;
        }
    }
    // The staff part of a measure line runs from staffY[0] up to, but not
    // including, staffY[4] (either way round).
    int64_t staffFrom = s.staffY[0], staffTo = int64_t{s.staffY[4]} - 1;
    if (s.staffY[4] < s.staffY[0]) staffFrom = int64_t{s.staffY[4]} + 1, staffTo = s.staffY[0];

    patterns_.clear();
    rowPattern_.assign(kind.size(), 0);
    int slot[kKinds][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    for (size_t y = 0; y < kind.size(); ++y) {
        const uint8_t k = kind[y];
        const bool staffPart = static_cast<int64_t>(y) >= staffFrom && static_cast<int64_t>(y) <= staffTo;
        int& index = slot[k][staffPart ? 1 : 0];
        if (index < 0) {
            std::vector<QRgb> row(static_cast<size_t>(w), k == kPlain ? s.background : kSharpOutline);
            if (k == kBandInside && w > 2) std::fill(row.begin() + 1, row.end() - 1, kSharpFill);
            for (int x = 0; x < w; x += kColumnWidth) {
                const bool measure = MeasureAt(key_->measurePhase, x / kColumnWidth, s.measureBeats);
                row[static_cast<size_t>(x)] = !measure ? kColumnLine : staffPart ? kStaffLine : kMeasureLine;
            }
            index = static_cast<int>(patterns_.size());
            patterns_.push_back(std::move(row));
        }
        rowPattern_[y] = static_cast<uint8_t>(index);
    }
}

void NoteGridPainter::Paint(QImage& image, const NoteGridScene& s) {
    if (image.isNull() || image.format() != QImage::Format_RGB32) return;
    Key k = KeyOf(image, s);
    if (!key_ || !(*key_ == k)) {
        key_ = std::move(k);
        PlanBackground(s);
    }
    ClearUpperVectorState();
    // The background: each row copied from its pattern, then the staff bars.
    const Raster r(image);
    const size_t rowBytes = static_cast<size_t>(r.width()) * sizeof(QRgb);
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(r.row(y), patterns_[rowPattern_[static_cast<size_t>(y)]].data(), rowBytes);
    if (s.staffShown)
        for (int y : s.staffY) r.Fill(0, y, r.width() - 1, int64_t{y} + 1, kStaffLine);
    if (s.notes)
        for (const TrackPaint& t : s.tracks)
            PaintTrack(r, *s.notes, s.chords, t, s.firstColumn, s.lastColumn, s.firstRow, s.lineHeight, std::nullopt);
    if (s.selection) BlendColumns(image, *s.selection, s.selectionColour, kTintAlpha);
    if (s.position) BlendColumns(image, *s.position, s.positionColour, kTintAlpha);
}

void PaintBeatGrid(QImage& image, const BeatGridScene& s) {
    if (image.isNull() || image.format() != QImage::Format_RGB32) return;
    image.fill(s.background);
    ClearUpperVectorState();
    const Raster r(image);
    const int w = r.width(), h = r.height();
    for (int x = 0; x <= w - 1; x += kColumnWidth)
        if (MeasureAt(s.firstColumn, x / kColumnWidth, s.measureBeats)) r.VLine(x, 0, h, kMeasureLine);
    if (!s.notes) return;
    // A note that falls below the band is drawn on its last row.
    const int64_t lowest = int64_t{h} - kBeatRowHeight;
    for (const TrackPaint& t : s.tracks)
        PaintTrack(r, *s.notes, nullptr, t, s.firstColumn, s.lastColumn, s.firstRow, kBeatRowHeight, lowest);
}

}  // namespace zl::grid
