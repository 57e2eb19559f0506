#pragma once
// The picture command bar: a pair of indexed control sets, raised buttons
// (hidden at rest) over always-visible icons with the same picture and
// tooltip. Hovering an icon shows its button over it and hides the others;
// the mouse-move handlers of the surrounding areas hide them all. The
// window keeps its named handlers (`ImgPic_MouseMove(Index, ...)`,
// `ResetButtonHover`, `Cmd2_Click(Index)`) and calls these helpers from them;
// missing members are skipped everywhere.
#include <QPixmap>
#include <QString>

#include "platform/ui/buttons.h"
#include "platform/ui/control_array.h"
#include "platform/ui/image.h"

namespace zl::ui {

class PictureCommandBar {
public:
    PictureCommandBar(ControlArray<CommandButton>& buttons, ControlArray<Image>& icons)
        : buttons_(buttons), icons_(icons) {}

    // Gives button and icon `index` the picture and tooltip (where present).
    void SetPicture(int index, const QPixmap& picture, const QString& tooltip);
    // Prepares a button for the bar: graphical, hidden at rest.
    static void DesignButton(CommandButton& button);

    // Shows button `index` above its icon; false when there is no button.
    bool ShowButton(int index);
    // Hides every button first..last except `index`.
    void HideAllExcept(int index, int first, int last);
    void HideAll(int first, int last);
    // Hides the buttons index - 1 and index + 1 (those that exist).
    void HideNeighbours(int index);
    // Each icon first..last that has a button takes the pointer's arrival
    // over it (its button hiding under a pointer at rest, its strip enabled
    // again, its window freed by a dialog) as a move, so the button a click
    // needs is shown again without the pointer having to move.
    void TakeArrivalsAsMoves(int first, int last);
    // Moves each icon first..last onto its button: left = button left +
    // (button width - icon width) x xFraction, top likewise with yFraction.
    void PlaceIcons(int first, int last, double xFraction, double yFraction);

private:
    ControlArray<CommandButton>& buttons_;
    ControlArray<Image>& icons_;
};

}  // namespace zl::ui
