/*
 * Shows help pages in a QTextBrowser inside a framed window with a title strip. Each request goes
 * through pageFor. The help-set name maps to the compiled-in home page, and a readable local .htm
 * or .html file is shown as it is; anything else leaves the window as it was. Resources are
 * registered by ensureResources before any qrc: path is read. ShowToolbarsWhenClosed and
 * Form_Unload share toolbarsHidden_: the first defers re-showing the tool windows while the help
 * is visible, and the second re-shows them once and clears the flag.
 */
#include "windows/shell/help/help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>

#include "platform/ui/form_registry.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/shell/window_places.h"
#include "windows/shell/window_frame.h"

// The pages are compiled into this library; a static library drops the
// resource's own initialiser unless something names it.
static void InitHelpResources() { Q_INIT_RESOURCE(help_pages); }

namespace zl {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTitleHeight = 20;
constexpr const char* kHelpSetName = "zembrio.chm";

void ensureResources() {
    // A function-local static runs its initialiser only once, so the resources are registered on
    // the first call alone, however many callers reach this.
    static const bool done = (InitHelpResources(), true);
    (void)done;
}

// The page a help request names; empty when there is none to show.
QUrl pageFor(const QString& path) {
    const QFileInfo file(path);
    // Only the file name is compared, so a path in any folder, or none, opens the home page even
    // when no such file exists.
    if (file.fileName().compare(QLatin1String(kHelpSetName), Qt::CaseInsensitive) == 0) return HelpHomePage();
    const QString suffix = file.suffix().toLower();
    // Any other path must name an existing readable file whose suffix is htm or html in any letter
    // case: "Guide.HTM" passes, while "notes.txt" or a missing file gives an empty URL.
    if (file.isFile() && file.isReadable() && (suffix == QLatin1String("htm") || suffix == QLatin1String("html")))
        return QUrl::fromLocalFile(file.absoluteFilePath());
    return {};
}

}  // namespace

QUrl HelpHomePage() {
    // Registered before the URL is handed out, because the browser reads qrc: pages from the
    // resource.
    ensureResources();
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

HelpWindow::HelpWindow() : Form("Help") {
    lblTitle = Add<ui::Label>("lblTitle");
    lblTitle->MouseDown = ui::Bind(this, &HelpWindow::lblTitle_MouseDown);
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &HelpWindow::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &HelpWindow::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &HelpWindow::imgTitleClose_MouseUp);
    Pages = new QTextBrowser(this);
    Pages->setOpenLinks(true);
    Pages->setOpenExternalLinks(false);
    // One look for every page, kept by the browser's document across pages.
    ensureResources();
    // When the style sheet cannot be opened, the pages show in the browser's default look and
    // nothing is reported.
    QFile style(QStringLiteral(":/help/style.css"));
    if (style.open(QIODevice::ReadOnly)) Pages->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
}

void HelpWindow::Design() {
    SetCaption("Zembrio Lumo Help");
    SetBackColor(ui::Rgb(207, 207, 207));
    MovePx(0, 0, kWidth, kHeight);
    // PlaceForm reads the frame size, so the size must be set on the line before.
    PlaceForm(this);
    shell::DesignTitleStrip(*lblTitle, *imgTitleClose, "Zembrio Lumo Help", kWidth, kTitleHeight);
    // The browser fills the area under the strip with a 4-pixel inset: at 640×480 with a 20-pixel
    // strip, it is 632×452 at (4, 24).
    Pages->setGeometry(4, kTitleHeight + 4, kWidth - 8, kHeight - kTitleHeight - 8);
    shell::ApplyRoundedRegion(*this);
}

void HelpWindow::ShowHelpFile(const QString& path, ui::Form* owner) {
    // Kept even when no page results, so HelpFile always reports the last request.
    helpFile_ = path;
    const QUrl page = pageFor(path);
    // Returning here leaves the window, its visibility and its previous page untouched.
    if (page.isEmpty()) return;
    Pages->setSource(page);
    Show(ui::kModeless, owner);
}

QUrl HelpWindow::ShownPage() const { return Pages->source(); }

void HelpWindow::ShowToolbarsWhenClosed() {
    // While the help is on show, re-showing is left to Form_Unload; otherwise the toolbars come
    // back at once.
    if (Loaded() && Visible()) {
        toolbarsHidden_ = true;
        return;
    }
    ShowOpenToolbars();
}

void HelpWindow::Form_Unload(int& /*Cancel*/) {
    // Only an unload after a deferred request re-shows the toolbars, and the flag is cleared so a
    // later unload does not show them again.
    if (!toolbarsHidden_) return;
    toolbarsHidden_ = false;
    ShowOpenToolbars();
}

void HelpWindow::imgTitleClose_Click() { Unload(); }
void HelpWindow::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void HelpWindow::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }
void HelpWindow::lblTitle_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

HelpWindow& helpWindow() { return ui::Touch<HelpWindow>(); }

}  // namespace zl
