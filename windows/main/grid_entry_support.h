#pragma once
// Small pieces the two grids' mouse handlers share: reading the main
// window's option boxes and the note panel's value labels, the popup menus,
// the pointers, the all-notes reset, and the feedback shapes drawn straight
// onto a grid while the mouse is down.
#include <cstdint>

#include "windows/main/form1.h"
#include "core/score/shared_state.h"

namespace zl::gridentry {

// "Test" (Check4) ticked; the value of "Effects" (Check1), 1 when ticked.
bool TestTicked(const Form1& w);
int EffectsValue(const Form1& w);

// The number a value label of the note panel shows: the number its caption
// starts with, 0 when it does not start with one.
double NumberShown(const ui::Label* label);

// Pops up one of the menus of the popup-menu window (loaded around the call):
// the main menu (its Command1) or the edit menu (its Command2).
void PopUpMainMenu();
void PopUpEditMenu();

// The selected row of the main window's chord list, 0 when none is.
int16_t SelectedChordType(const Form1& w);

// Pointers: the up arrow while hovering, the grid's own cursor while a note
// is being drawn.
void PointerUpArrow(ui::PictureBox& grid);
void PointerGridCursor(ui::PictureBox& grid);

// The preview of a press sounds at the velocity stored for a note starting
// in column `column` of `track` (one column on), or 127 when none is stored.
void SetPreviewVelocity(SharedState& s, int track, int64_t column);

// All notes off on the shared output; the result is not looked at.
void ResetOutput();

// The note head of a view cell: a circle of radius 5 outlined in black and
// filled with the grid's fill colour (fill style solid), and its white
// highlight of radius 1.
void DrawHead(ui::PictureBox& grid, int64_t viewColumn, int64_t viewRow, int rowHeight);
// The drag bar of a note from view column a to b on a row, in `colour`.
void DrawDragBar(ui::PictureBox& grid, int64_t a, int64_t b, int64_t viewRow, int rowHeight, const QColor& colour);

}  // namespace zl::gridentry
