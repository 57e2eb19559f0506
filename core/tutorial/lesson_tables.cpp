/*
 * Holds the tutorial's lesson tables and the fixed texts around them. buildLessons writes the
 * eight lessons in tab order, Lessons builds that list once and returns the same vector on every
 * call, and FindStepLabel searches one lesson's steps by their index field. TailText picks one of
 * the two tip tails from a lesson's TipTail value.
 */
#include "core/tutorial/lesson_tables.h"

namespace zl::tutorial {

// Two tails; a lesson's tail field picks one, and TipText in the tip tables appends it to every
// tip of that lesson.
const char* const kTipTailClose =
    "Close this window to continue. (Double-click on it or click the X button).This step will then be performed "
    "automatically.";
const char* const kTipTailAuto = "This step will be performed automatically when you close this window.";
const char* const kClickNote = "*Click on each step to perform the function";
const char* const kStepToolTip = "Click to perform this step";

// Any value other than Close gives the Auto tail.
QString TailText(TipTail tail) {
    return QString::fromUtf8(tail == TipTail::Close ? kTipTailClose : kTipTailAuto);
}

namespace {

std::vector<Lesson> buildLessons() {
    std::vector<Lesson> l;
    // Fields in Lesson order: tab caption, title control name, title, step list name, note label
    // name, tail, then the steps as {index, caption, top, left}, with width 3810 and acts true
    // unless given.
    l.push_back({"Composition", "Ltit1", "Composing a score", "L1", "Label4", TipTail::Close,
                 {{0, "1. Open a blank music tablet....", 345, 135},
                  {1, "2. Add  notes to the staff on Channel 1.......", 630, 135},
                  {2, "3. Open Channel 2........", 915, 135},
                  {3, "4. Add  notes to the staff on Channel 2....", 1185, 135},
                  {4, "5. Open Percussion Channel 1........", 1470, 135},
                  {5, "6. Add percussion beat to the composition.....", 1740, 135},
                  {6, "7. Test the finished composition.......", 2040, 135},
                  {7, "8. Save the composition.......", 2340, 135}}});
    // A fifth step field overrides the width: steps 3 and 7 here are 4095 wide instead of 3810.
    l.push_back({"Polyphonics", "Ltit2", "Creating Chords", "L2", "Label4", TipTail::Auto,
                 {{0, "1. Open a blank music tablet....", 345, 135},
                  {1, "2. select the instrument.......", 630, 135},
                  {2, "3. Add  notes to the staff on Channel 1.......", 915, 135},
                  {3, "4. Select the Chords Tab in the Setup toolbar........", 1185, 135, 4095},
                  {4, "5. Enable Chord on Channel 1 (red button #1)....", 1470, 135},
                  {5, "6. Select chord name - \"Major\"........", 1740, 135},
                  {6, "7. Test the composition.......", 2040, 135},
                  {7, "8. Compare the chord sound to single notes.......", 2340, 135, 4095}}});
    // Step indexes here start at 1, so FindStepLabel(kPercussion, 0) finds nothing; the lettered
    // sub-steps sit further in, at left 300 instead of 135.
    l.push_back({"Percussion  ", "Ltit3", "Create a Percussion section", "LP1", "Label5", TipTail::Close,
                 {{1, "1. Open Percussion Channel 1........", 330, 135},
                  {2, "a. Select a Percussion Instrument........", 570, 300},
                  {3, "b. Add  Percussion notes........", 810, 300},
                  {4, "2. Open Percussion Channel 2........", 1050, 135},
                  {5, "a. Select a Percussion Instrument........", 1290, 300},
                  {6, "b. Add  Percussion notes........", 1530, 300},
                  {7, "3. Open Percussion Channel 3........", 1770, 135},
                  {8, "a. Select a Percussion Instrument........", 2010, 300},
                  {9, "b. Add  Percussion notes........", 2250, 300},
                  {10, "4. Duplicate the notes........", 2490, 135},
                  {11, "5. Test the finished composition.......", 2730, 135}}});
    l.push_back({"Editing     ", "Ltit4", "Editing a score", "L1E", "Label6", TipTail::Close,
                 {{1, "1. Draw a few notes....", 330, 135},
                  {2, "2. Editing one note at a time....", 555, 135},
                  {3, "a. Delete single notes....", 780, 300},
                  {4, "b. Edit single notes....", 1005, 300},
                  {5, "c. Change the instrument for single notes....", 1230, 300},
                  {6, "3. Edit groups of notes at a time.......", 1455, 135},
                  {7, "a. Activate Editing mode.......", 1680, 300},
                  {8, "b. Select a group of notes.......", 1905, 300},
                  {9, "c. Copy/paste a group of notes.......", 2130, 300},
                  {10, "d. Cut/paste a group of notes.......", 2355, 300},
                  {11, "e. Replicate a group of notes.......", 2580, 300},
                  {12, "f. Insert space(s).......", 2805, 300}}});
    // The two optional Stop lines repeat the default width 3810 only so that the sixth field,
    // acts, can be set to false.
    l.push_back({"Recording     ", "Ltit5", "Recording a score", "L1R", "Label4", TipTail::Close,
                 {{1, "1. Open the Recording Module.......", 300, 135},
                  {2, "2. Select Recording preferences....", 555, 135},
                  {3, "3. To record from a score file (*.scr)....", 810, 135},
                  {4, "a. Open a score file (*.scr)....", 1065, 300},
                  {5, "b. Click \"Record\".......", 1320, 300},
                  {6, "(Optional) Click \"Stop\" to end  recording...", 1575, 300, 3810, false},
                  {7, "4. To record from a Midi file (*.mid)....", 1830, 135},
                  {8, "a. Open a Midi file (*.mid)....", 2085, 300},
                  {9, "b. Click \"Record\".......", 2340, 300},
                  {10, "(Optional) Click \"Stop\" to end  recording...", 2595, 300, 3810, false}}});
    // The last three fields give the heading: control name L1M2, its text, and top 945, which
    // falls between step 2 at 660 and step 3 at 1230.
    l.push_back({"Midi       ", "Ltit6", "Create a MIDI file", "L1M", "Label4", TipTail::Close,
                 {{1, "1. Open a score file (*.scr)....", 375, 135},
                  {2, "2. Save score as MID.......", 660, 135},
                  {3, "3. Open the Recording Toolbar.......", 1230, 135},
                  {4, "4. Open the MID file.......", 1515, 135},
                  {5, "5. Play the MID file.......", 1800, 135}},
                 "L1M2", "To play the MID file:", 945});
    // Step 4's width 4095 is the only one in this lesson that differs from the default.
    l.push_back({"Setup    ", "Ltit7", "Before you begin...Setup", "L1S", "Label4", TipTail::Auto,
                 {{1, "1. Open the Setup tab....", 375, 150},
                  {2, "2. Select the Tempo.......", 660, 150},
                  {3, "3. Select the Channel......", 960, 150},
                  {4, "4. Select the Instrument....", 1245, 150, 4095},
                  {5, "5. Select the Percussion Instrument....", 1530, 150},
                  {6, "6. Add notes.....", 1815, 150},
                  {7, "7. Test the output quality.....", 2100, 150}}});
    // The title's control name here is Label7, and the lefts step from 180 to 195 and then 210 for
    // the last step.
    l.push_back({"Quick Compose", "Label7", "Using the \"Quick Compose\" bar", "LQ1", "Label4", TipTail::Close,
                 {{0, "1. Open a blank music tablet....", 375, 180},
                  {1, "2. Add  notes to the staff on Channel 1.......", 645, 180},
                  {2, "3. Add  notes to the staff on Channel 2.......", 915, 180},
                  {3, "4. Select an Instrument", 1185, 195},
                  {4, "5. Adjust the note volume control", 1470, 195},
                  {5, "6. Select a Chord type.", 1770, 195},
                  {6, "7. Adjust the Tone controls", 2070, 195},
                  {7, "8. Change the values of a group of notes", 2355, 195},
                  {8, "9. Play the composition", 2655, 210}}});
    return l;
}

}  // namespace

// A function-local static, so the table is built on the first call only and every caller gets a
// reference to the same vector; C++11 runs that first build once even with concurrent callers.
const std::vector<Lesson>& Lessons() {
    static const std::vector<Lesson> lessons = buildLessons();
    return lessons;
}

// Returns a pointer into the static table, so it stays valid for the rest of the program.
const StepLabel* FindStepLabel(int lesson, int index) {
    // A lesson outside 0..kLessonCount-1 returns nullptr before the vector is indexed.
    if (lesson < 0 || lesson >= kLessonCount) return nullptr;
    // Matches the step's index field, not its position: in kRecording, index 6 is the inactive
    // Stop line at position 5.
    for (const StepLabel& s : Lessons()[static_cast<std::size_t>(lesson)].steps)
        if (s.index == index) return &s;
    return nullptr;
}

}  // namespace zl::tutorial
