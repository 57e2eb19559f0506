/*
 * Holds the tip text for each lesson step and looks it up. buildTips fills a map from lesson
 * number to a map from step index to text, assembling each text from literal pieces and from
 * shared fragments defined once above it. TipText builds that map once, finds the lesson and then
 * the step, and appends the tail that the lesson tables give that lesson. A step with no entry
 * gets an empty string with no tail.
 */
#include "core/tutorial/tip_texts.h"

#include <map>
#include <utility>

#include "core/tutorial/lesson_tables.h"

namespace zl::tutorial {
namespace {

// Carriage return plus line feed; the string literals beside it join at compile time, so each BR
// becomes a line break inside the tip text. It is undefined again after buildTips.
#define BR "\r\n"

// Tips shared by two lessons or two steps.
const char* const kClearFirst = "Click the first button on the toolbar to clear all notes from the music tablet.." BR;
// Shared by the first drawing step of kComposition and of kQuickCompose, each time after that
// step's own opening sentence.
const char* const kDrawTail =
    "In this instance, we'll use the default instrument (whichever one is currently open).To draw a note, place the "
    "cursor on the staff (white area), click the left mousebutton, and drag to the right to form a tail. The length "
    "of the tail "
    "shows you how long the note will play. " BR;
// Used alone at step 5 of both kComposition and kPercussion, so both tips end by pointing to
// Channel 2.
const char* const kDrawPercussion =
    "Draw percussion notes in the light green area in the upper part of the music tablet.In this instance, we'll use "
    "the default percussion instrument (Nylon Guitar). " BR
    "Now you must add notes on other channels to create a melody. First, open Channel 2." BR;
// The whole text of kComposition step 3 and kPercussion step 6.
const char* const kChannel2Notes =
    "Now you add notes on Channel 2 in the same way you did on Channel 1, to create a melody." BR;
// Opens the play tips of kComposition (step 6), kPercussion (step 11) and kQuickCompose (step 8);
// the first and last add kSitBack after it.
const char* const kPlayButton = "To play the composition, click button #5 (Play). " BR;
// Follows kPlayButton in kComposition step 6 and kQuickCompose step 8.
const char* const kSitBack = "Now sit back and listen." BR;
// The whole text of kPercussion steps 2 and 8.
const char* const kChoosePercussion =
    "Select a percussion instrument using the drop-down selector in the setup toolbar." BR;
// The whole text of kPercussion step 10 and kEditing step 11.
const char* const kDuplicate =
    "You can create a rhythmic motif by duplicating a sequence of notes over and over. To duplicate or clone a "
    "sequence of notes many times over, create the motif you want to duplicate first.. " BR
    "Next, set the total number of notes in the completed sequence in the window labelled 'Notes'. " BR
    "Enter the length of the sequence in the window labelled 'Repeat'. " BR
    "Enter the number of playable notes in the sequence in the window labelled 'Beats. " BR
    "If this seems confusing, use the following example: You want to create a motif having 60 notes. It has a beat "
    "of 8 notes, which are repeated every 12th note. Thus, there is a silence having a 4 note duration.  " BR;
// Has no trailing BR, so in kEditing steps 9 and 10, where it comes last, the tail follows it with
// no line break.
const char* const kPasteButton = "Next, click button #4, 'Paste/Overwrtie' to perform the function.";
// The whole text of kRecording steps 5 and 9; like kPasteButton it ends without a line break.
const char* const kStartRecording =
    "In the Recording toolbar, click 'Start Recording'. Then wait until it stops at the end of the song.";
// First piece of the tips that open a percussion channel: kComposition step 4 and kPercussion
// steps 4 and 7, each followed by the channel to click.
const char* const kPercussionGroup = "On the Setup toolbar (Button #9 on the main toolbar)" BR;

using Tips = std::map<int, QString>;

// The s overloads convert each UTF-8 piece to a QString and concatenate up to three pieces in
// order, so one tip can mix literals with the shared fragments.
QString s(const char* a) { return QString::fromUtf8(a); }
QString s(const char* a, const char* b) { return s(a) + s(b); }
QString s(const char* a, const char* b, const char* c) { return s(a, b) + s(c); }

// Outer keys are the LessonTab numbers and inner keys are step indexes, matching the index fields
// in the lesson tables, since TipText looks a tip up by both.
std::map<int, Tips> buildTips() {
    std::map<int, Tips> t;
    // Indexes 0 to 7, one tip for each of the eight composition steps.
    t[kComposition] = {
        {0, s(kClearFirst)},
        {1, s("Drawing notes is an intuitive process with Zembrio Lumo. " BR, kDrawTail)},
        {2, s("Select channels using the Setup toolbar (Button #9 on the main toolbar), which is normally always "
              "open." BR "Click Channel 2 in the Instrument group, to open it." BR)},
        {3, s(kChannel2Notes)},
        {4, s(kPercussionGroup, "Click Channel 1 in the Percussion group, to open it." BR)},
        {5, s(kDrawPercussion)},
        {6, s(kPlayButton, kSitBack)},
        {7, s("To save the composition, click button #3 (Save). " BR
              "You will be prompted to enter a file name and to click 'OK'." BR
              "If you don't want to save the composition, click 'Cancel'." BR)},
    };
    // Indexes 0 to 7 again; each long text is a single literal joined around BR and passed to s as
    // one piece.
    t[kPolyphonics] = {
        {0, s("Polyphonics means multiple sounds played simultaneously " BR
              "Chords are combinations of notes played simultaneously on a single instrument."
              "The only trick is to select a group of notes which, when played, sound harmonious, and not "
              "discordant." BR
              "It's all done for you automatically in Zembrio Lumo. All you need to do is to select "
              "the name of the chord you want to play." BR
              "The first step is to clear the drawing interface, and return to the default channel (#1)." BR)},
        {1, s("Now we select the instrument for all notes on Channel 1. " BR
              "In this instance, we'll select the nylon guitar. Chords are best demonstrated on a stringed "
              "instrument, like a guitar. "
              "While chords can be played on any instrument using this program, in reality, some instruments, such "
              "as wind instruments, aren't designed to play chords, "
              "so if you want to stay faithful to real orchestral sounds, you need to know when you should, and "
              "should not, play chords.")},
        {2, s("Draw a few notes on the staff, on Channel 1." BR)},
        {3, s("Open the Polyphonics tab in the Setup toolbar, and select Channel 1 (red button #1) " BR
              "Then select the name of the chord. We'll select 'major'. " BR)},
        {4, s("Select Channel 1 (red button #1). Now all notes on Channel 1 are polyphonic notes of the selected "
              "type. " BR)},
        {5, s("Select the name of the chord. We'll select 'major'. " BR
              "You may also want to adjust the volume when playing chords. Do this by clicking the 'Setup' tab and "
              "using the slider to adjust the active channel volume. " BR)},
        {6, s("Now let's test it. You may repeat the above steps on other channels to create a harmonious melody. "
              "To play the chord, click button #5 (Play). " BR)},
        {7, s("Now let's play it again without chords to compare the sound. You may repeat the above steps on "
              "other channels to create a harmonious melody. To play the chord, click button #5 (Play). " BR)},
    };
    // Starts at index 1 like this lesson's steps; step 1 uses all three s pieces: the shared
    // clear-first sentence and two further instructions.
    t[kPercussion] = {
        {1, s(kClearFirst,
              "With your left mousebutton, click the Percussion section (the light green area in the upper part of "
              "the music tablet). This is the simplest way to activate Percussion Channel 1. "
              "While your cursor is in the Percussion section, click the right mouse button, and drag the cursor "
              "downward. This will enlarge the Percussion tableau, to give you all the space you need to work in "
              "it." BR,
              "Click Button #1 (Percussion Group) in the Setup Toolbar to activate Percussion Channel 1. " BR)},
        {2, s(kChoosePercussion)},
        {3, s("Now you add notes on Percussion Channel 1 in the same way you did on Channel 1, to create a "
              "rythm." BR)},
        {4, s(kPercussionGroup, "Click Channel 2 in the Percussion group, to open it." BR)},
        {5, s(kDrawPercussion)},
        {6, s(kChannel2Notes)},
        {7, s(kPercussionGroup, "Click Channel 3 in the Percussion group, to open it." BR)},
        {8, s(kChoosePercussion)},
        {9, s("Now you add notes on Channel 3 in the same way you did on Channel 1, to create a melody." BR)},
        {10, s(kDuplicate)},
        {11, s(kPlayButton)},
    };
    // Indexes 1 to 12, matching the twelve editing steps; steps 9 and 10 differ only in their
    // first piece and both end with kPasteButton.
    t[kEditing] = {
        {1, s("Click the second button on the toolbar to open a score file. You can simply draw some notes on the "
              "tableau instead." BR)},
        {2, s("Editing one note at a time is a simple process of using the mouse to replace notes. " BR)},
        {3, s("To delete an individual note, move your cursor into the column space occupied by the note tobe "
              "deleted." BR "Then click the right mouse button to delete the note." BR)},
        {4, s("To edit an individual note, move your cursor into the column space occupied by the note to be "
              "edited." BR
              "Then click the left mouse button to draw a new note to replace the old one. Notice that you can "
              "replace a note completely, or partially, if it's a long note." BR)},
        {5, s("Select an instrument using the drop-down selector in the setup toolbar." BR)},
        {6, s("Editing a group of notes can be done effectively, by using the Editing toolbar." BR
              "First, open the Editing toolbar by clicking button # 10 on the main toolbar." BR)},
        {7, s("First, activate the editing mode by clicking the first button in the upper row of the editing "
              "toolbar.. " BR
              "Notice that the icon changes to a double sided arrow, replacing a pencil, indicating that the editing "
              "mode is activated. Notice also that the five editing buttons to the right of the Mode button have "
              "been enabled." BR)},
        {8, s("To select a group of notes to be edited, place the cursor on the starting note, click the right mouse "
              "button, and drag the mouse over the tableau until the end note has been included. A colored column "
              "shows the selected notes. Both the instument group and percussion group are included, although only "
              "the instument selection is colored. " BR)},
        {9, s("To paste a selection to another location, overwriting any other notes already there, place the "
              "cursor on the starting point of the new location, and click the left mouse button. A colored column "
              "shows the new starting point. " BR,
              kPasteButton)},
        {10, s("To paste a selection to another location, inserting it between any other notes already there, place "
               "the cursor on the starting point of the new location, and click the left mouse button. A colored "
               "column shows the new starting point. " BR,
               kPasteButton)},
        {11, s(kDuplicate)},
        {12, s("Sometimes you would like to insert a space or two between notes, but you need to move all the notes "
               "on the right-hand side over by the same number of spaces. In a short score, you can use the "
               "cut/paste function, but in longer scores this would prove awkward." BR
               "But it's quite simple to insert one or more spaces by using the 'Insert Spaces' function. " BR
               "Enter the number of spaces in the window on the right-hand side of button # 6 ('Insert "
               "Spaces'). " BR
               "Click button # 6 ('Insert Spaces'), to perform the function." BR)},
    };
    // Indexes 6 and 10 have no entry: they are the Stop lines with acts false, so TipText returns
    // an empty string for them.
    t[kRecording] = {
        {1, s("Click the 'Recording Toolbar'  button on the toolbar to open the Recording Toolbar." BR)},
        {2, s("Check your preferences. Click the 'Preferences'  tab in the Recording Toolbar. " BR
              "Select the options that you want. In this case, we'll encode our song to MP3, and delete the "
              "intermediate WAV file." BR
              "We will also record without showing the note position. The note position indicator tends to use "
              "resources and slow down the tempo somewhat." BR
              "All other options remain in their default positions." BR
              "Before starting to record, make sure that your system's Recording Control settings are enabled, "
              "otherwise wave files you record will be muted. " BR,
              "To Access the Recording Control, click the Volume Control button. Then click the Options, Properties "
              "menu items." BR
              "Check the Recording option in the \"Adjust Volume for\" selection list." BR
              "In the Recording Control window, check the \"Select\" category for Recording, if available. " BR,
              "This configuration may vary depending on the make of your sound card and driver. See the Help file "
              "for a detailed review of Recording Preferences." BR)},
        {3, s("You can record from an SNG file, a MID file, or from notes drawn on the tableau. " BR)},
        {4, s("In this instance, we'll load an SNG file. In the Recording toolbar, click the 'Open File' button, and "
              "follow the prompts to load a file for recording.")},
        {5, s(kStartRecording)},
        {7, s("Now we record from a MID file. " BR)},
        {8, s("First, we'll load a MID file. In the Recording toolbar, click the 'Open File' button, and follow the "
              "prompts to load a file for recording.")},
        {9, s(kStartRecording)},
    };
    // Step 1's text is split between two pieces in the middle of a sentence; s joins them with
    // nothing in between, so the space before the split is kept at the end of the first piece.
    t[kMidi] = {
        {1, s("Click the 'File open' button on the toolbar and select a *.sng score file to open." BR
              "Alternatively, compose a new score by drawing some notes on the music tableau."
              "It isn't necessary to use a saved file to create a MID file. However, you must be careful to save a "
              "score ",
              "as an '*.sng' file if you want to edit it later, since you can't edit a MID file directly." BR)},
        {2, s("Now save the score in MID format. You will be prompted to enter a file name, then click 'OK'. " BR
              "If you do not wish to save the file, click 'Cancel' ")},
        {3, s("To play from a file, open the Recording Toolbar. " BR)},
        {4, s("Now select the file you just saved. You will be prompted to select a filename, and to click OK." BR)},
        {5, s("Now  click button #2 (Play). " BR)},
    };
    // Step 1 is split over two pieces at a sentence boundary, the first piece ending with a space
    // so the sentences stay apart.
    t[kSetup] = {
        {1, s("Click the Setup tab in the Setup toolbar. For each of the steps in this list, there is a default "
              "setting. "
              "So you don't really have to set anything to begin a composing session. First, there is the "
              "requirement for a Midi device, which gives you your sound output. "
              "You may keep the default Midi device, or select another, provided your system is equipped with more "
              "than one. ",
              "These devices sound different, so choose the one you prefer. In this example, we'll keep your "
              "current Midi device.")},
        {2, s("Now we select the Tempo. This is the speed at which single notes are played. The range is between 10 "
              "and 100. The default setting is 80. " BR
              "To change the tempo to 70, move the scroll bar to the left with your mouse or click the '<' button "
              "once. ")},
        {3, s("When you open the program, the default channel is always Channel 1.  Draw a few notes on the staff, "
              "with Channel 1 open." BR "To change channels, Click Channel 2 in the Instrument group, to open it." BR)},
        {4, s("Open the Channels, Instruments tab in the Setup toolbar. Select an instrument from the Instrument "
              "group (upper drop-down list). " BR)},
        {5, s("Open the Channels, Instruments tab in the Setup toolbar. Select an instrument from the Percussion "
              "group (bottom selector). " BR)},
        {6, s("You add notes after everything has been set up, not before. Otherwise the setup changes will not "
              "apply to new notes added afterwards." BR)},
        {7, s("To play the notes, click button #5 (Play). " BR)},
    };
    // Indexes 0 to 8, one per Quick Compose step; step 0 is written out in full rather than built
    // from kClearFirst, since its wording differs.
    t[kQuickCompose] = {
        {0, s("Click the first button on the main toolbar to clear all notes from the music tablet.." BR)},
        {1, s("Draw a few notes on the music tableau. " BR, kDrawTail)},
        {2, s("Select channels using the Color-coded Channel buttons on the Quick compose bar." BR
              "Click Channel 2  (Blue)  to open it. Then add some notes on channel 2." BR)},
        {3, s("Now that you have added notes, you can change each note individually using the Quick compose bar." BR
              "First, let's change the instrument for a single note. To do this, click the Instrument selector "
              "button, then select an instrument from the list by clicking on it.." BR)},
        {4, s("Adjust the Note velocity (volume) control by using your mouse to slide the pointer until you have "
              "the value you want. " BR)},
        {5, s("Select a chord type from the drop-down selector. Notice that the default value is \"Single Note\", "
              "which is not a polyphonic type but has been listed here for practical purposes. Now select the "
              "\"Major\" chord type. " BR)},
        {6, s("There are 4 tone controls on the right-hand side of the Quick Compose bar. Each one is identified by "
              "name below it. " BR
              "They are, from left to right: Modulation, Pan, Reverb, and Chorus. Some or all of these controls will "
              "alter the characteristics of your sound output, depending on the type of sound card you have. " BR,
              "In this instance, we'll set all four controls at their maximum values." BR)},
        {7, s("Right-click the Note selector bar below the note whose values you want to change. Doing so will "
              "change all the note values to those which you have selected. In this case, the instrument, volume, "
              "and chord type will be changed. " BR)},
        {8, s(kPlayButton, kSitBack)},
    };
    // Returned by value into the static in TipText, so the map is built only once.
    return t;
}

#undef BR

}  // namespace

// Returns the tip with its tail appended; an unknown lesson or step index gives an empty QString,
// not the tail alone.
QString TipText(int lesson, int index) {
    // Built on the first call; later calls reuse the same map.
    static const std::map<int, Tips> tips = buildTips();
    const auto l = tips.find(lesson);
    // Only lessons 0 to 7 have entries, so a lesson that passes this check is also a valid index
    // into Lessons() below.
    if (l == tips.end()) return {};
    const auto t = l->second.find(index);
    // Example: TipText(kRecording, 6) stops here, since that lesson's map has no key 6.
    if (t == l->second.end()) return {};
    // The tail is appended directly: a tip ending in BR puts the tail on a new line, while one
    // ending mid-line, such as kPolyphonics step 1, runs straight into it.
    return t->second + TailText(Lessons()[static_cast<std::size_t>(lesson)].tail);
}

}  // namespace zl::tutorial
