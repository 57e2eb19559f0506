/*
 * Lays out and decorates borderless frames: border pieces, resize handles, rounded corners, title
 * strips and the maximize button. Each layout reads the outer size in pixels, asks a plan from
 * window_frame_layout where each named control goes, and applies it through Place. Place either
 * stops at the first refused step or goes on regardless. FrameResizable is shared state: each
 * layout writes it and ToggleMaximize reads it back when restoring.
 */
#include "windows/shell/window_frame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/files/settings_store.h"
#include "platform/ui/twips.h"
#include "platform/ui/vb_color.h"

// The frame pictures are compiled into this library; a static library drops
// the resource's own initialiser unless something names it.
static void InitFrameResources() { Q_INIT_RESOURCE(frame_images); }

namespace zl::shell {

int16_t FrameResizable = 0;

namespace {

void EnsureResources() {
    static const bool done = (InitFrameResources(), true);
    (void)done;
}

// Sets top, left and the one size of a placement, statement by statement;
// false at the first one the control refuses.
bool Place(ui::Control& c, const EdgePlacement& p, bool stopOnFailure) {
    bool ok = true;
    // With stopOnFailure false every step still runs, and ok only records that one was refused.
    // For example, a refused SetTop still lets SetLeft and the sizes be tried, and the call
    // returns false at the end.
    auto step = [&](bool done) {
        if (!done) ok = false;
        return done || !stopOnFailure;
    };
    if (!step(c.SetTop(p.top))) return false;
    if (!step(c.SetLeft(p.left))) return false;
    if (p.width && !step(c.SetWidth(*p.width))) return false;
    if (p.height && !step(c.SetHeight(*p.height))) return false;
    return ok;
}

// The window's outer size in pixels, from its size in twips.
int OuterWidthPx(const ui::Form& w) { return ui::TwipsToPixels(w.Width()); }
int OuterHeightPx(const ui::Form& w) { return ui::TwipsToPixels(w.Height()); }

bool PlaceHandles(ui::Form& window, int W, int H) {
    // The handles are placed by SkinHandlePlan; a missing array or any missing handle fails the
    // whole call.
    ui::ControlArrayBase* handles = window.NamedArray(QStringLiteral("Resizer"));
    if (!handles) return false;
    for (const EdgePlacement& p : SkinHandlePlan(W, H)) {
        ui::Control* c = handles->ControlAt(p.index);
        if (!c || !Place(*c, p, true)) return false;
    }
    return true;
}

// Lays out a main window's frame with the given border plan maker; stops at
// the first failing step.
template <typename PlanFor>
bool LayoutSkin(ui::Form& window, int16_t Resizable, PlanFor planFor) {
    // Written before any step can fail, so even a failed layout leaves the flag matching this
    // request.
    FrameResizable = Resizable ? 1 : 0;
    const int W = OuterWidthPx(window), H = OuterHeightPx(window);
    ApplyRoundedRegion(window);
    ui::ControlArrayBase* edges = window.NamedArray(QStringLiteral("Winedge"));
    if (!edges) return false;
    for (const EdgePlacement& p : planFor(W, H, *edges)) {
        ui::Control* c = edges->ControlAt(p.index);
        if (!c || !Place(*c, p, true)) return false;
    }
    if (Resizable) {
        ui::ControlArrayBase* handles = window.NamedArray(QStringLiteral("Resizer"));
        if (!handles) return false;
        // Only a resizable frame shows its handles here; a non-resizable call leaves their
        // visibility as it was.
        for (int i = 0; i <= 7; ++i) {
            ui::Control* c = handles->ControlAt(i);
            if (!c) return false;
            c->SetVisible(true);
        }
    }
    return PlaceHandles(window, W, H);
}

bool LayoutByPreference(ui::Form& window, int16_t Resizable) {
    // The setting is read on every call, so a change takes effect at the next resize or maximize.
    return XPInterfaceEnabled() ? LayoutSkinEdgesFixed(window, Resizable) : LayoutSkinEdges(window, Resizable);
}

const char* EdgeName(EdgeLook look) { return look == EdgeLook::Modern ? "modern" : "3d"; }

}  // namespace

bool XPInterfaceEnabled() {
    // A missing setting counts as True, as does text that is not a boolean (see
    // XPInterfaceFromText).
    return XPInterfaceFromText(zl::settings::GetSetting(QStringLiteral("XPInterface"), QStringLiteral("True")));
}

void ApplyRoundedRegion(ui::Form& window) {
    // The region covers the window's outer size; the window keeps it fitted
    // when its size changes later.
    window.SetRoundedRegion(RegionEllipseFor(window.Name()));
    window.update();
}

void LayoutToolWindowEdges(ui::Form& window, int16_t Resizable) {
    FrameResizable = Resizable ? 1 : 0;
    const int W = OuterWidthPx(window), H = OuterHeightPx(window);
    window.SetBackColor(ui::Rgb(207, 207, 207));
    ApplyRoundedRegion(window);
    ui::ControlArrayBase* handles = window.NamedArray(QStringLiteral("Resizer"));
    if (!handles) return;
    for (const EdgePlacement& p : ToolWindowHandlePlan(W, H)) {
        // Place runs with stopOnFailure false and its result is dropped. A refused step or a
        // missing handle is skipped, and the rest still go; no Winedge piece is placed for tool
        // windows.
        if (ui::Control* c = handles->ControlAt(p.index)) Place(*c, p, false);
    }
}

bool LayoutSkinEdges(ui::Form& window, int16_t Resizable) {
    return LayoutSkin(window, Resizable, [](int W, int H, const ui::ControlArrayBase& edges) {
        // Each piece's current size feeds the plan, so corners sized by their pictures sit flush
        // against the right and bottom edges.
        std::array<QSize, 8> sizes{};
        for (int i = 0; i < 8; ++i)
            if (const ui::Control* c = edges.ControlAt(i)) sizes[static_cast<size_t>(i)] = QSize(c->Width(), c->Height());
        return SkinEdgePlan(W, H, sizes);
    });
}

bool LayoutSkinEdgesFixed(ui::Form& window, int16_t Resizable) {
    return LayoutSkin(window, Resizable,
                      [](int W, int H, const ui::ControlArrayBase&) { return SkinEdgeFixedPlan(W, H); });
}

void ResizeFromHandle(ui::Form& window, QPoint StartPoint, QPoint EndPoint, int16_t Index) {
    const TwipsRect now{window.Left(), window.Top(), window.Width(), window.Height()};
    // An index outside 0..7 gives no rectangle: the window is not moved, but it is still clamped
    // and laid out again.
    if (const auto next = ResizedRect(now, StartPoint, EndPoint, Index))
        window.Move(next->left, next->top, next->width, next->height);
    // The clamp keeps the left and top edges: a window shrunk from there
    // grows back to the right or downward.
    if (window.Width() < kMinResizeWidthPx * ui::kTwipsPerPixel)
        window.SetWidth(kMinResizeWidthPx * ui::kTwipsPerPixel);
    if (window.Height() < kMinResizeHeightPx * ui::kTwipsPerPixel)
        window.SetHeight(kMinResizeHeightPx * ui::kTwipsPerPixel);
    // A handle resize lays the frame out as resizable, and the layout's result is not used.
    LayoutByPreference(window, 1);
}

bool ToggleMaximize(ui::Form& window) {
    auto* button = window.Named<ui::Image>(QStringLiteral("imgTitleMaxRestore"));
    // Only the normal state maximizes; any other state is set back to normal.
    if (window.WindowState() == ui::kStateNormal) {
        window.SetWindowState(ui::kStateMaximized);
        auto* look = window.Named<ui::Image>(QStringLiteral("imgTitleRestore"));
        if (!button || !look) return false;
        // The button takes the picture of the action it will perform next: restore while
        // maximized, maximize while normal.
        button->SetPicture(look->Picture());
        return LayoutByPreference(window, 1);
    }
    window.SetWindowState(ui::kStateNormal);
    auto* look = window.Named<ui::Image>(QStringLiteral("imgTitleMaximize"));
    if (!button || !look) return false;
    button->SetPicture(look->Picture());
    return LayoutByPreference(window, FrameResizable == 1 ? 1 : 0);
}

// Each Down needs exactly one Up, or the image drifts a pixel for each unbalanced call.
void TitleImageDown(ui::Image& image) { image.Move(image.Left() + 1, image.Top() + 1); }

void TitleImageUp(ui::Image& image) { image.Move(image.Left() - 1, image.Top() - 1); }

QPixmap EdgePicture(EdgeLook look, int index) {
    EnsureResources();
    if (index < 0 || index > 7) return QPixmap();
    // For example, look Modern with index 3 loads ":/frame/edge_modern_3.png".
    return QPixmap(QStringLiteral(":/frame/edge_%1_%2.png").arg(QLatin1String(EdgeName(look))).arg(index));
}

QPixmap TitlePicture(TitleImage which) {
    EnsureResources();
    // TitleImage indexes these names by its order, so a new enumerator needs its name at the same
    // position here.
    static const char* kNames[] = {"help", "minimize", "maximize", "restore", "close"};
    return QPixmap(QStringLiteral(":/frame/title_%1.png").arg(QLatin1String(kNames[static_cast<int>(which)])));
}

void AddSkinEdges(ui::Form& window, ui::ControlArray<ui::Image>& Winedge, EdgeLook look) {
    for (int i = 0; i <= 7; ++i) {
        ui::Image* piece = window.AddTo(Winedge, i);
        piece->SetStretch(true);
        const QPixmap pic = EdgePicture(look, i);
        piece->SetPicture(pic);
        piece->resize(pic.size());
        piece->SetToolTipText(QStringLiteral("Move"));
        piece->SetMousePointer(ui::kPointerSizeAll);
        piece->ZOrder(1);  // the border lies under everything else
    }
}

void SetSkinEdgePictures(ui::ControlArray<ui::Image>& Winedge, EdgeLook look, QSize size) {
    Winedge.ForRange(0, 7, [&](int i, ui::Image& piece) {
        piece.SetPicture(EdgePicture(look, i));
        // A default QSize is invalid, so without `size` the pieces keep their present sizes.
        if (size.isValid()) piece.resize(size);
    });
}

void AddResizeHandles(ui::Form& window, ui::ControlArray<ui::Image>& Resizer, HandleSizes s, bool visible) {
    struct Design {
        int w, h, pointer;
    };
    // The order matches the plans: 0 left, 1 right, 2 top, 3 bottom, then corners 4 bottom-right,
    // 5 bottom-left, 6 top-right and 7 top-left, each with a matching diagonal pointer. The
    // 100-pixel lengths hold until a layout sets each edge handle's length.
    const Design designs[8] = {
        {s.left, 100, ui::kPointerSizeWE},        {s.right, 100, ui::kPointerSizeWE},
        {100, s.top, ui::kPointerSizeNS},         {100, s.bottom, ui::kPointerSizeNS},
        {s.corner, s.corner, ui::kPointerSizeNWSE}, {s.corner, s.corner, ui::kPointerSizeNESW},
        {s.corner, s.corner, ui::kPointerSizeNESW}, {s.corner, s.corner, ui::kPointerSizeNWSE},
    };
    for (int i = 0; i <= 7; ++i) {
        ui::Image* handle = window.AddTo(Resizer, i);
        handle->SetStretch(true);
        handle->resize(designs[i].w, designs[i].h);
        handle->SetToolTipText(QStringLiteral("Resize"));
        handle->SetMousePointer(designs[i].pointer);
        handle->SetVisible(visible);
        handle->ZOrder(0);
    }
}

void DesignTitleStrip(ui::Label& title, ui::Image& close, const QString& caption, int width, int height) {
    title.Move(0, 0, width, height);
    title.SetCaption(QStringLiteral("  ") + caption);
    title.SetFontName("Tahoma");
    title.SetFontBold(true);
    title.SetBackColor(ui::Rgb(92, 136, 214));
    title.SetForeColor(ui::Rgb(255, 255, 255));
    close.SetPicture(TitlePicture(TitleImage::Close));
    // For example, width 200 puts the close image at x 182 to 194, five pixels clear of the right
    // edge and three below the top.
    close.Move(width - 18, 3, 13, 13);
    close.SetToolTipText("Close");
    close.ZOrder(0);
}

void DesignToolbarTitle(ui::Image& band, ui::Image& close, const QString& caption, int width, int height) {
    band.SetStretch(true);
    band.SetPicture(TitleBandPicture(width, height, caption));
    band.Move(0, 0, width, height);
    band.SetToolTipText("Move");
    band.SetMousePointer(ui::kPointerSizeAll);
    close.SetPicture(TitlePicture(TitleImage::Close));
    close.Move(width - 22, 4);
    close.SetToolTipText("Close");
    close.ZOrder(0);
}

QPixmap TitleBandPicture(int width, int height, const QString& caption, int textLeft, int textRightGap) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    QLinearGradient band(0, 0, 0, height);
    band.setColorAt(0, QColor(112, 152, 222));
    band.setColorAt(1, QColor(62, 104, 186));
    p.fillRect(pm.rect(), band);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    // With the defaults and width 200 the text box runs from 8 to 168, leaving 32 pixels at the
    // right for the close image.
    p.drawText(QRect(textLeft, 0, width - textLeft - textRightGap, height), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return pm;
}

}  // namespace zl::shell
