#pragma once
// The tutorial's eight lessons as data: for each tab its caption, its title,
// the name of its step-label list and where each step label stands, and
// which tail its tips end with. The window builds its tabs from these tables,
// so a caption is written once (trailing blanks matter: they are what the
// user sees in the tab strip and the step lists).
#include <QString>
#include <cstdint>
#include <vector>

namespace zl::tutorial {

enum class TipTail { Close, Auto };

// The two tails every tip ends with (one per lesson).
extern const char* const kTipTailClose;
extern const char* const kTipTailAuto;
QString TailText(TipTail tail);

// One step label. Positions are in twips inside the tab's panel.
struct StepLabel {
    int16_t index;
    const char* caption;
    int top;
    int left;
    int width = 3810;
    // False for the lines that look like steps but do nothing (and are never
    // lit): they belong to a second label array of the tab.
    bool acts = true;
};

struct Lesson {
    const char* tabCaption;
    const char* titleName;   // the title label's control name
    const char* title;
    const char* listName;    // the step list's control-array name
    const char* noteName;    // the "*Click on each step..." label of the tab
    TipTail tail;
    std::vector<StepLabel> steps;  // in index order, inactive lines included
    // A heading between two steps (the MIDI tab's "To play the MID file:").
    const char* headingName = nullptr;
    const char* heading = nullptr;
    int headingTop = 0;
};

inline constexpr int kLessonCount = 8;
// Tab numbers.
enum LessonTab : int {
    kComposition = 0,
    kPolyphonics = 1,
    kPercussion = 2,
    kEditing = 3,
    kRecording = 4,
    kMidi = 5,
    kSetup = 6,
    kQuickCompose = 7,
};

extern const char* const kClickNote;  // "*Click on each step to perform the function"
extern const char* const kStepToolTip;

// The lessons in tab order.
const std::vector<Lesson>& Lessons();
// The step label of `lesson` with that index (acting or not); nullptr when
// the list has none.
const StepLabel* FindStepLabel(int lesson, int index);

}  // namespace zl::tutorial
