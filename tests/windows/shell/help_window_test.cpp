// The help window shows the program's own pages for the help set its caller
// names, and nothing for a file it cannot show.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "platform/files/data_folder.h"
#include "platform/ui/form_registry.h"
#include "support/main_window_fixture.h"
#include "windows/main/command_bar_services.h"
#include "windows/shell/help/help_window.h"

namespace zl {
namespace {

// The help window is owned by the main window, which ShowHelp loads.
class Help : public testing::MainWindowTest {
protected:
    // A help window left loaded by an earlier test is unloaded after the base set-up, so each test
    // starts from a fresh load.
    void SetUp() override {
        MainWindowTest::SetUp();
        if (ui::IsLoaded<HelpWindow>()) helpWindow().Unload();
    }
    // The help window goes before the base tear-down, since the main window that owns it is torn
    // down there.
    void TearDown() override {
        if (ui::IsLoaded<HelpWindow>()) helpWindow().Unload();
        MainWindowTest::TearDown();
    }
};

TEST_F(Help, TheProgramsHelpSetOpensAtItsContents) {
    // Both cases of the name must reach the program's own pages; each round unloads first so
    // ShowHelp loads the window anew.
    for (const QString name : {"zembrio.chm", "ZEMBRIO.CHM"}) {
        helpWindow().Unload();
        ShowHelp(datafolder::ProgramFolder() + '/' + name);
        HelpWindow& w = helpWindow();
        EXPECT_TRUE(w.isVisible()) << name.toStdString();
        EXPECT_EQ(w.Owner(), &form1());
        EXPECT_EQ(w.ShownPage(), HelpHomePage());
        EXPECT_TRUE(w.Pages->toPlainText().contains("Contents"));
        // The path is kept as the caller gave it, case and all.
        EXPECT_EQ(w.HelpFile(), datafolder::ProgramFolder() + '/' + name);
    }
}

TEST_F(Help, EveryLinkOfTheContentsLeadsToAPage) {
    helpWindow().ShowHelpFile("zembrio.chm", nullptr);
    QTextBrowser* pages = helpWindow().Pages;
    QFile contents(":/help/index.html");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(contents.readAll());
    int links = 0;
    // Each link of lower-case letters ending in .html, such as href="a.html", is opened as
    // qrc:/help/a.html and must carry the Contents link back and over 200 characters of text.
    for (const QRegularExpressionMatch& m : QRegularExpression("href=\"([a-z]+\\.html)\"").globalMatch(html)) {
        ++links;
        pages->setSource(QUrl("qrc:/help/" + m.captured(1)));
        EXPECT_TRUE(pages->toPlainText().contains("Contents")) << m.captured(1).toStdString();  // the way back
        EXPECT_GT(pages->toPlainText().size(), 200) << m.captured(1).toStdString();
    }
    // A floor on the count keeps a pattern that matches nothing from passing.
    EXPECT_GE(links, 8);
}

TEST_F(Help, AFileItCannotShowShowsNothing) {
    QTemporaryDir dir;
    // The temporary folder is empty, so neither name points to a file.
    helpWindow().ShowHelpFile(dir.filePath("missing.chm"), nullptr);
    EXPECT_FALSE(helpWindow().isVisible());
    helpWindow().ShowHelpFile(dir.filePath("absent.html"), nullptr);
    EXPECT_FALSE(helpWindow().isVisible());
    // A page of one's own is shown as it is.
    QFile page(dir.filePath("notes.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>My own notes</p></body></html>");
    page.close();
    helpWindow().ShowHelpFile(page.fileName(), nullptr);
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_TRUE(helpWindow().Pages->toPlainText().contains("My own notes"));
}

}  // namespace
}  // namespace zl
