#pragma once
// The common file dialogs. A caller makes a new clsDialog for each dialog,
// calls one operation and drops it:
//
//     clsDialog d;
//     QString path = d.SaveDialog(this, "Midi(*.mid)|*.mid|score(*.sng)|*.sng",
//                                 "Save music file", Shared().SaveFolder);
//
// Filters alternate display text and pattern, separated by "|"; patterns
// match without regard to case. No default extension is ever added: callers
// append their own.
//
// Results, exactly as the callers expect them:
//   SaveDialog   the chosen path, blanks around it removed; empty on cancel.
//                Sets Shared().SaveAsMidi to 1 when the dialog ended on its
//                first filter, else 0 (also on cancel, when the first filter
//                is still the one shown).
//   SaveDialog1  the chosen path followed by ONE NUL character (cut it with
//                TrimAtNull before using the path); empty on cancel. The
//                file-name field starts with the default name.
//   OpenDialog   an existing file's path followed by ONE NUL character;
//                empty on cancel.
// The save dialogs ask before replacing an existing file: the file the
// caller will write, which its rule (SaveNameRule) makes of the chosen name,
// such as the name with the chosen filter's extension added. "No" returns to
// the dialog and leaves the file as it was.
//
// A dialog leaves the tool windows as they are; a caller that wants them out
// of the way wraps its call in HideOpenToolbars / ShowOpenToolbars
// (file_dialog_toolbars.h), as the main window's open and save buttons do.
//
// Closing a dialog, answered on the screen or by a test's hook, activates
// the window it was opened from (the owner, else the active one) at once
// (ui::ModalReturn).
//
// Tests answer the dialogs without showing anything through a hook
// (ScopedFileDialogScript below).
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "core/base/file_dialog_filter.h"

class QWidget;

namespace zl {

enum class FileDialogKind { Save, SaveWithName, Open };

// The file a save writes for the path chosen in its dialog with the filter
// shown (1-based); empty when it will write none. The caller names the file
// with the same rule after the dialog.
using SaveNameRule = std::function<QString(const QString& chosen, int filterIndex)>;

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Save;
    QWidget* owner = nullptr;
    QString filter;                    // as the caller gave it
    std::vector<DialogFilter> filters; // parsed
    QString title;
    QString initialFolder;
    QString defaultName;               // SaveDialog1 only
    int filterIndex = 1;               // the filter shown first (1-based)
    SaveNameRule savedName;            // the save dialogs; none: the chosen name
};

struct FileDialogAnswer {
    QString path;         // empty: cancelled
    int filterIndex = 1;  // the filter shown when the dialog closed (1-based)
};

class clsDialog {
public:
    QString SaveDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialFolder,
                       const SaveNameRule& savedName = {});
    QString SaveDialog1(QWidget* owner, const QString& filter, const QString& title, const QString& initialFolder,
                        const QString& defaultName, const SaveNameRule& savedName = {});
    QString OpenDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialFolder);
};

// The dialog itself, over QFileDialog; what the operations above use unless a
// hook is set.
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);

// Test seam: while a hook is set every dialog goes to it instead of the
// screen. Pass nullptr to restore the real dialog.
using FileDialogHook = std::function<FileDialogAnswer(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

// A hook for the lifetime of a test: records every request and answers from
// a script; with the script used up every dialog is cancelled. `during` runs
// while the dialog is "up" (to look at the windows then).
class ScopedFileDialogScript {
public:
    ScopedFileDialogScript();
    ~ScopedFileDialogScript();
    ScopedFileDialogScript(const ScopedFileDialogScript&) = delete;
    ScopedFileDialogScript& operator=(const ScopedFileDialogScript&) = delete;

    void answer(const QString& path, int filterIndex = 1) { answers_.push_back({path, filterIndex}); }
    void cancel(int filterIndex = 1) { answers_.push_back({QString(), filterIndex}); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }
    std::function<void(const FileDialogRequest&)> during;

private:
    std::vector<FileDialogRequest> requests_;
    std::deque<FileDialogAnswer> answers_;
};

}  // namespace zl
