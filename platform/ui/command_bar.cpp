/*
 * Drives a bar of buttons and icons paired by index. The icon stays at rest, and the button with
 * the same index is shown on top of it while the other buttons in a range are hidden. Both arrays
 * are held by reference and belong to the caller. Any lookup can miss, and a missing button or
 * icon is skipped.
 */
#include "platform/ui/command_bar.h"

#include "platform/ui/pointer_arrival.h"

namespace zl::ui {

void PictureCommandBar::SetPicture(int index, const QPixmap& picture, const QString& tooltip) {
    if (CommandButton* b = buttons_(index)) {
        b->SetPicture(picture);
        b->SetToolTipText(tooltip);
    }
    if (Image* i = icons_(index)) {
        i->SetPicture(picture);
        i->SetToolTipText(tooltip);
    }
}

void PictureCommandBar::DesignButton(CommandButton& button) {
    button.SetStyle(1);
    button.SetVisible(false);
}

bool PictureCommandBar::ShowButton(int index) {
    CommandButton* b = buttons_(index);
    if (!b) return false;
    b->SetVisible(true);
    // Raising the button puts it in front of its icon, which it would otherwise sit behind.
    b->ZOrder(0);
    return true;
}

void PictureCommandBar::HideAllExcept(int index, int first, int last) {
    buttons_.ForRange(first, last, [index](int i, CommandButton& b) {
        if (i != index) b.SetVisible(false);
    });
}

void PictureCommandBar::HideAll(int first, int last) {
    buttons_.ForRange(first, last, [](int, CommandButton& b) { b.SetVisible(false); });
}

void PictureCommandBar::HideNeighbours(int index) {
    if (CommandButton* b = buttons_(index - 1)) b->SetVisible(false);
    if (CommandButton* b = buttons_(index + 1)) b->SetVisible(false);
}

void PictureCommandBar::TakeArrivalsAsMoves(int first, int last) {
    for (int i = first; i <= last; ++i) {
        CommandButton* b = buttons_(i);
        Image* icon = icons_(i);
        // Only pairs that have both members are watched, because an arrival means nothing without
        // a button to show.
        if (b && icon) TakeArrivalAsMove(*icon, b);
    }
}

void PictureCommandBar::PlaceIcons(int first, int last, double xFraction, double yFraction) {
    for (int i = first; i <= last; ++i) {
        CommandButton* b = buttons_(i);
        Image* icon = icons_(i);
        if (!b || !icon) continue;
        // For example, with xFraction 0.5 a button at left 100 and 40 wide, holding an icon 20
        // wide, gives 100 + (40 - 20) × 0.5 = 110, so the icon is centred. Fraction 0 aligns the
        // icon to the left and 1 aligns it to the right.
        icon->Move(b->Left() + (b->Width() - icon->Width()) * xFraction,
                   b->Top() + (b->Height() - icon->Height()) * yFraction);
    }
}

}  // namespace zl::ui
