#include "windows/shell/first_start_places.h"

#include <QSize>

#include "core/editing/editing_toolbar_rules.h"
#include "core/score/tool_window_places.h"
#include "platform/ui/twips.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/wiz.h"

namespace zl {

setupbar::WindowBox FirstStartCommandBar(double screenWidth, double screenHeight) {
    return Form1::FirstStartCommandBar(screenWidth, screenHeight);
}

setupbar::WindowBox FirstStartPlace(ToolWindowKind window, double screenWidth, double screenHeight) {
    using toolplaces::Prefer;
    const double sw = screenWidth, sh = screenHeight;
    const double setupWidth = ui::PixelsToTwips(Form3::kDesignWidth);
    const double setupHeight = ui::PixelsToTwips(Form3::kDesignHeight);
    const double editWidth = ui::PixelsToTwips(Form2::kDesignWidth);
    const double editHeight = ui::PixelsToTwips(Form2::kDesignHeight);
    const double recordWidth = ui::PixelsToTwips(Record::kDesignWidth);
    const double recordHeight = ui::PixelsToTwips(Record::kDesignHeight);
    const QSize tutorial = Wiz::DesignSize();
    const double tutorialWidth = ui::PixelsToTwips(tutorial.width());
    const double tutorialHeight = ui::PixelsToTwips(tutorial.height());
    // In the order they open on the first start of a tutorial: the later
    // ones move for the earlier.
    const std::vector<toolplaces::ToolWindow> windows = {
        {setupbar::DefaultPlace(sw, sh, setupWidth, setupHeight), Prefer::Up},
        // 200 right of the centre, 700 above the screen's bottom; above the
        // Setup toolbar when that covers it.
        {{editbar::DefaultLeft(sw, editWidth), editbar::DefaultTop(sh, editHeight), editWidth, editHeight},
         Prefer::Up},
        // Its own rule gives the Setup toolbar's place: it stands beside it
        // and keeps its height above the screen's foot.
        {{(sw - recordWidth) / 2, sh - recordHeight - 400, recordWidth, recordHeight}, Prefer::Sideways},
        // Centred, unless that covers one of the toolbars (the Editing
        // toolbar's buttons, on most screens).
        {{sw / 2 - tutorialWidth / 2, sh / 2 - tutorialHeight / 2, tutorialWidth, tutorialHeight},
         Prefer::UpThenSideways},
    };
    const std::vector<setupbar::WindowBox> places =
        toolplaces::Arrange(windows, FirstStartCommandBar(sw, sh), sw, sh);
    return places[static_cast<std::size_t>(window)];
}

}  // namespace zl
