#pragma once
// The window frame facility shared by every borderless window: dragging a
// window by its title area (window_drag.h), rounding its corners, laying out its border
// pieces (`Winedge` 0-7) and resize handles (`Resizer` 0-7), resizing it from
// a handle, and switching a main window between maximized and normal.
//
// The procedures find a window's frame controls by name (Form::NamedArray /
// Form::Named): `Winedge`, `Resizer` (arrays of zl::ui::Image),
// `imgTitleMaxRestore`, `imgTitleMaximize`, `imgTitleRestore` (images).
//
// Failure rules: LayoutToolWindowEdges, ApplyRoundedRegion and
// ResizeFromHandle skip a step that fails (a missing control, a size the
// window refuses) and go on. LayoutSkinEdges, LayoutSkinEdgesFixed and
// ToggleMaximize stop at the first failing step and return false, so that
// the caller can go on with its own next step.
//
// The setting "XPInterface" (default True) chooses the layout a resize or a
// maximize/restore uses: LayoutSkinEdgesFixed when true, LayoutSkinEdges
// when false; it is read afresh each time.
#include <QPixmap>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "windows/shell/window_drag.h"
#include "windows/shell/window_frame_layout.h"

namespace zl::shell {

// 1 when the last layout call was asked for a resizable frame, else 0;
// ToggleMaximize reads it back when it restores a window.
extern int16_t FrameResizable;

bool XPInterfaceEnabled();

void ApplyRoundedRegion(ui::Form& window);
void LayoutToolWindowEdges(ui::Form& window, int16_t Resizable);
bool LayoutSkinEdges(ui::Form& window, int16_t Resizable);
bool LayoutSkinEdgesFixed(ui::Form& window, int16_t Resizable);
void ResizeFromHandle(ui::Form& window, QPoint StartPoint, QPoint EndPoint, int16_t Index);
bool ToggleMaximize(ui::Form& window);

// The pressed look of a title image: while a mouse button is held on it the
// image sits one pixel right and one pixel down. Its MouseDown handler calls
// the first, its MouseUp handler the second (the release always reaches the
// pressed image, wherever the pointer is then).
void TitleImageDown(ui::Image& image);
void TitleImageUp(ui::Image& image);

// The press-and-release protocol of a window's resize handles: the window's
// Resizer_MouseDown calls Pressed(), its Resizer_MouseUp calls Released(),
// which resizes once, at release, from the pointer's travel.
struct ResizeGesture {
    QPoint StartPoint;
    QPoint EndPoint;
    void Pressed() { StartPoint = CursorPosition(); }
    void Released(ui::Form& window, int16_t Index) {
        EndPoint = CursorPosition();
        ResizeFromHandle(window, StartPoint, EndPoint, Index);
    }
};

// ---- pictures and ready-made frame controls for the windows that have them

enum class EdgeLook { Modern, Classic3D };
enum class TitleImage { Help, Minimize, Maximize, Restore, Close };

// Border piece `index` (0..7) of a look; the modern pieces are 19 x 30, the
// 3D pieces have their designed sizes (corners 30 x 30, bottom-right 28 x 30,
// top and bottom 26 high, left 25 and right 26 wide).
QPixmap EdgePicture(EdgeLook look, int index);
// A 13 x 13 title image.
QPixmap TitlePicture(TitleImage which);

// The title strip of a small window of ours without a border: a bold white
// caption on blue across `width` pixels, `height` high, with the close image
// at its right end. The window connects the handlers.
void DesignTitleStrip(ui::Label& title, ui::Image& close, const QString& caption, int width, int height);

// The tool windows' title band as a picture: a blue gradient with the
// caption in bold white, written from `textLeft` and kept `textRightGap`
// pixels clear of the right edge (room for the close image).
QPixmap TitleBandPicture(int width, int height, const QString& caption, int textLeft = 8, int textRightGap = 32);

// The Editing and Setup toolbars' title: the band picture stretched across
// `width`, the tooltip "Move" with the four-way pointer (it drags the
// window), and the close image near its right end. The window connects the
// handlers.
void DesignToolbarTitle(ui::Image& band, ui::Image& close, const QString& caption, int width, int height);

// Creates `Winedge` 0..7 on the window as stretched images with the look's
// pictures at their picture sizes, the tooltip "Move" and the four-way move
// pointer. Handlers are the window's own to connect.
void AddSkinEdges(ui::Form& window, ui::ControlArray<ui::Image>& Winedge, EdgeLook look);
// Puts a look's pictures into existing border pieces, each piece taking
// `size` when given (the modern pictures go in at 20 x 32 on the main window).
void SetSkinEdgePictures(ui::ControlArray<ui::Image>& Winedge, EdgeLook look,
                         QSize size = QSize());

// Designed thickness of the handles: left, right, top and bottom edge, and
// the side of the square corners.
struct HandleSizes {
    int left = 9, right = 8, top = 7, bottom = 8, corner = 25;
};
// Creates `Resizer` 0..7 (pictureless images with the tooltip "Resize" and
// the pointer of their direction), visible or hidden as designed. They are
// raised when created: create them after the window's other controls, or
// raise them again (ZOrder(0)), so that they lie on top.
void AddResizeHandles(ui::Form& window, ui::ControlArray<ui::Image>& Resizer, HandleSizes sizes, bool visible);

}  // namespace zl::shell
