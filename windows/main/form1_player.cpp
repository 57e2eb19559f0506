// The player: plays the score, or a range of columns, one column per step,
// in a loop inside the handler that started it. The loop pumps events while
// it waits, so Stop, Pause, the recorder and the tutorial run nested inside
// it and end it through the shared flags; it ends only at a step boundary.
#include <cmath>

#include "platform/clock.h"
#include "platform/midi_out.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/stopwatch.h"
#include "windows/tools/form3.h"
#include "windows/standins/standins_record.h"

namespace zl {
namespace {

const QColor kMarkerColour = ui::Rgb(255, 192, 192);

bool trackShown(int t) {
    const Form3* setup = form3IfCreated();
    return !(setup && setup->TrackHidden(t));
}

enum class Cell { None, Onset, Held };
Cell cellState(int v) {
    if (v < 0) return Cell::None;
    return v < kHeldOffset ? Cell::Onset : Cell::Held;
}

// Seconds per column: 0.046 s at tempo 300 for the whole score, 0.04 s for a
// selection. A step outside 0.01..10 s (a tempo of 0 among them) plays nothing.
bool stepSeconds(int16_t tempo, double factor, float& seconds) {
    if (tempo == 0) return false;
    seconds = static_cast<float>(300.0 / tempo * factor);
    return seconds >= 0.01f && seconds <= 10.0f;
}

// The recorder's percentage: whole numbers, nothing below half a per cent.
QString percentText(double fraction) {
    const long long whole = std::llround(fraction * 100.0);
    return (whole == 0 ? QString() : QString::number(whole)) + " %";
}

std::function<void(double, double)>& stepObserver() {
    static std::function<void(double, double)> observer;
    return observer;
}

// The step wait, reported to an observer (the timing benchmark) when one
// is set.
void stepWait(int32_t slot, float seconds) {
    const double started = clock::SecondsSinceStart();
    WaitForIfInput(slot, seconds);
    if (stepObserver()) stepObserver()(started, clock::SecondsSinceStart());
}

}  // namespace

void SetPlayerStepObserver(std::function<void(double waitStarted, double waitEnded)> observer) {
    stepObserver() = std::move(observer);
}

void Form1::PlayAndStop_Click(int16_t StopFlag) {
    SharedState& s = Shared();
    if (StopFlag != 0) {
        EnableControls();
        s.Run.ScorePlaying = 0;
    } else if (s.Run.ScorePlaying == 0) {
        s.Run.ScorePlaying = -1;
        DisableControls();
        PumpMessagesIfInput();
        PlaySong2();
    }
    EnableControls();
    s.Run.ScorePlaying = 0;
}

void Form1::RewindBut_Click() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (s.Run.ScorePlaying != 0) return;
    MusicBox->SetFocus();
    m.FirstVisibleColumn = 0;
    m.LastVisibleColumn = m.VisibleColumns;
    m.InsertPosition = 0;
    DrawNoteArray();
    DrawBeatArray();
    HScroll1->SetValue(m.HalfVisibleColumns);
    PumpMessagesIfInput();
}

// Scroll bar to the view, no marker saved yet, the grid redrawn, and no note
// or instrument remembered from an earlier play.
void Form1::PreparePlayView() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    m.SuppressScrollRedraw = -1;
    HScroll1->SetValue(m.FirstVisibleColumn + m.HalfVisibleColumns);
    m.SuppressScrollRedraw = 0;
    m.MarkerSaved = 0;
    m.ViewChanged = 0;
    DrawNoteArray();
    for (int t = 0; t <= 12; ++t) {
        s.Score.TrackLastNote.set(t, -1);
        s.Score.TrackLastInstrument.set(t, -1);
    }
}

namespace {

void clampViewToSong(SharedState& s) {
    MainWindowFields& m = s.Main;
    const int32_t last = s.Score.SongLength - 1;
    if (m.FirstVisibleColumn > last) {
        m.FirstVisibleColumn = static_cast<int16_t>(last);
        m.LastVisibleColumn = static_cast<int16_t>(last);
    }
    if (m.LastVisibleColumn > last) m.LastVisibleColumn = static_cast<int16_t>(last);
}

bool positionOutsideView(const MainWindowFields& m) {
    return m.InsertPosition < m.FirstVisibleColumn || m.InsertPosition > m.FirstVisibleColumn + m.VisibleColumns;
}

}  // namespace

