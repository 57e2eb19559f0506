/*
 * Sends each message box to the test hook when one is set, else to the installed presenter, and
 * otherwise answers with the default button. The hook and the presenter each live in a
 * function-local static, so setting either is global until it is replaced.
 * ScopedMessageBoxRecorder sets the hook when it is built and clears it when it is destroyed.
 */
#include "core/base/message_box.h"

#include <utility>

#include "platform/system/clock.h"

namespace zl::ui {
namespace {

MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter p;
    return p;
}

// The results of a style's buttons, in order.
std::vector<int> resultsOf(int style) {
    // Only the low three bits pick the buttons; the icon and default-button bits are ignored, and
    // 6 or 7 gives OK alone.
    switch (style & 7) {
    case kMbOkCancel: return {kMbResultOk, kMbResultCancel};
    case kMbAbortRetryIgnore: return {kMbResultAbort, kMbResultRetry, kMbResultIgnore};
    case kMbYesNoCancel: return {kMbResultYes, kMbResultNo, kMbResultCancel};
    case kMbYesNo: return {kMbResultYes, kMbResultNo};
    case kMbRetryCancel: return {kMbResultRetry, kMbResultCancel};
    default: return {kMbResultOk};
    }
}

}  // namespace

int DefaultResult(int style) {
    const std::vector<int> results = resultsOf(style);
    std::size_t i = 0;
    if (style & kMbDefaultButton3) i = 2;
    else if (style & kMbDefaultButton2) i = 1;
    // kMbOkOnly | kMbDefaultButton2 names a second button that does not exist, so index 1 falls
    // back to 0 and gives kMbResultOk.
    return results[i < results.size() ? i : 0];
}

void SetMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

void SetMessageBoxPresenter(MessageBoxPresenter p) { presenter() = std::move(p); }

int MessageBox(const QString& text, int style, const QString& title, QObject* owner) {
    const QString shownTitle = title.isEmpty() ? QString::fromLatin1(kAppTitle) : title;
    const MessageBoxCall call{text, style, shownTitle};
    // The hook answers even while the program is quitting.
    if (hook()) return hook()(call);
    if (clock::Quitting() || !presenter()) return DefaultResult(style);
    return presenter()(call, owner);
}

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder() {
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        // Scripted answers are used in order, one per call.
        if (answers_.empty()) return DefaultResult(call.style);
        const int result = answers_.front();
        answers_.pop_front();
        return result;
    });
}

ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder() { SetMessageBoxHook(nullptr); }

}  // namespace zl::ui
