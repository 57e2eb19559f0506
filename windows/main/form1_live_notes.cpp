// The main window's live note procedures: the live note logic run on the
// program's shared score and fields, sending on the shared MIDI output and
// reading the Setup toolbar's track switches each time.
#include "platform/midi/midi_out.h"
#include "core/playback/live_notes.h"
#include "windows/main/live_note_hooks.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/stopwatch.h"
#include "platform/ui/form_registry.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

// A played chord note shows its type: SelectChord sets the intervals and the
// caption, and the chord list moves to the type silently, since its handler
// would replace the intervals with the note-properties list's row.
void ShowChordType(int16_t type) {
    // Never loads the window: a note released while the program ends must
    // not bring the main window (and the output) back.
    Form1* w = ui::Peek<Form1>();
    if (!w) return;
    w->SelectChord(type);
    if (w->Combo3) w->Combo3->SetListIndexSilently(type);
}

// The Setup toolbar's track boxes, read where they are: a note sounded or
// released while the program ends must not load the toolbar (and with it
// the main window and the output) again.
bool SetupBoxTicked(bool (Form3::*box)(int) const, int track) {
    const Form3* setup = form3IfCreated();
    return setup && (setup->*box)(track);
}

live::LiveNoteEnv ProgramEnv() {
    SharedState& s = Shared();
    return {s.Score, s.Run, s.Main, ProgramLiveNoteIo()};
}

}  // namespace

const live::LiveNoteIo& ProgramLiveNoteIo() {
    static const live::LiveNoteIo io = [] {
        live::LiveNoteIo o;
        o.Send = [](uint32_t message) { winmm::midiOutShortMsg(Shared().MidiOutHandle, message); };
        o.StrumWait = live::StrumWait;
        o.PumpIfInput = [] { PumpMessagesIfInput(); };
        o.SelectChord = ShowChordType;
        o.ChordTicked = [](int track) { return SetupBoxTicked(&Form3::ChordTicked, track); };
        o.StrumTicked = [](int track) { return SetupBoxTicked(&Form3::StrumTicked, track); };
        o.TrackHidden = [](int track) { return SetupBoxTicked(&Form3::TrackHidden, track); };
        return o;
    }();
    return io;
}

void Form1::StartNote(int16_t row, int16_t track) { live::StartNote(ProgramEnv(), row, track); }

void Form1::StopNote(int16_t row) { live::StopNote(ProgramEnv(), row); }

void Form1::StopNote(int16_t row, int16_t track) {
    Shared().Main.NoteTrackArgument = track;
    live::StopNote(ProgramEnv(), row);
}

void Form1::StartNoteBtnDn(int16_t row) { live::StartNoteBtnDn(ProgramEnv(), row); }

void Form1::StopNoteBtnUp(int16_t row) { live::StopNoteBtnUp(ProgramEnv(), row); }

void Form1::StopShownTracks() { live::StopShownTracks(ProgramEnv()); }

void Form1::ChangeInstrument(int16_t instrument, int16_t track) {
    live::ChangeInstrument(ProgramEnv(), instrument, track);
}

}  // namespace zl