bool Form1::StartWholeScorePlay() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (positionOutsideView(m)) {
        m.FirstVisibleColumn = m.InsertPosition;
        m.LastVisibleColumn = static_cast<int16_t>(m.FirstVisibleColumn + m.VisibleColumns);
    }
    clampViewToSong(s);
    m.PlayColumn = s.Run.PauseRequested != 0 ? m.InsertPosition : int16_t{0};
    s.Run.PauseRequested = 0;
    PreparePlayView();
    ComputeSongLength(s.Score, [](int t) { return !trackShown(t); });
    return stepSeconds(s.Score.Tempo, 0.046, s.Run.StepSeconds);
}

bool Form1::StartSelectionPlay() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (m.PlayRangeEnd < 1 || m.PlayRangeEnd - m.PlayRangeStart < 1) return false;
    s.Run.PauseRequested = 0;
    m.SelectionPlay = -1;
    if (positionOutsideView(m)) {
        m.FirstVisibleColumn = m.InsertPosition;
        m.LastVisibleColumn = static_cast<int16_t>(m.FirstVisibleColumn + m.VisibleColumns);
    }
    // A full page stays visible at the end of the song.
    if (m.FirstVisibleColumn > s.Score.SongLength - 1 - m.VisibleColumns) {
        m.FirstVisibleColumn = static_cast<int16_t>(std::max<int32_t>(0, s.Score.SongLength - 1 - m.VisibleColumns));
        m.LastVisibleColumn = static_cast<int16_t>(s.Score.SongLength - 1);
    }
    m.PlayColumn = m.InsertPosition;
    PreparePlayView();
    s.Score.UsedColumns = m.PlayRangeEnd;
    return stepSeconds(s.Score.Tempo, 0.04, s.Run.StepSeconds);
}

void Form1::PlaySong2() {
    restartRequested_ = false;
    if (!StartWholeScorePlay()) return;
    if (RunPlayLoop(true)) FinishPlay(true);
}

void Form1::PlaySelection() {
    SharedState& s = Shared();
    restartRequested_ = false;
    if (!StartSelectionPlay()) {
        // Nothing to play: the caller set the play flag, so give the grids back.
        s.Run.ScorePlaying = 0;
        s.Main.SelectionPlay = 0;
        EnableControls();
        return;
    }
    if (RunPlayLoop(false)) FinishPlay(false);
}

bool Form1::RunPlayLoop(bool wholeScore) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    int32_t selectionSteps = 0;
    bool stepping = StartStopWatch(m.PlayStopwatch) == 1;
    while (stepping && s.Run.ScorePlaying != 0 && !clock::Quitting()) {
        if (restartRequested_) {
            restartRequested_ = false;
            // A tempo that became unusable while looping ends the play here.
            const bool started = wholeScore ? StartWholeScorePlay() : StartSelectionPlay();
            if (!started || StartStopWatch(m.PlayStopwatch) != 1) break;
        }
        stepWait(m.PlayStopwatch, s.Run.StepSeconds);
        if (s.Run.PauseRequested != 0) {
            winmm::midiOutReset(s.MidiOutHandle);
            EnableControls();
            s.Run.ScorePlaying = 0;
            m.InsertPosition = m.PlayColumn;
            DrawNoteArray();
            restartRequested_ = false;
            return false;
        }
        PlayNotes();
        AdvancePlayPosition();
        if (s.ToolWindowFlags.RecordingToolbarOpen == -1) {
            if (wholeScore) ShowRecorderProgress(++m.StepsPlayed, s.Score.UsedColumns);
            else ShowRecorderProgress(++selectionSteps, m.PlayRangeEnd);
        }
        // The whole-score play pumps only for input, a selection play always.
        if (wholeScore) PumpMessagesIfInput();
        else clock::PumpMessages();
    }
    restartRequested_ = false;
    return true;
}

void Form1::FinishPlay(bool wholeScore) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    WaitForIfInput(m.PlayStopwatch, s.Run.StepSeconds);
    for (int t = 0; t <= 12; ++t) {
        if (!trackShown(t)) continue;
        m.NoteTrackArgument = static_cast<int16_t>(t);
        const int16_t last = s.Score.TrackLastNote.get(t);
        if (last > -1) StopNote(static_cast<int16_t>(last % kHeldOffset));
    }
    if (wholeScore) winmm::midiOutReset(s.MidiOutHandle);
    if (s.ToolWindowFlags.RecordingToolbarOpen == -1) ClearRecorderProgress();
    if (wholeScore) {
        s.Run.SelectionStart = -1;
        s.Run.SelectionEnd = -1;
        m.InsertPosition = 0;
        m.PlayRangeStart = 0;
        m.PlayRangeEnd = 0;
    }
    DrawNoteArray();
    if (wholeScore && s.Run.RecordingActive != 0) {
        s.Run.RecordingActive = 0;
        record().CmdStopRecording_Click();
    }
    if (!wholeScore) m.SelectionPlay = 0;
    EnableControls();
    if (wholeScore) m.StepsPlayed = 0;
}

