// clsDialog: what each dialog hands back, the MIDI-or-score choice of the
// save dialog, and the tool windows hidden while a dialog is up.
#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/score/shared_state.h"
#include "windows/shell/file_dialog.h"
#include "support/qt_printers.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/tools/form2.h"
#include "windows/tutorial/wiz.h"

namespace zl {
namespace {

const char* const kSaveFilter = "Midi(*.mid)|*.mid|score(*.sng)|*.sng";

// The main window's "Save music file" request on the real dialog.
FileDialogRequest musicFileRequest(FileDialogKind kind, const QString& folder) {
    FileDialogRequest r;
    r.kind = kind;
    r.filters = ParseDialogFilter(kSaveFilter);
    r.title = "Save music file";
    r.initialFolder = folder;
    return r;
}

TEST(FileDialog, SaveDialogReturnsThePathAloneAndTellsWhichFilterWasLeft) {
    ScopedFileDialogScript script;
    script.answer("  /songs/tune ", 1);
    script.answer("/songs/tune", 2);
    script.cancel();

    EXPECT_EQ(clsDialog().SaveDialog(nullptr, kSaveFilter, "Save music file", "/songs"), "/songs/tune");
    EXPECT_EQ(Shared().SaveAsMidi, 1);
    EXPECT_EQ(clsDialog().SaveDialog(nullptr, kSaveFilter, "Save music file", "/songs"), "/songs/tune");
    EXPECT_EQ(Shared().SaveAsMidi, 0);
    // Cancelled with the first filter still shown: empty, and MIDI again.
    EXPECT_EQ(clsDialog().SaveDialog(nullptr, kSaveFilter, "Save music file", "/songs"), "");
    EXPECT_EQ(Shared().SaveAsMidi, 1);

    ASSERT_EQ(script.requests().size(), 3u);
    const FileDialogRequest& r = script.requests()[0];
    EXPECT_EQ(r.kind, FileDialogKind::Save);
    EXPECT_EQ(r.title, "Save music file");
    EXPECT_EQ(r.initialFolder, "/songs");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.filters.size(), 2u);
}

TEST(FileDialog, SaveWithNameAndOpenLeaveOneNulAtTheEnd) {
    ScopedFileDialogScript script;
    script.answer("/rec/take.wav ");
    script.answer("/songs/a b.sng");
    script.cancel();
    const QString nul(QChar(0));
    EXPECT_EQ(clsDialog().SaveDialog1(nullptr, "WAV|*.wav", "Save", "/rec", "take.wav"), "/rec/take.wav" + nul);
    EXPECT_EQ(clsDialog().OpenDialog(nullptr, "Score Files (*.sng) |*.sng|", "Open Score File", "/songs"),
              "/songs/a b.sng" + nul);
    EXPECT_EQ(clsDialog().OpenDialog(nullptr, "Score Files (*.sng) |*.sng|", "Open Score File", "/songs"), "");
    ASSERT_EQ(script.requests().size(), 3u);
    EXPECT_EQ(script.requests()[0].kind, FileDialogKind::SaveWithName);
    EXPECT_EQ(script.requests()[0].defaultName, "take.wav");
    EXPECT_EQ(script.requests()[1].kind, FileDialogKind::Open);
}

// A dialog leaves the tool windows alone; the pair around it hides the open
// ones and brings them back, skipping one closed in between.
TEST(FileDialog, ToolWindowsAreHiddenOnlyWhenTheCallerAsks) {
    Form2& editing = form2();
    Wiz& tutorial = wiz();
    editing.Show();
    tutorial.Show();
    ASSERT_EQ(Shared().ToolWindowFlags.EditingToolbarOpen, -1);
    ScopedFileDialogScript script;
    std::vector<bool> editingShownDuring;
    script.during = [&](const FileDialogRequest&) { editingShownDuring.push_back(editing.isVisible()); };
    clsDialog().OpenDialog(nullptr, "Score Files (*.sng) |*.sng|", "Open Score File", "/songs");

    HideOpenToolbars();
    EXPECT_FALSE(editing.isVisible());
    EXPECT_FALSE(tutorial.isVisible());
    tutorial.Unload();  // closed meanwhile: its flag is clear and it stays away
    clsDialog().OpenDialog(nullptr, "Score Files (*.sng) |*.sng|", "Open Score File", "/songs");
    ShowOpenToolbars();
    EXPECT_EQ(editingShownDuring, (std::vector<bool>{true, false}));
    EXPECT_TRUE(editing.isVisible());
    EXPECT_FALSE(tutorial.isVisible());
    editing.Unload();
}

// The real dialog: answered from inside its own modal loop.
TEST(FileDialog, TheRealDialogHandsBackTheChosenFileAndFilter) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Song.SNG"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save music file");
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        dialog->selectFile(dir.filePath("Song.SNG"));
        static_cast<QDialog*>(dialog)->accept();
    });
    const FileDialogAnswer a = RunFileDialog(musicFileRequest(FileDialogKind::Open, dir.path()));
    EXPECT_EQ(a.path, dir.filePath("Song.SNG"));
    EXPECT_EQ(a.filterIndex, 2);
}

