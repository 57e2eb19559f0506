#pragma once
// Painting of the two note grids into a retained image (32-bit RGB), free of
// windows: the main window gathers a scene from the score and its view and
// hands it here.
//
// The melodic grid's background (colour, sharp-guide bands, column, measure
// and staff lines) depends only on the view's size and a few of its values:
// every pixel row of it is one of a few row patterns, worked out once per
// view and copied in row by row; the notes and the translucent marks are
// then written straight into the image rows. Shapes
// match the surface's own drawing calls pixel for pixel: a note head is the
// circle of radius 5 outlined in black with its radius-1 highlight in white,
// a chord mark the disc of radius 7, the note bar a solid box.
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/editing/grid_geometry.h"
#include "core/score/score_grid.h"

namespace zl::grid {

// One track's notes and the colour they take.
struct TrackPaint {
    int track = 0;
    QRgb colour = 0;
};

// Constant alpha of the selection and position tints (of 255).
inline constexpr int kTintAlpha = 100;

struct NoteGridScene {
    const Grid* notes = nullptr;
    const Grid* chords = nullptr;  // marks of track t in row t + 1
    QRgb background = qRgb(255, 255, 255);
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lineHeight = 8;
    int visibleRows = 0;
    int measureBeats = 4;
    // Sharp-guide bands: drawn for view rows 0..visibleRows whose flag is set.
    bool sharpGuides = false;
    std::vector<uint8_t> sharpRows;
    // The five staff rows (y + 5 of each), drawn once the note names exist;
    // the measure lines carry a grey staff part from staffY[0] to staffY[4].
    bool staffShown = false;
    std::array<int, 5> staffY{};
    std::vector<TrackPaint> tracks;  // painted in this order
    std::optional<Span> selection;
    QRgb selectionColour = qRgb(0, 0, 255);
    std::optional<Span> position;
    QRgb positionColour = qRgb(255, 0, 0);
};

// Paints the melodic grid; keeps the plan of the last view's background
// (which row pattern each pixel row takes).
class NoteGridPainter {
public:
    void Paint(QImage& image, const NoteGridScene& scene);

private:
    struct Key {
        QSize size;
        QRgb background = 0;
        int lineHeight = 0;
        int visibleRows = 0;
        bool sharpGuides = false;
        std::vector<uint8_t> sharpRows;
        int measureBeats = 0;
        int measurePhase = 0;
        bool staffShown = false;
        std::array<int, 5> staffY{};
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const QImage& image, const NoteGridScene& scene);
    void PlanBackground(const NoteGridScene& scene);

    std::optional<Key> key_;
    std::vector<std::vector<QRgb>> patterns_;
    std::vector<uint8_t> rowPattern_;  // by pixel row, an index into patterns_
};

struct BeatGridScene {
    const Grid* notes = nullptr;
    QRgb background = qRgb(192, 255, 192);
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int measureBeats = 4;
    std::vector<TrackPaint> tracks;
};

// Paints the percussion grid: background, measure lines and the notes of
// the given tracks on 12-pixel rows (a note below the grid on its last row).
void PaintBeatGrid(QImage& image, const BeatGridScene& scene);

// Blends a solid colour over the pixel columns x .. x + width - 1, full
// height, at a constant alpha: dst = (src x a + dst x (255 - a)) / 255,
// rounded, per channel. Clipped to the image.
void BlendColumns(QImage& image, Span span, QRgb colour, int alpha);

// The note head (and highlight) centred at (cx, cy), filled with `fill`.
void PaintNoteHead(QImage& image, int cx, int cy, QRgb fill);

// A plain block copy of `from` (a rectangle of src) to `to` in dst, both
// clipped to their images; returns the area of dst that changed (empty when
// nothing was copied). Both images must be 32-bit; src and dst may be one.
QRect CopyBlock(QImage& dst, QPoint to, const QImage& src, QRect from);

}  // namespace zl::grid
