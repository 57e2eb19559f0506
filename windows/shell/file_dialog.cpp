#include "windows/shell/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <memory>
#include <utility>

#include "core/base/message_box.h"
#include "core/score/shared_state.h"
#include "platform/ui/form.h"

namespace zl {
namespace {

FileDialogHook& hook() {
    static FileDialogHook h;
    return h;
}

// Blanks only: a path may hold other white space.
QString trimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

FileDialogAnswer ask(const FileDialogRequest& request) {
    // Closing the dialog activates the window it was opened from.
    const ui::ModalReturn back(request.owner);
    return hook() ? hook()(request) : RunFileDialog(request);
}

FileDialogRequest makeRequest(FileDialogKind kind, QWidget* owner, const QString& filter, const QString& title,
                              const QString& initialFolder) {
    FileDialogRequest r;
    r.kind = kind;
    r.owner = owner;
    r.filter = filter;
    r.filters = ParseDialogFilter(filter);
    r.title = title;
    r.initialFolder = initialFolder;
    r.filterIndex = 1;
    return r;
}

// The answer as the commands take it apart: blanks removed, then one
// terminating NUL, which they drop again.
QString withNul(const QString& path) {
    const QString p = trimBlanks(path);
    return p.isEmpty() ? QString() : p + QChar(0);
}

// The toolkit's dialog reads double quotes in a typed name as a list of
// quoted names ("a" "b"), so "my "best" take" would save as "best". A saved
// file has one name: the name typed is used whole, quotes and all. Opening
// takes the whole name too when a file of that name exists (our own saves
// make such names); otherwise the dialog reads the name as it always does.
//
// A save asks before replacing the file it will write, which is not always
// the name typed: the caller may add an extension ("fx2" saved as a score
// replaces fx2.sng). So the question is ours, about the caller's name, and
// the toolkit's own, about the typed name, is turned off.
class WholeNameDialog : public QFileDialog {
public:
    explicit WholeNameDialog(const FileDialogRequest& request)
        : QFileDialog(request.owner, request.title, request.initialFolder),
          savedName_(request.savedName),
          firstFilter_(request.filterIndex) {
        setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    // The chosen file when the typed name held a double quote.
    QString wholeName;

    // The filter shown (1-based); the first one asked for when none is.
    int ShownFilter() const {
        const int i = FilterIndexOf(nameFilters(), selectedNameFilter());
        return i > 0 ? i : firstFilter_;
    }

protected:
    void accept() override {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        const bool quoted = typed.contains(QLatin1Char('"'));
        if (acceptMode() != AcceptSave) {
            const QFileInfo chosen(directory().absoluteFilePath(typed));
            if (quoted && chosen.isFile())
                acceptWhole(chosen.absoluteFilePath());
            else
                QFileDialog::accept();
            return;
        }
        QString chosen;
        if (quoted) {
            const QFileInfo info(directory().absoluteFilePath(typed));
            if (info.isDir()) return;
            chosen = info.absoluteFilePath();
        } else {
            chosen = selectedFiles().value(0);
            // Nothing typed, or a folder: the toolkit's dialog goes there.
            if (chosen.isEmpty() || QFileInfo(chosen).isDir()) {
                QFileDialog::accept();
                return;
            }
        }
        if (!mayReplace(chosen)) return;
        if (quoted)
            acceptWhole(chosen);
        else
            QFileDialog::accept();
    }

private:
    // True when the file the save will write is free, or the user lets it
    // be replaced. A folder of that name is no file to replace: the save
    // itself says why it cannot write there.
    bool mayReplace(const QString& chosen) {
        const QString written = savedName_ ? savedName_(chosen, ShownFilter()) : chosen;
        const QFileInfo target(written);
        if (written.isEmpty() || !target.exists() || target.isDir()) return true;
        const int reply = ui::MessageBox(target.fileName() + " already exists.\r\nDo you want to replace it?",
                                         ui::kMbYesNo + ui::kMbExclamation + ui::kMbDefaultButton2, windowTitle(),
                                         this);
        return reply == ui::kMbResultYes;
    }

    void acceptWhole(const QString& chosen) {
        wholeName = chosen;
        QDialog::accept();
    }

    const SaveNameRule savedName_;
    const int firstFilter_;
};

}  // namespace

// The rule sees the answer exactly as the caller will get it.
QString clsDialog::SaveDialog(QWidget* owner, const QString& filter, const QString& title,
                              const QString& initialFolder, const SaveNameRule& savedName) {
    FileDialogRequest r = makeRequest(FileDialogKind::Save, owner, filter, title, initialFolder);
    if (savedName) r.savedName = [savedName](const QString& chosen, int i) { return savedName(trimBlanks(chosen), i); };
    const FileDialogAnswer a = ask(r);
    Shared().SaveAsMidi = a.filterIndex == 1 ? 1 : 0;
    return trimBlanks(a.path);
}

QString clsDialog::SaveDialog1(QWidget* owner, const QString& filter, const QString& title,
                               const QString& initialFolder, const QString& defaultName,
                               const SaveNameRule& savedName) {
    FileDialogRequest r = makeRequest(FileDialogKind::SaveWithName, owner, filter, title, initialFolder);
    r.defaultName = defaultName;
    if (savedName) r.savedName = [savedName](const QString& chosen, int i) { return savedName(withNul(chosen), i); };
    return withNul(ask(r).path);
}

QString clsDialog::OpenDialog(QWidget* owner, const QString& filter, const QString& title,
                              const QString& initialFolder) {
    return withNul(ask(makeRequest(FileDialogKind::Open, owner, filter, title, initialFolder)).path);
}

namespace {

// A save dialog changes the typed name's extension to the one of a newly
// picked filter; with our case-blind patterns that extension is
// "[sS][nN][gG]". The name is put back as typed: the caller adds the chosen
// filter's extension where it is missing (tune.mid as a score becomes
// tune.mid.sng).
void keepTypedNameOnFilterChange(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return;
    auto typed = std::make_shared<std::pair<QString, QString>>();  // the text before the last change, and now
    QObject::connect(name, &QLineEdit::textChanged, &dialog, [typed](const QString& text) {
        typed->first = typed->second;
        typed->second = text;
    });
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [name, typed](const QString&) {
        if (QFileInfo(name->text()).suffix().contains(QLatin1Char('['))) name->setText(typed->first);
    });
}

}  // namespace

FileDialogAnswer RunFileDialog(const FileDialogRequest& request) {
    WholeNameDialog dialog(request);
    // Our own dialog everywhere, so the case-blind patterns and the hidden
    // pattern details work the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList nameFilters = DialogNameFilters(request.filters);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.value(request.filterIndex - 1, nameFilters.first()));
    }
    if (request.kind == FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.defaultName.isEmpty()) dialog.selectFile(request.defaultName);
        keepTypedNameOnFilterChange(dialog);
    }

    FileDialogAnswer answer;
    answer.filterIndex = request.filterIndex;
    if (dialog.exec() != QDialog::Accepted) return answer;
    const QStringList chosen = dialog.selectedFiles();
    if (!dialog.wholeName.isEmpty()) {
        answer.path = dialog.wholeName;
    } else if (chosen.isEmpty()) {
        return answer;
    } else {
        answer.path = chosen.first();
    }
    answer.filterIndex = dialog.ShownFilter();
    return answer;
}

void SetFileDialogHook(FileDialogHook h) { hook() = std::move(h); }

ScopedFileDialogScript::ScopedFileDialogScript() {
    SetFileDialogHook([this](const FileDialogRequest& r) {
        requests_.push_back(r);
        if (during) during(r);
        if (answers_.empty()) return FileDialogAnswer{QString(), r.filterIndex};
        FileDialogAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

ScopedFileDialogScript::~ScopedFileDialogScript() { SetFileDialogHook(nullptr); }

}  // namespace zl
