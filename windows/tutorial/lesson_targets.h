#pragma once
// The handlers and controls the lessons drive on windows that are still
// being built: the Setup toolbar's instrument labels, its chord list and its
// public instrument procedure, and the Recording toolbar's preferences, file
// box, source buttons and buttons. Each is one call point that finds the
// control by the name it will have and runs the handler its event runs, so
// a lesson step works as soon as the window has the control, and does
// nothing before (the step then goes on with its next action). When a
// window lands, its call points become direct calls of its handlers.
#include <QString>
#include <cstdint>
#include <optional>

namespace zl::ui {
class Form;
}

namespace zl::lesson_targets {

// ---- Setup toolbar (Form3)
// LblInst1_DblClick: the melodic instrument chooser, modal, then the program
// change and the main window's Combo1_Click.
void SetupChooseMelodicInstrument();
// LblInst2_DblClick: the percussion chooser, modal, then the main window's
// Combo5_Click.
void SetupChoosePercussionInstrument();
// Combo1_Click, public: runs the main window's melodic-instrument handler.
void SetupApplyMelodicInstrument();
// The chord list Combo3: putting its ListIndex runs Combo3_Click. False when
// the list is not there.
bool SetupSelectChordRow(int16_t row);
// Its current position, when the list is there.
std::optional<int16_t> SetupChordRow();

// ---- Recording toolbar (Record)
// SSTab1's current tab (0 "Record/Play", 1 "Preferences").
void RecorderSelectTab(int tab);
// A preference box's value: "Check2" auto-encode, "Check3" delete the WAV
// file, "Check4" show the note position.
void RecorderSetPreference(const char* box, int value);
// The file box Text6.
void RecorderSetFileBox(const QString& path);
QString RecorderFileBox();
// Selects a recording source: "Optsourcesng" or "Optsourcemid".
void RecorderSelectSource(const char* option);
// CmdrecordSNG_Click: "Start Recording"; returns when the recording and its
// encoding are over.
void RecorderStartRecording();
// C4_Click: the file chooser of the media player.
void RecorderChooseFile();
// Cmd2_Click with 1: plays the file box's file; returns when it has played.
void RecorderPlay();

}  // namespace zl::lesson_targets
