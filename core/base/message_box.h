#pragma once
// Message boxes, through one small interface so tests can answer them without
// blocking. The style and result numbers are fixed values the windows pass
// and compare with (a style is buttons + icon + default button).
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QObject;

namespace zl::ui {

// Buttons.
inline constexpr int kMbOkOnly = 0;
inline constexpr int kMbOkCancel = 1;
inline constexpr int kMbAbortRetryIgnore = 2;
inline constexpr int kMbYesNoCancel = 3;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbRetryCancel = 5;
// Icons.
inline constexpr int kMbCritical = 16;
inline constexpr int kMbQuestion = 32;
inline constexpr int kMbExclamation = 48;
inline constexpr int kMbInformation = 64;
// Default button.
inline constexpr int kMbDefaultButton2 = 256;
inline constexpr int kMbDefaultButton3 = 512;

// Results.
inline constexpr int kMbResultOk = 1;
inline constexpr int kMbResultCancel = 2;
inline constexpr int kMbResultAbort = 3;
inline constexpr int kMbResultRetry = 4;
inline constexpr int kMbResultIgnore = 5;
inline constexpr int kMbResultYes = 6;
inline constexpr int kMbResultNo = 7;

// The application title, used when a box names none.
inline constexpr const char* kAppTitle = "Zembrio Lumo";

// Shows a modal message box and returns the button pressed. An empty title
// gives the application title. Closing the box without a button gives the
// Cancel (or the only) button's result.
int MessageBox(const QString& text, int style = kMbOkOnly, const QString& title = QString(),
               QObject* owner = nullptr);

// The result of the box's default button (the first, unless the style names
// the second or third): what a box returns when nobody can answer it.
int DefaultResult(int style);

struct MessageBoxCall {
    QString text;
    int style = 0;
    QString title;   // as shown: the application title when none was given
};

// Test seam: while a hook is set, every MessageBox call goes to it instead of
// the screen, and its answer is returned. Pass nullptr to restore the real box.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHook(MessageBoxHook hook);

// What puts a box on the screen: the windows install it at start-up (it is
// the only part that needs widgets). Without one, and while the program is
// going down, every box returns its default button, since nobody can answer.
using MessageBoxPresenter = std::function<int(const MessageBoxCall&, QObject* owner)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// A hook for the lifetime of a test: records every call and answers from a
// script (then with the box's default button).
class ScopedMessageBoxRecorder {
public:
    ScopedMessageBoxRecorder();
    ~ScopedMessageBoxRecorder();
    ScopedMessageBoxRecorder(const ScopedMessageBoxRecorder&) = delete;
    ScopedMessageBoxRecorder& operator=(const ScopedMessageBoxRecorder&) = delete;

    void answer(int result) { answers_.push_back(result); }
    const std::vector<MessageBoxCall>& calls() const { return calls_; }

private:
    std::vector<MessageBoxCall> calls_;
    std::deque<int> answers_;
};

}  // namespace zl::ui
