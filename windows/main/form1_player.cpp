// The main window's player handlers: the player's logic (core/playback/
// player.h) run on the program's shared state, with the main window's grids,
// scroll bar and controls, the Recording toolbar and the shared MIDI output
// behind its hooks.
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

#include "core/base/stopwatch.h"
#include "core/playback/player.h"
#include "core/score/shared_state.h"
#include "platform/audio/audio_bus.h"
#include "platform/system/clock.h"
#include "platform/midi/midi_delivery.h"
#include "platform/midi/midi_out.h"
#include "windows/main/form1.h"
#include "windows/main/live_note_hooks.h"
#include "windows/recorder/record.h"

namespace zl {
namespace {

const QColor kMarkerColour = ui::Rgb(255, 192, 192);

// While a play runs, a timer looks for a modal window every kModalLook: it also
// fires inside a dialog's own loop, which runs within the play's wait, so the
// play holds (and what it sounds ends) while the dialog is up.
void watchModalWindowsDuringPlays() {
    static QPointer<QTimer> watch;
    if (!watch) {
        watch = new QTimer(QCoreApplication::instance());
        watch->setInterval(std::chrono::milliseconds(static_cast<int>(player::kModalLook * 1000)));
        QTimer* timer = watch;
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            if (Shared().Main.RunningPlay == PlayKind::None) timer->stop();
            else player::WatchModalWindows();
        });
    }
    if (!watch->isActive()) watch->start();
}

std::function<void(double, double)>& stepObserver() {
    static std::function<void(double, double)> observer;
    return observer;
}

// The step wait on the player's stopwatch slot, reported to an observer (the
// timing benchmark) when one is set.
void stepWait(float seconds, const std::function<bool()>& interrupted) {
    const double started = clock::SecondsSinceStart();
    WaitForIfInput(Shared().StopWatch, Shared().Main.PlayStopwatch, seconds, interrupted);
    if (stepObserver()) stepObserver()(started, clock::SecondsSinceStart());
}

// Saves the grid under the marker's column and draws the 4-pixel bar.
void drawMarker(Form1& w, int16_t viewColumn) {
    w.GetColumn(viewColumn);
    const int x = 12 * viewColumn;
    w.MusicBox->Line(x, 0, x + 3, w.MusicBox->ScaleHeight() - 1, kMarkerColour, ui::LineMode::BoxFilled);
}

// A page turn's redraw of the main panel (grids, rulers, note panel, scroll
// bars) is kept off the screen until the step's work is done; showing it
// repaints the whole panel once. The marker's few pixels are held the same
// way, so that the step's own pump never spends the step's time putting
// them on the screen: they are shown in the wait.
void holdPanel(Form1& w) { w.Picmain->setUpdatesEnabled(false); }
void releasePanel(Form1& w) {
    w.MusicBox->ReleaseRepaints();
    if (!w.Picmain->updatesEnabled()) w.Picmain->setUpdatesEnabled(true);
}

player::PlayerIo makeHooks(Form1& w) {
    player::PlayerIo io;
    io.notes = ProgramLiveNoteIo();
    io.ResetOutput = [] { winmm::midiOutReset(Shared().MidiOutHandle); };
    io.StartStopwatch = [] {
        // A recording of the score starts its capture with the play's clock.
        ScorePlayClockStarting();
        if (QCoreApplication::instance()) watchModalWindowsDuringPlays();
        return StartStopWatch(Shared().Main.PlayStopwatch) == 1;
    };
    io.StepWait = stepWait;
    io.Now = [] { return clock::SteadySeconds(); };
    io.SendAt = [](uint32_t message, double due, uint64_t tag) {
        winmm::midiOutShortMsgAt(Shared().MidiOutHandle, message, clock::SteadyTimeAt(due), tag);
    };
    io.Withdraw = [](uint64_t firstTag, uint64_t lastTag) {
        midi::Withdrawal found;
        winmm::midiOutWithdraw(Shared().MidiOutHandle, firstTag, lastTag, &found);
        return player::Unsent{std::move(found.takenBack), std::move(found.dropped)};
    };
    io.PumpIfInput = [] { PumpMessagesIfInput(); };
    io.Pump = [] { clock::PumpMessages(); };
    io.Quitting = [] { return clock::Quitting(); };
    io.ModalWindowOpen = [] { return QApplication::activeModalWidget() != nullptr; };
    io.RedrawNotes = [&w] { w.DrawNoteArray(); };
    io.RedrawBeats = [&w] { w.DrawBeatArray(); };
    io.ScrollTo = [&w](int32_t value) { w.HScroll1->SetValue(value); };
    io.RestoreUnderMarker = [&w](int16_t column) {
        w.MusicBox->HoldRepaints();
        w.PutColumn(column);
    };
    io.DrawMarker = [&w](int16_t column) {
        w.MusicBox->HoldRepaints();
        drawMarker(w, column);
    };
    io.FocusGrid = [&w] { w.MusicBox->SetFocus(); };
    io.HoldDisplay = [&w] { holdPanel(w); };
    io.ReleaseDisplay = [&w] { releasePanel(w); };
    io.RecorderOpen = [] { return Shared().ToolWindowFlags.RecordingToolbarOpen == -1; };
    io.ShowProgress = [](double fraction) { record().ShowPlayProgress(fraction); };
    io.ClearProgress = [] { record().ClearPlayProgress(); };
    io.StopRecording = [] { record().CmdStopRecording_Click(); };
    io.EnableControls = [&w] { w.EnableControls(); };
    io.DisableControls = [&w] { w.DisableControls(); };
    return io;
}

}  // namespace

void SetPlayerStepObserver(std::function<void(double waitStarted, double waitEnded)> observer) {
    stepObserver() = std::move(observer);
}

player::PlayerEnv Form1::PlayerContext() {
    static const player::PlayerIo hooks = makeHooks(*this);
    SharedState& s = Shared();
    return {s.Score, s.Run, s.Main, hooks};
}

// Each play keeps the sound output's long queue while it runs
// (audio::PlayRunning): its notes go to the output ahead of their time. A
// Stop click starts no play, so it leaves the queue as it is.
void Form1::PlayAndStop_Click(int16_t StopFlag) {
    std::optional<audio::PlayRunning> running;
    if (StopFlag == 0) running.emplace();
    player::PlayAndStop(PlayerContext(), StopFlag);
}

void Form1::RewindBut_Click() { player::Rewind(PlayerContext()); }

void Form1::PlaySong2() {
    audio::PlayRunning running;
    player::PlaySong2(PlayerContext());
}

void Form1::PlaySelection() {
    audio::PlayRunning running;
    player::PlaySelection(PlayerContext());
}

void Form1::PlayNotes() { player::PlayNotes(PlayerContext()); }

void Form1::AdvancePlayPosition() {
    player::PlayerEnv env = PlayerContext();
    player::AdvancePlayPosition(env);
    env.io.ReleaseDisplay();  // outside a play loop nothing else shows a turned page
}

}  // namespace zl