void Form1::PlayNotes() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    const int c = m.PlayColumn;
    for (int t = 0; t <= 12; ++t) {
        if (!trackShown(t)) continue;  // hidden tracks keep their last note
        const auto track = static_cast<int16_t>(t);
        m.NoteTrackArgument = track;
        const int16_t n = s.Score.NoteArray.get(t, c);
        const int16_t p = s.Score.TrackLastNote.get(t);
        const Cell now = cellState(n), before = cellState(p);
        s.Score.TrackVolume.set(t, s.Score.VolumeArray.get(t, c + 1));
        const int16_t instrument = s.Score.InstrumentArray.get(t, c);
        // The instrument comes first: for a drum track it also gives the key
        // with which the previous note is released.
        if (now == Cell::Onset && instrument != s.Score.TrackLastInstrument.get(t)) ChangeInstrument(instrument, track);
        if (before != Cell::None && now != Cell::Held) {
            m.NoteTrackArgument = track;
            StopNote(static_cast<int16_t>(p % kHeldOffset));
        }
        if (now == Cell::Onset) StartNote(static_cast<int16_t>(n % kHeldOffset), track);
        s.Score.TrackLastNote.set(t, n);
        if (now == Cell::Onset) s.Score.TrackLastInstrument.set(t, instrument);
    }
}

void Form1::AdvancePlayPosition() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (m.MarkerColumn < m.VisibleColumns && m.MarkerSaved != 0 && m.ViewChanged == 0) PutColumn(m.MarkerColumn);
    m.ViewChanged = 0;

    if (s.Run.ShowPlayPosition != 0) {
        m.MarkerColumn = static_cast<int16_t>(m.PlayColumn - m.FirstVisibleColumn);
        if (m.MarkerColumn > m.VisibleColumns) {  // page turn
            m.FirstVisibleColumn = m.PlayColumn;
            m.LastVisibleColumn = static_cast<int16_t>(m.FirstVisibleColumn + m.VisibleColumns);
            clampViewToSong(s);
            m.MarkerColumn = 0;
            m.SuppressScrollRedraw = -1;
            HScroll1->SetValue(m.FirstVisibleColumn + m.HalfVisibleColumns);
            m.SuppressScrollRedraw = 0;
            DrawNoteArray();
            DrawBeatArray();
            m.ViewChanged = 0;
        }
        DrawPlayMarker();
    }

    ++m.PlayColumn;
    if (m.PlayColumn > s.Score.UsedColumns) {
        if (s.Run.LoopPlayback == 0) s.Run.ScorePlaying = 0;
        else if (s.Run.ShowPlayPosition == 0) m.PlayColumn = 0;
        else restartRequested_ = true;
    }
    clock::PumpMessages();
}

// Saves the grid under the marker's column and draws the 4-pixel bar; a
// play left of the view draws nothing.
void Form1::DrawPlayMarker() {
    MainWindowFields& m = Shared().Main;
    if (m.MarkerColumn < 0) {
        m.MarkerSaved = 0;
        return;
    }
    GetColumn(m.MarkerColumn);
    m.MarkerSaved = -1;
    const int x = 12 * m.MarkerColumn;
    MusicBox->Line(x, 0, x + 3, MusicBox->ScaleHeight() - 1, kMarkerColour, ui::LineMode::BoxFilled);
}

void Form1::ShowRecorderProgress(int32_t steps, int32_t total) {
    if (total == 0) return;
    Record& rec = record();
    const double f = static_cast<double>(steps) / total;
    rec.L2->SetWidth(f * rec.P2->Width());
    if (f <= 1) rec.Status->SetCaption(percentText(f));
}

void Form1::ClearRecorderProgress() {
    Record& rec = record();
    rec.L2->SetWidth(1);
    rec.Status->SetCaption("");
}

}  // namespace zl
