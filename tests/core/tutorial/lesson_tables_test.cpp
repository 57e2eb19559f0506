// The lessons' captions and tips as the user reads them: exact texts,
// trailing blanks kept, each lesson's tail, and a tip for every step that
// acts and none for the lines that only look like steps.
#include <gtest/gtest.h>

#include "core/tutorial/lesson_tables.h"
#include "core/tutorial/tip_texts.h"
#include "support/qt_printers.h"

namespace zl::tutorial {
namespace {

// Checks the eight tab captions byte for byte, padding blanks included, then one step caption from
// each lesson, looked up by lesson and index.
TEST(LessonTables, TabCaptionsKeepTheirTrailingBlanksAndEachListItsCaptions) {
    const char* tabs[] = {"Composition", "Polyphonics", "Percussion  ", "Editing     ",
                          "Recording     ", "Midi       ", "Setup    ", "Quick Compose"};
    // The loop indexes both Lessons() and the eight-entry tabs array up to kLessonCount, so the
    // size is asserted first and the test stops if it differs.
    ASSERT_EQ(Lessons().size(), 8u);
    for (int t = 0; t < kLessonCount; ++t) EXPECT_STREQ(Lessons()[t].tabCaption, tabs[t]) << t;

    struct Case {
        int lesson;
        int index;
        const char* caption;
    };
    // The index is the step's lookup key, not the number printed in its caption: Composition's
    // index 1 reads "2.", while Midi's index 1 reads "1.".
    const Case cases[] = {
        {kComposition, 1, "2. Add  notes to the staff on Channel 1......."},
        {kPolyphonics, 5, "6. Select chord name - \"Major\"........"},
        {kPercussion, 9, "b. Add  Percussion notes........"},
        {kEditing, 12, "f. Insert space(s)......."},
        {kRecording, 6, "(Optional) Click \"Stop\" to end  recording..."},
        {kMidi, 1, "1. Open a score file (*.scr)...."},
        {kSetup, 7, "7. Test the output quality....."},
        {kQuickCompose, 8, "9. Play the composition"},
    };
    for (const Case& c : cases) {
        const StepLabel* s = FindStepLabel(c.lesson, c.index);
        // Stops this test before a null result is dereferenced on the next line.
        ASSERT_NE(s, nullptr) << c.lesson << " " << c.index;
        EXPECT_STREQ(s->caption, c.caption);
    }
    // Lookups with no matching entry return null: Editing has no step at index 0, Composition none
    // at 8, and 9 is not a lesson.
    EXPECT_EQ(FindStepLabel(kEditing, 0), nullptr);
    EXPECT_EQ(FindStepLabel(kComposition, 8), nullptr);
    EXPECT_EQ(FindStepLabel(9, 0), nullptr);
}

// Only Polyphonics and Setup use the Auto tail. Every step that acts must get a tip ending in its
// lesson's tail, and every other step an empty tip.
TEST(LessonTables, EveryActingStepHasATipWithItsLessonsTailAndTheOthersNone) {
    for (int t = 0; t < kLessonCount; ++t) {
        const Lesson& l = Lessons()[t];
        const bool auto_ = t == kPolyphonics || t == kSetup;
        EXPECT_EQ(l.tail == TipTail::Auto, auto_) << t;
        for (const StepLabel& s : l.steps) {
            const QString tip = TipText(t, s.index);
            if (!s.acts) {
                EXPECT_TRUE(tip.isEmpty()) << t << " " << s.index;
                continue;
            }
            EXPECT_TRUE(tip.endsWith(TailText(l.tail))) << t << " " << s.index;
            // Requiring more than the tail's length makes a tip that holds only the tail fail.
            EXPECT_GT(tip.size(), TailText(l.tail).size()) << t << " " << s.index;
        }
    }
}

TEST(TipTexts, PiecesLineBreaksAndTailsAreJoinedAsWritten) {
    struct Case {
        int lesson;
        int index;
        const char* tip;
    };
    // The expected texts keep the tables' own spacing, spelling and "\r\n" breaks, so the tips are
    // checked exactly as the user reads them.
    const Case cases[] = {
        // A line break before the tail.
        {kComposition, 0,
         "Click the first button on the toolbar to clear all notes from the music tablet..\r\nClose this window to "
         "continue. (Double-click on it or click the X button).This step will then be performed automatically."},
        // The tail right after the last piece.
        {kEditing, 9,
         "To paste a selection to another location, overwriting any other notes already there, place the cursor on "
         "the starting point of the new location, and click the left mouse button. A colored column shows the new "
         "starting point. \r\nNext, click button #4, 'Paste/Overwrtie' to perform the function.Close this window to "
         "continue. (Double-click on it or click the X button).This step will then be performed automatically."},
        {kSetup, 2,
         "Now we select the Tempo. This is the speed at which single notes are played. The range is between 10 and "
         "100. The default setting is 80. \r\nTo change the tempo to 70, move the scroll bar to the left with your "
         "mouse or click the '<' button once. This step will be performed automatically when you close this window."},
        {kMidi, 5,
         "Now  click button #2 (Play). \r\nClose this window to continue. (Double-click on it or click the X "
         "button).This step will then be performed automatically."},
    };
    // Each tip is compared whole, so a moved blank, a changed misspelling such as "Overwrtie" or a
    // shifted line break fails.
    for (const Case& c : cases) EXPECT_EQ(TipText(c.lesson, c.index), QString::fromUtf8(c.tip)) << c.lesson << " " << c.index;
    // The repeated-copy tip ends its fifth piece in two blanks and a line end.
    EXPECT_TRUE(TipText(kPercussion, 10).contains("duration.  \r\nClose this window"));
    // The Percussion step at index 10 and the Editing step at index 11 must give the same tip
    // text.
    EXPECT_EQ(TipText(kPercussion, 10), TipText(kEditing, 11));
}

}  // namespace
}  // namespace zl::tutorial
