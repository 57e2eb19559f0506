#pragma once
// A user at the real save dialog: picks a filter, types a name and presses
// Return (the dialog's accept). Whatever is still up afterwards (the dialog
// after "No" to replacing a file, a box that no hook answers) is closed, so
// the test goes on and sees what happened instead of waiting for an answer.
// Our own message boxes are answered by a ui::ScopedMessageBoxRecorder.
//
// CheckTypedSaves runs a table of typed names against existing files for a
// save that adds its extension after the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/base/message_box.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"

namespace zl::testing {

class TypedSaveDialog {
public:
    // `filter` (1-based) 0 keeps the filter the dialog shows first.
    explicit TypedSaveDialog(QString typed, int filter = 0) : typed_(std::move(typed)), filter_(filter) {
        // Two timers: a timer's handler does not run again while it runs,
        // and a box comes up inside the dialog's handler.
        QObject::connect(&dialogPoll_, &QTimer::timeout, [this] { typeInto(); });
        QObject::connect(&boxPoll_, &QTimer::timeout, [this] { closeBox(); });
        dialogPoll_.start(5);
        boxPoll_.start(5);
    }

    // The dialog was still up after Return.
    bool StayedUp() const { return stayedUp_; }
    // The texts of boxes shown that no hook answered (closed with Escape).
    const QStringList& UnhookedBoxes() const { return unhooked_; }

private:
    void closeBox() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            unhooked_ << box->text();
            box->reject();
        }
    }

    void typeInto() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || done_) return;
        done_ = true;
        if (filter_ > 0) dialog->selectNameFilter(dialog->nameFilters().value(filter_ - 1));
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(typed_);
        static_cast<QDialog*>(dialog)->accept();  // what Return in the name box does
        if (dialog->isVisible()) {
            stayedUp_ = true;
            dialog->reject();
        }
    }

    const QString typed_;
    const int filter_;
    QTimer dialogPoll_, boxPoll_;
    bool done_ = false, stayedUp_ = false;
    QStringList unhooked_;
};

// Every file in `folder`, hidden ones too, with its bytes.
inline std::map<QString, QByteArray> FilesIn(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = ReadFileBytes(QDir(folder).filePath(name));
    return files;
}

// One name typed into a save dialog.
struct TypedSave {
    const char* typed;    // an "@" at its start stands for the folder
    int filter;           // 1-based; 0: the one the dialog shows first
    const char* asked;    // the file the replace question names; null: none
    int answer;           // the answer to it
    const char* written;  // the file saved; null: none, every file kept
};

// Each row in a fresh folder holding `existing`: `save(folder)` runs the
// command whose dialog the user types into, after `answersBefore` to the
// boxes that come before it. The dialog asks about the file that will be
// written and about nothing else; after "No" it is still up and every file
// is kept byte for byte; otherwise only the file named is written.
inline void CheckTypedSaves(const std::vector<TypedSave>& rows, const std::map<QString, QByteArray>& existing,
                            const std::function<void(const QString& folder)>& save,
                            const std::vector<int>& answersBefore = {}) {
    const QString question = QStringLiteral(" already exists.\r\nDo you want to replace it?");
    for (const TypedSave& row : rows) {
        SCOPED_TRACE(
            QString("typed %1, filter %2, answered %3").arg(row.typed).arg(row.filter).arg(row.answer).toStdString());
        QTemporaryDir dir;
        for (const auto& [name, bytes] : existing) ASSERT_TRUE(WriteFileBytes(dir.filePath(name), bytes));
        QString typed = QString::fromUtf8(row.typed);
        if (typed.startsWith(QLatin1Char('@'))) typed = dir.path() + typed.mid(1);

        ui::ScopedMessageBoxRecorder boxes;
        for (int answer : answersBefore) boxes.answer(answer);
        boxes.answer(row.answer);
        TypedSaveDialog user(typed, row.filter);
        save(dir.path());

        QStringList asked;
        for (const ui::MessageBoxCall& call : boxes.calls())
            if (call.text.endsWith(question)) asked << call.text;
        EXPECT_EQ(asked, row.asked ? QStringList{QString::fromUtf8(row.asked) + question} : QStringList());
        EXPECT_EQ(user.UnhookedBoxes(), QStringList());
        EXPECT_EQ(user.StayedUp(), row.asked && row.answer == ui::kMbResultNo);
        std::map<QString, QByteArray> after = FilesIn(dir.path()), kept = existing;
        if (row.written) {
            const QString written = QString::fromUtf8(row.written);
            ASSERT_TRUE(after.count(written));
            EXPECT_NE(after[written], kept[written]);
            after.erase(written);
            kept.erase(written);
        }
        EXPECT_EQ(after, kept);
    }
}

}  // namespace zl::testing
