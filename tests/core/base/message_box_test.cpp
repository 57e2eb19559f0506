// The message box seam: recorded calls, scripted answers, default buttons.
#include "core/base/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace zl::ui {
namespace {

// The one scripted No answers the first call. The second call's No comes from its second default
// button, since the script is used up. The plain box leaves out the style and falls back to Ok.
TEST(MessageBox, TheRecorderAnswersFromItsScriptThenWithTheDefaultButton) {
    ScopedMessageBoxRecorder recorder;
    recorder.answer(kMbResultNo);
    EXPECT_EQ(MessageBox("Save changes?", kMbYesNo | kMbQuestion, "Question"), kMbResultNo);
    EXPECT_EQ(MessageBox("Again?", kMbYesNo | kMbQuestion | kMbDefaultButton2), kMbResultNo);
    EXPECT_EQ(MessageBox("Plain"), kMbResultOk);
    // Calls answered by default are recorded too, each with its text, style and title as passed.
    ASSERT_EQ(recorder.calls().size(), 3u);
    EXPECT_EQ(recorder.calls()[0].text, QString("Save changes?"));
    EXPECT_EQ(recorder.calls()[0].style, kMbYesNo | kMbQuestion);
    EXPECT_EQ(recorder.calls()[0].title, QString("Question"));
    // A box that names no title carries the application title.
    EXPECT_EQ(recorder.calls()[2].title, QString("Zembrio Lumo"));
}

TEST(MessageBox, DefaultResultFollowsButtonsAndDefaultButton) {
    struct Case { int style; int result; };
    // The default button picks among the box's buttons in order, so DefaultButton2 on OkCancel
    // gives Cancel. A default button past the last button falls back to the first: YesNo with
    // DefaultButton3 gives Yes.
    const std::vector<Case> cases{
        {kMbOkOnly, kMbResultOk},
        {kMbOkOnly | kMbCritical, kMbResultOk},
        {kMbOkCancel, kMbResultOk},
        {kMbOkCancel | kMbDefaultButton2, kMbResultCancel},
        {kMbYesNoCancel | kMbDefaultButton3, kMbResultCancel},
        {kMbAbortRetryIgnore | kMbDefaultButton2, kMbResultRetry},
        {kMbYesNo | kMbDefaultButton3, kMbResultYes},   // no third button: the first
        {kMbRetryCancel, kMbResultRetry},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultResult(c.style), c.result) << c.style;
}

// Once the recorder's scope ends it stops catching calls. A hook set afterwards sees each call,
// and what it returns becomes the box's result.
TEST(MessageBox, TheHookEndsWithTheRecorder) {
    {
        ScopedMessageBoxRecorder recorder;
        MessageBox("inside");
        EXPECT_EQ(recorder.calls().size(), 1u);
    }
    int seen = 0;
    SetMessageBoxHook([&](const MessageBoxCall&) {
        ++seen;
        return kMbResultIgnore;
    });
    EXPECT_EQ(MessageBox("hooked", kMbAbortRetryIgnore), kMbResultIgnore);
    // The lambda holds `seen` by reference, so the hook is cleared before `seen` leaves scope.
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace zl::ui
