// Drawing of the melodic and percussion grids, the measure ruler and the
// pitch names of grid cells.
#include "core/editing/grid_geometry.h"
#include "windows/main/grid_render.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

constexpr int kLastMelodicTrack = 7;
constexpr int kFirstPercussionTrack = 8;
constexpr int kLastPercussionTrack = 12;
constexpr int kLastRulerLabel = 12;

// The painter keeps the melodic grid's background from one redraw to the
// next; there is one main window, so one painter.
grid::NoteGridPainter& MelodicPainter() {
    static grid::NoteGridPainter painter;
    return painter;
}

QRgb RgbOf(uint32_t vbColour) { return ui::FromVbColor(static_cast<int32_t>(vbColour)).rgb(); }

// The Setup toolbar's hide box; the toolbar loads (hidden) when it is first
// asked, as any window does when one of its controls is read.
bool TrackShown(int track) { return !form3().TrackHidden(track); }

// A track is drawn while it is in use and shown; a melodic one also only
// while its TrackDrawn flag is set.
bool TrackDrawnOnGrid(const SharedState& s, int track) {
    if (s.Score.TrackUsed.get(track) != -1 || !TrackShown(track)) return false;
    return track > kLastMelodicTrack || s.Score.TrackDrawn.get(track) == -1;
}

grid::TrackPaint PaintOf(const SharedState& s, int track) {
    const uint32_t colour = track == s.Run.CurrentTrack ? s.Main.TrackColor.get(track) : s.Main.TrackPaleColor.get(track);
    return {track, RgbOf(colour)};
}

// A tint is blended from a hidden colour source; a source smaller than the
// area it must cover is refused and the tint is skipped.
bool SourceCovers(const ui::PictureBox& source, int width, int height) {
    return source.ScaleWidth() >= width && source.ScaleHeight() >= height;
}

}  // namespace

void Form1::DrawNoteArray() {
    SharedState& s = Shared();
    const MainWindowFields& m = s.Main;
    ui::Canvas& canvas = MusicBox->Drawing();
    QImage& image = canvas.Surface();
    const int w = image.width(), h = image.height();

    grid::NoteGridScene scene;
    scene.notes = &s.Score.NoteArray;
    scene.chords = &s.Score.ChordArray;
    scene.background = canvas.BackColor().rgb();
    scene.firstColumn = m.FirstVisibleColumn;
    scene.lastColumn = m.LastVisibleColumn;
    scene.firstRow = m.FirstVisibleRow;
    scene.lineHeight = s.Run.LineHeight;
    scene.visibleRows = m.VisibleRows;
    scene.measureBeats = s.Score.MeasureBeats;
    scene.sharpGuides = s.Run.ShowSharpGuides == 1;
    if (scene.sharpGuides)
        for (int r = 0; r <= m.VisibleRows; ++r) scene.sharpRows.push_back(s.Score.SharpRowFlags.get(r) ? 1 : 0);
    scene.staffShown = !s.Score.NoteNames.get(m.FirstVisibleRow).isEmpty();
    for (int i = 0; i < 5; ++i) scene.staffY[static_cast<size_t>(i)] = m.StaffRowY.get(i);

    // Later drawing on the grid (the selection band) takes the fill colour
    // the redraw left: the last track's, or the guides' before any track.
    QColor lastFill(248, 241, 231);
    for (int t = 0; t <= kLastMelodicTrack; ++t) {
        if (!TrackDrawnOnGrid(s, t)) continue;
        scene.tracks.push_back(PaintOf(s, t));
        lastFill = QColor(scene.tracks.back().colour);
    }

    const auto selection = grid::SelectionTintSpan(s.Run.SelectionStart, s.Run.SelectionEnd, m.FirstVisibleColumn,
                                                   m.LastVisibleColumn, w);
    if (selection && SourceCovers(*BlueBox, selection->x + selection->width, h)) {
        scene.selection = selection;
        scene.selectionColour = BlueBox->BackColor().rgb();
    }
    // The position's source is a 12-pixel strip squeezed into three columns.
    const auto position = grid::PositionTintSpan(m.InsertPosition, m.FirstVisibleColumn, m.VisibleColumns);
    if (position && SourceCovers(*RedBox, grid::kColumnWidth, h)) {
        scene.position = position;
        scene.positionColour = RedBox->BackColor().rgb();
    }

    MelodicPainter().Paint(image, scene);
    canvas.SetFillColor(lastFill);
    canvas.SetFillStyle(ui::kFillHorizontalLine);
    canvas.Touch();
}

void Form1::DrawBeatArray() {
    SharedState& s = Shared();
    const MainWindowFields& m = s.Main;
    ui::Canvas& canvas = Beatbox->Drawing();
    grid::BeatGridScene scene;
    scene.notes = &s.Score.NoteArray;
    scene.background = canvas.BackColor().rgb();
    scene.firstColumn = m.FirstVisibleColumn;
    scene.lastColumn = m.LastVisibleColumn;
    scene.firstRow = m.FirstVisibleRow;
    scene.measureBeats = s.Score.MeasureBeats;
    for (int t = kFirstPercussionTrack; t <= kLastPercussionTrack; ++t)
        if (TrackDrawnOnGrid(s, t)) scene.tracks.push_back(PaintOf(s, t));
    grid::PaintBeatGrid(canvas.Surface(), scene);
    canvas.Touch();
}

void Form1::DrawMeasureRuler() {
    const SharedState& s = Shared();
    const MainWindowFields& m = s.Main;
    const auto marks = grid::MeasureRulerMarks(m.FirstVisibleColumn, m.VisibleColumns, s.Score.MeasureBeats);
    int k = 0;
    for (const grid::RulerMark& mark : marks) {
        // Marks beyond the last label are not shown.
        if (k > kLastRulerLabel) break;
        if (ui::Label* label = TopBar(k)) {
            label->SetVisible(true);
            label->SetLeft(mark.left);
            label->SetCaption(mark.caption);
            if (const ui::Label* before = TopBar(k - 1)) label->SetTop(before->Top());
        }
        ++k;
    }
    for (; k <= kLastRulerLabel; ++k)
        if (ui::Label* label = TopBar(k)) label->SetVisible(false);
}

void Form1::NoteNameOfRow(int16_t v) {
    if (const auto name = grid::NoteNameOfValue(v)) Shared().Main.NoteNameText = *name;
}

}  // namespace zl
