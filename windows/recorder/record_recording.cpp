// The recording buttons of the Recording toolbar: the three sources (the
// score, a MIDI file, the keyboard synthesizer), the capture device's start,
// the stop in its two phases, and the save of the temporary WAV file.
//
// The recording follows what the source really did: a score or file player
// that returns without its play having ended or been stopped (it failed to
// start or failed while playing) cancels the recording, so no capture is
// left running and the window is never stuck in its recording state.
#include <QDir>

#include "core/base/file_helpers.h"
#include "core/base/message_box.h"
#include "core/base/text_helpers.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/multimedia_commands.h"
#include "core/recorder/temp_recording_name.h"
#include "core/recorder/wav_format_rows.h"
#include "core/score/shared_state.h"
#include "platform/system/clock.h"
#include "platform/files/data_folder.h"
#include "platform/ui/form_registry.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/synth/frmsynth.h"
#include "windows/tools/form2.h"

namespace zl {
namespace {

const char* const kPlayerAlias = "audiomp3";  // the media player's alias

// Sends a capture command; true on success.
bool capture(const QString& command, QString* answer = nullptr) { return mci::SendString(command, answer) == 0; }

}  // namespace

void Record::CmdrecordSNG_Click() {
    if (Optsourcemid->Value()) {
        Erbox->SetCaption("Recording source is 'File'. Opening File...");
        DispatchRecordSource();
    } else {
        RecordWav();
    }
}

void Record::DispatchRecordSource() { RecordWavFromMid(); }

namespace {

// The synthesizer keeps the toolbar it opened; every other window's is the
// main window's, which lives as long as the toolbar.
ui::Form* ownerFor(FrmSynth* synth) { return synth ? static_cast<ui::Form*>(synth) : &form1(); }

}  // namespace

void Record::ShowFor(ui::Form& opener) {
    auto* synth = dynamic_cast<FrmSynth*>(&opener);
    Show(ui::kModeless, ownerFor(synth));
    if (Loaded()) OfferSourcesFor(synth != nullptr);
}

void Record::ServeWindow(ui::Form& window) {
    if (!Loaded() || !Visible()) return;
    auto* synth = dynamic_cast<FrmSynth*>(&window);
    SetOwner(ownerFor(synth));
    OfferSourcesFor(synth != nullptr);
}

void Record::OfferSourcesFor(bool synthesizer) {
    if (synthesizer)
        OfferKeyboardSourceOnly();
    else
        OfferEverySource();
}

void Record::OfferKeyboardSourceOnly() {
    if (!keyboardOnly_) {
        sourceBeforeKeyboard_ = nullptr;
        for (ui::OptionButton* o : {Optsourcesng, Optsourcemid, Optsourcekeyboard})
            if (o->Value()) sourceBeforeKeyboard_ = o;
    }
    keyboardOnly_ = true;
    Optsourcekeyboard->SetEnabled(true);
    Optsourcekeyboard->SetValue(true);
    Optsourcesng->SetEnabled(false);
    Optsourcemid->SetEnabled(false);
}

void Record::OfferEverySource() {
    for (ui::OptionButton* o : {Optsourcesng, Optsourcemid, Optsourcekeyboard}) o->SetEnabled(true);
    if (!keyboardOnly_) return;
    keyboardOnly_ = false;
    // A keyboard recording still running keeps its source until it stops.
    if (Shared().Run.RecordingActive != 0 && Optsourcekeyboard->Value()) return;
    (sourceBeforeKeyboard_ ? sourceBeforeKeyboard_ : Optsourcesng)->SetValue(true);
}

bool Record::PrepareRecording(bool keepFileBox) {
    takeNotSaved_.clear();
    SharedState& s = Shared();
    s.SongsFolder = datafolder::SongsFolder();
    if (!PathExists(s.SongsFolder)) {
        Erbox->SetCaption("Can't find input directory. Recording Cancelled");
        return false;
    }
    const QString path = recorder::NewTemporaryRecordingPath(s.SongsFolder);
    if (path.isEmpty()) {
        Erbox->SetCaption("No free recording name in the Songs folder. Recording Cancelled");
        return false;
    }
    Erbox->SetCaption("Recording to a Temp file: \r\n" + path);
    InputPath->SetText(path);
    if (!keepFileBox) Text6->SetText(path);
    OutPutPath->SetText(ChangeExtension(path, "mp3"));
    clock::PumpMessages();
    s.Run.RecordingActive = -1;
    s.Run.PlayerCancel = 0;
    Label8->SetCaption("Recording");
    Status->SetCaption(QString());
    Erbox->SetCaption("Recording");
    ApplyPlayPositionChoice();
    return true;
}

void Record::ApplyPlayPositionChoice() {
    SharedState& s = Shared();
    savedShowPlayPosition_ = s.Run.ShowPlayPosition;
    const bool open = s.ToolWindowFlags.EditingToolbarOpen != 0;
    savedChkGraphics_ = open ? form2().chkgraphics->Value() : -1;
    const bool show = Check4->Value() != 0;
    s.Run.ShowPlayPosition = show ? -1 : 0;
    if (open) form2().chkgraphics->SetValue(show ? 1 : 0);
}

void Record::RestorePlayPosition() {
    Shared().Run.ShowPlayPosition = savedShowPlayPosition_;
    if (savedChkGraphics_ >= 0 && Shared().ToolWindowFlags.EditingToolbarOpen != 0)
        form2().chkgraphics->SetValue(savedChkGraphics_);
    savedChkGraphics_ = -1;
}

void Record::RecordWav() {
    const bool keyboard = Optsourcekeyboard->Value();
    // The synthesizer must be on the screen to be played. The reason stays
    // on the status line with the cancel, where the user looks for it.
    if (keyboard && !(ui::IsLoaded<FrmSynth>() && frmsynth().Visible())) {
        Erbox->SetCaption("The keyboard synthesizer is not open. Recording Cancelled");
        EnableRecording();
        return;
    }
    if (!PrepareRecording(false)) return;
    DisableRecording();
    StartTrackRecording(!keyboard);
    if (keyboard) {
        frmsynth().activateWindow();
        return;
    }
    AppendLog(LogEntry::Start);
    form1().PlayAndStop_Click(0);
    RunState& run = Shared().Run;
    // Still set: the play returned without reaching its end or a stop.
    if (run.RecordingActive != 0) {
        CancelRecording();
        return;
    }
    run.ScorePlaying = 0;
    run.PlayerCancel = -1;
    Label8->SetCaption(QString());
    // Closed meanwhile: the close saved the take; nothing is encoded behind
    // a window the user has closed, nor a take that could not be saved.
    if (Loaded() && takeNotSaved_.isEmpty()) AutoEncode();
}

void Record::RecordWavFromMid() {
    auto hasMid = [this] { return Text6->Text().toLower().contains(".mid"); };
    if (!hasMid()) OpenMidiFileDialog();
    if (!hasMid() || !FileExists(Text6->Text().trimmed())) {
        Erbox->SetCaption("You must enter a File Name to start recording. Recording Cancelled");
        EnableRecording();
        return;
    }
    if (!PrepareRecording(true)) return;
    DisableRecording();
    StartTrackRecording();
    PlayerStopped = 0;
    PlaySourceFile();
    RunState& run = Shared().Run;
    // The player was stopped (at the file's end or by Stop Recording): save.
    // Otherwise it failed to start or while playing: nothing to keep.
    if (run.RecordingActive != 0 && PlayerStopped == 0) {
        StopMP3();
        CloseMP3();
        CancelRecording();
        return;
    }
    // The capture still open: the player stopped first (at the file's end,
    // or the first phase of a stop by hand); this call saves.
    if (mci::TheInterpreter().IsOpen("capture")) CmdStopRecording_Click();
    run.ScorePlaying = 0;
    run.PlayerCancel = -1;
    Label8->SetCaption(QString());
    // Closed meanwhile: the close saved the take; nothing is encoded behind
    // a window the user has closed, nor a take that could not be saved.
    if (Loaded() && takeNotSaved_.isEmpty()) AutoEncode();
}

void Record::StartTrackRecording(bool withScorePlay) {
    captureWaitsForPlay_ = false;
    Shared().Run.PlayerCancel = 0;
    form1().Command32_Click();
    const recorder::WavFormatRow row = recorder::WavFormatOfRow(cbxFormat->Text());
    if (!capture("open new type waveaudio alias capture"))
        ui::MessageBox("Error opening waveaudio", ui::kMbCritical, ui::kAppTitle);
    const QString set = QString("set capture samplespersec %1 channels %2 bitspersample %3 alignment %4 bytespersec %5")
                            .arg(row.samplesPerSec)
                            .arg(row.channels)
                            .arg(row.bitsPerSample)
                            .arg(row.alignment)
                            .arg(row.bytesPerSec);
    if (!capture(set)) {
        Erbox->SetCaption("Error setting recording paramaters");
        CloseCap();
        return;
    }
    if (withScorePlay) {
        captureWaitsForPlay_ = true;
        return;
    }
    capture("record capture");
}

void Record::StartCaptureWithScorePlay() {
    if (!captureWaitsForPlay_) return;
    captureWaitsForPlay_ = false;
    capture("record capture");
}

void ScorePlayClockStarting() {
    if (ui::IsLoaded<Record>()) record().StartCaptureWithScorePlay();
}

void Record::CloseCap() {
    Erbox->SetCaption(mci::MciCloseCapture(InputPath->Text()) == mci::kSuccess
                          ? "Closed"
                          : "Error: Can't close recording device. Try restarting Zembrio Lumo");
}

void Record::CancelRecording() {
    RunState& run = Shared().Run;
    captureWaitsForPlay_ = false;
    capture("stop capture");
    // Nothing to keep: emptied, the buffer goes with the device.
    capture("delete capture");
    capture("close capture");
    mci::MciCloseAll();
    run.RecordingActive = 0;
    run.ScorePlaying = 0;
    run.PlayerCancel = -1;
    RestorePlayPosition();
    Label8->SetCaption(QString());
    Erbox->SetCaption("Recording Cancelled");
    AppendLog(LogEntry::Capture);
    EnableRecording();
}

void Record::CmdStopRecording_Click() {
    RunState& run = Shared().Run;
    captureWaitsForPlay_ = false;
    DisableRecording();
    run.ScorePlaying = 0;
    run.PlayerCancel = -1;
    run.RecordingActive = 0;
    Erbox->SetCaption(capture("stop capture") ? "Recording Stopped!" : "Stopping recording failed!");
    AppendLog(LogEntry::Capture);
    // The file player still plays: stop it; the file recording, whose player
    // call now returns, calls this again to save. A player that is not open
    // any more has nothing to stop.
    if (Optsourcemid->Value() && PlayerStopped == 0 && mci::TheInterpreter().IsOpen(kPlayerAlias)) {
        StopMP3();
        CloseMP3();
        return;
    }
    CheckCaptureCanSave();
    EnableRecording();
    Label8->SetCaption(QString());
    Erbox->SetCaption(takeNotSaved_.isEmpty() ? QStringLiteral("Recording Stopped!")
                                              : "Recording Stopped! " + takeNotSaved_);
}

void Record::CheckCaptureCanSave() {
    QString answer;
    capture("capability capture can save", &answer);
    Erbox->SetCaption(answer.startsWith("true") ? "File Can be saved" : "File Cannot be saved");
    AppendLog(LogEntry::Capture);
    Recordcontrol2();
    mci::MciCloseAll();
}

void Record::Recordcontrol2() {
    takeNotSaved_.clear();
    const QString path = InputPath->Text();
    if (!path.isEmpty() && FileExists(path)) DeleteFileAndWait(path);
    const QString result = mci::MciSaveCapture(path);
    if (result == mci::kSuccess) {
        Erbox->SetCaption("File was saved as " + path);
        Text6->SetText(path);
        AppendLog(LogEntry::Capture);
    } else {
        // The take is never thrown away unsaved: it goes under a free
        // recording name in Songs, and if even that fails the buffer is
        // neither emptied nor removed, so the next start saves it.
        Erbox->SetCaption("File was NOT saved as " + path + ": " + result);
        AppendLog(LogEntry::Capture);
        if (!SaveTakeElsewhere()) return;
    }
    QString answer;
    const int code = mci::SendString("delete capture", &answer);
    Erbox->SetCaption(code == 0 ? QString("Recording buffer Deleted! ")
                                : "Deleting Recording buffer failed!" + mci::ErrorText(code));
    AppendLog(LogEntry::Capture);
    Erbox->SetCaption(capture("close capture") ? "Recording Closed " : "Closing Recording  failed! ");
    AppendLog(LogEntry::Capture);
    Label8->SetCaption(QString());
}

bool Record::SaveTakeElsewhere() {
    const QString songs = datafolder::SongsFolder();
    const QString path = recorder::NewTemporaryRecordingPath(songs);
    const QString result = path.isEmpty() ? QStringLiteral("no free recording name") : mci::MciSaveCapture(path);
    if (result == mci::kSuccess) {
        InputPath->SetText(path);
        OutPutPath->SetText(ChangeExtension(path, "mp3"));
        Text6->SetText(path);
        Erbox->SetCaption("File was saved as " + path);
        AppendLog(LogEntry::Capture);
        return true;
    }
    takeNotSaved_ =
        "File was NOT saved in " + songs + ": " + result + ". The recording is kept and is saved at the next start.";
    Erbox->SetCaption(takeNotSaved_);
    AppendLog(LogEntry::Capture);
    capture("close capture");
    Label8->SetCaption(QString());
    return false;
}

}  // namespace zl