// A typed name that holds double quotes is one name, not a list of names:
// the file saves under it whole, in the folder shown.
TEST(FileDialog, ASaveNameWithDoubleQuotesIsUsedWhole) {
    QTemporaryDir dir;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText("my \"best\" take");
        static_cast<QDialog*>(dialog)->accept();
    });
    FileDialogRequest r;
    r.kind = FileDialogKind::SaveWithName;
    r.filters = ParseDialogFilter("Wave Audio (*.wav)|*.wav");
    r.title = "Save As";
    r.initialFolder = dir.path();
    r.defaultName = "song.wav";
    EXPECT_EQ(RunFileDialog(r).path, dir.filePath("my \"best\" take"));
}

// Our own saves make names with double quotes, so Open takes a typed name
// whole when a file of that whole name exists, typed on its own or as a
// full path; a list of quoted names still opens its file. Whatever the
// dialog does instead (a "File not found" box, staying up) is closed, so
// a wrong answer fails the test rather than hanging it.
TEST(FileDialog, AnOpenNameWithDoubleQuotesIsUsedWholeWhenThatFileExists) {
    QTemporaryDir dir;
    for (const char* name : {"take \"one\".sng", "my \"best\" take.mp3", "one.sng"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        QString typed;
        QString opened;
    } cases[] = {
        {"take \"one\".sng", dir.filePath("take \"one\".sng")},
        {dir.filePath("my \"best\" take.mp3"), dir.filePath("my \"best\" take.mp3")},
        {"\"one.sng\"", dir.filePath("one.sng")},
    };
    for (const auto& c : cases) {
        QTimer closeWhatStaysUp;
        QObject::connect(&closeWhatStaysUp, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
        });
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(c.typed);
            closeWhatStaysUp.start(10);
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(RunFileDialog(musicFileRequest(FileDialogKind::Open, dir.path())).path, c.opened)
            << c.typed.toStdString();
    }
}

// Picking another filter in the save dialog keeps the typed name: the
// filters' case-blind patterns ("*.[sS][nN][gG]") must not replace its
// extension ("tune.[sS][nN][gG]"). The caller appends the chosen filter's
// extension itself, so tune.mid saved as a score becomes tune.mid.sng.
TEST(FileDialog, AnotherFilterKeepsTheTypedName) {
    QTemporaryDir dir;
    const struct {
        const char* typed;
        int filter;
    } cases[] = {{"tune.mid", 2}, {"song.sng", 1}, {"plain", 2}, {"two.parts.mid", 2}};
    for (const auto& c : cases) {
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_TRUE(name && types);
            name->setText(c.typed);
            // As a user's pick in the list: the index, then the text.
            types->setCurrentIndex(c.filter - 1);
            emit types->activated(c.filter - 1);
            emit types->textActivated(types->currentText());
            shown = name->text();
            static_cast<QDialog*>(dialog)->accept();
        });
        FileDialogRequest r = musicFileRequest(FileDialogKind::Save, dir.path());
        r.filterIndex = c.filter == 1 ? 2 : 1;
        const FileDialogAnswer a = RunFileDialog(r);
        EXPECT_EQ(shown, c.typed);
        EXPECT_EQ(a.path, dir.filePath(c.typed));
        EXPECT_EQ(a.filterIndex, c.filter) << c.typed;
    }
}

}  // namespace
}  // namespace zl
