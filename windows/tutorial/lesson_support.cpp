/*
 * Holds the helpers the lesson steps build on: raising windows, switching the screen cursor,
 * unloading the Editing toolbar, reopening the MIDI output, and factories that return lists of
 * deferred actions for mouse strokes on the grids. The stroke factories capture their coordinates
 * by value so the actions can run later, and each calls PumpMessagesIfInput between the press and
 * the release. Heard puts OpenOutput in front of a step's own actions.
 */
#include "windows/tutorial/lesson_support.h"

#include "core/base/stopwatch.h"
#include "core/base/vb_math.h"
#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/controls.h"
#include "windows/main/form1.h"
#include "windows/tools/form2.h"
#include "windows/tutorial/wiz.h"

namespace zl::lesson {

void BringToFront(ui::Form& window) {
    if (window.isVisible()) window.raise();
}

void ShowToolbar(ui::Form& toolbar) { toolbar.Show(ui::kModeless, &form1()); }

void WaitCursor() { ui::SetScreenMousePointer(ui::kPointerHourglass); }
void DefaultCursor() { ui::SetScreenMousePointer(ui::kPointerDefault); }

void CloseEditingToolbar() {
    if (ui::IsLoaded<Form2>()) ui::Peek<Form2>()->Unload();
}

void Append(Actions& to, const Actions& more) { to.insert(to.end(), more.begin(), more.end()); }

void OpenOutput() {
    // The handle is taken by reference, so midiOutOpen writes the new handle straight back into
    // the shared state.
    winmm::HMIDIOUT& handle = Shared().MidiOutHandle;
    winmm::midiOutClose(handle);
    int32_t device = winmm::MIDI_MAPPER;
    // When the setting is absent, its "-1" default is stored, which is the value winmm uses for
    // the mapper.
    StoreInt32(device, settings::GetSetting("Devices", "-1"));
    winmm::midiOutOpen(&handle, device);
}

Actions Heard(const Actions& actions) {
    Actions out{OpenOutput};
    Append(out, actions);
    return out;
}

Actions GridClick(int button, float x, float y) {
    return {[=] { form1().MusicBox_MouseDown(button, 0, x, y); },
            [] { PumpMessagesIfInput(); },
            [=] { form1().MusicBox_MouseUp(button, 0, x, y); }};
}

// The drag presses at x1, moves once at x1, pauses, then moves to x2 and releases there. wiz is
// captured by reference and must outlive the returned actions.
Actions GridDrag(Wiz& wiz, float x1, float x2, float y) {
    return {[=] { form1().MusicBox_MouseDown(1, 0, x1, y); },
            [] { PumpMessagesIfInput(); },
            [=] { form1().MusicBox_MouseMove(1, 0, x1, y); },
            [&wiz] { wiz.pause1(); },
            [=] { form1().MusicBox_MouseMove(1, 0, x2, y); },
            [] { PumpMessagesIfInput(); },
            [=] { form1().MusicBox_MouseUp(1, 0, x2, y); }};
}

Actions BeatClick(float x, float y) {
    return {[=] { form1().Beatbox_MouseDown(1, 0, x, y); },
            [] { PumpMessagesIfInput(); },
            [=] { form1().Beatbox_MouseUp(1, 0, x, y); }};
}

}  // namespace zl::lesson
