// The Recording toolbar's media player: the file choosers, playing a file
// (a score through the main window, anything else through the file player
// device with a poll every half second), pause, stop, close, and "Save File
// As", which moves the file to a new name.
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "core/base/file_helpers.h"
#include "core/base/message_box.h"
#include "core/base/stopwatch.h"
#include "core/base/text_helpers.h"
#include "core/base/vb_math.h"
#include "core/recorder/file_move.h"
#include "core/recorder/media_progress.h"
#include "platform/files/regular_file.h"
#include "core/recorder/mpeg_header_probe.h"
#include "core/recorder/multimedia_commands.h"
#include "core/recorder/save_as_name.h"
#include "core/score/shared_state.h"
#include "core/shell/multimedia_services.h"
#include "platform/system/clock.h"
#include "platform/files/settings_store.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/shell/file_dialog.h"
#include "windows/shell/file_dialog_toolbars.h"

namespace zl {
namespace {

const QString kPlayer = QStringLiteral("audiomp3");
const QString kSourceFilter = QStringLiteral("Midi, score, wav, mp3(*.sng;*.mid;*.wav;*mp3)|*.sng;*.mid;*.wav;*mp3");

QString lastThreeLower(const QString& text) { return text.right(3).toLower(); }

// A dialog's answer without its terminating NUL and surrounding blanks.
QString dialogPath(const QString& answer) { return TrimAtNull(answer).value_or(answer).trimmed(); }

// Waits on a single-shot timer in a nested event loop: the handlers of the
// window run meanwhile, and nothing spins. A quit of the program ends every
// nested loop, and with it this wait.
void timerWait(double seconds) {
    if (clock::Quitting()) return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(seconds * 1000));
    loop.exec();
}

// A name "Save File As" does not take: the source itself, or one without a
// name before its extension.
bool refusedTarget(const QString& target, const QString& source) {
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath()) return true;
    return !mci::HasBaseName(target);
}

void closeMidiOutput() { winmm::midiOutClose(Shared().MidiOutHandle); }

}  // namespace

void Record::Cmd2_Click(int Index) {
    switch (Index) {
        case 0:
            HideOpenToolbars();
            mci::MciCloseAll();
            OpenSourceFileDialog();
            ShowOpenToolbars();
            break;
        case 1:
            Shared().Run.PauseRequested = 0;
            PlaySourceFile();
            break;
        case 2: TogglePause(); break;
        case 3:
            StopMP3();
            CloseMP3();
            break;
        case 4: RenameFile2(Text6->Text()); break;
        default: break;
    }
}

bool Record::ChooseFile(const QString& filter, const QString& title) {
    mci::MciCloseDevice(kPlayer);
    mci::MciCloseAll();
    SharedState& s = Shared();
    s.OpenFolder = s.SongsFolder;
    const QString chosen = dialogPath(clsDialog().OpenDialog(this, filter, title, s.OpenFolder));
    if (chosen.isEmpty()) return false;
    Text6->SetText(chosen);
    return true;
}

void Record::OpenSourceFileDialog() {
    if (!ChooseFile(kSourceFilter, "Open File")) return;
    if (lastThreeLower(Text6->Text()) == "sng") {
        Optsourcesng->SetValue(true);
        form1().OpenPoliFile(Text6->Text());
        closeMidiOutput();
    } else {
        Optsourcemid->SetValue(true);
    }
}

void Record::OpenMidiFileDialog() {
    if (ChooseFile("Midi(*.mid)|*.mid", "Open MIDI File")) Optsourcemid->SetValue(true);
}

void Record::C4_Click() {
    OpenSourceFileDialog();
    const QString ext = lastThreeLower(Text6->Text());
    if (ext == "sng") {
        form1().OpenFile(Text6->Text());
        Optsourcesng->SetValue(true);
    } else if (ext == "mid") {
        Optsourcemid->SetValue(true);
    }
    PumpMessagesIfInput();
}

void Record::PlaySourceFile() {
    closeMidiOutput();
    const QString name = Text6->Text().trimmed();
    if (name.isEmpty()) return;
    if (!FileExists(name)) {
        // A folder, a FIFO or a device: the player refuses it (a FIFO
        // without waiting for a writer) and says it cannot open it; a
        // missing file stays silent.
        if (files::KindOf(name) != files::FileKind::Missing) OpenMP3(name, kPlayer);
        return;
    }
    Picture5->SetVisible(true);
    if (name.toLower().endsWith(".sng")) {
        int32_t device = -1;
        StoreInt32(device, settings::GetSetting("Devices", "-1"));
        winmm::midiOutOpen(&Shared().MidiOutHandle, device);
        form1().PlayAndStop_Click(0);
        return;
    }
    OpenMP3(name, kPlayer);
    PlayMP3();
}

void Record::OpenMP3(const QString& path, const QString& alias) {
    const int64_t parent = static_cast<int64_t>(reinterpret_cast<quintptr>(picMP3));
    const QString result = mci::MciOpenDevice(parent, alias, path, "MPEGVideo");
    if (result == mci::kSuccess) {
        if (const auto info = mci::ProbeMpegFile(path)) {
            if (info->khz) lblKhz->SetCaption(*info->khz);
            lblmode->SetCaption(info->mode);
            lblbitrate->SetCaption(info->bitrate);
        }
        if (const auto rate = mci::MciFrameRate(alias)) PlayerFrameRate = *rate;
        PlayerLengthFrames = mci::MciLengthFrames(alias);
        Erbox->SetCaption("File Opened");
    } else if (!mci::UsableFileName(path)) {
        // Say why: such a name is never put into a command.
        Erbox->SetCaption(result);
    } else {
        Erbox->SetCaption("Error: Can't open this file. Try another file.");
    }
    AppendLog(LogEntry::Plain);
}

void Record::SetBarShare(double share) { L2->SetWidth(P2->Width() * share); }

void Record::PlayMP3() {
    RunState& run = Shared().Run;
    L2->SetWidth(1);
    Status->SetCaption(QString());
    if (mci::MciPlayRange(kPlayer, "0", "0") != mci::kSuccess) {
        Erbox->SetCaption("Error: Can't play this file. Try another file.");
        AppendLog(LogEntry::Plain);
        return;
    }
    PlayerStopped = 0;
    Erbox->SetCaption("Playing");
    Picture5->SetVisible(true);
    run.PlayerCancel = 0;
    AppendLog(LogEntry::Plain);
    const auto wait = PollWait ? PollWait : timerWait;
    for (;;) {
        int32_t length = 0;  // asked again on every pass
        if (MciPlaybackFinished(kPlayer, length) == -1) {
            L2->SetWidth(1);
            Status->SetCaption(QString());
            StopMP3();
            CloseMP3();
            return;
        }
        if (run.PlayerCancel == -1) {
            Erbox->SetCaption("Cancelled");
            return;
        }
        if (mci::MciPosition(kPlayer) < 0) {
            AppendLog(LogEntry::Timed);
            return;
        }
        PlayerPosition = mci::MciPosition(kPlayer);
        const auto shown = mci::PollDisplayFor(PlayerPosition, PlayerLengthFrames, PlayerFrameRate);
        if (!shown) return;  // a length or frame rate of 0 ends the play's loop
        Status->SetCaption(shown->status);
        PlayerSeconds = shown->seconds;
        SetBarShare(shown->barShare);
        lblTime->SetCaption(shown->time);
        if (PlayerSeconds < 0) Status->SetCaption(QString());
        wait(0.5);
        if (clock::Quitting()) return;
    }
}

void Record::TogglePause() {
    int16_t& paused = Shared().Run.PauseRequested;
    if (paused == -1) {
        ResumeMP3();
        paused = 0;
        Picture5->SetVisible(true);
    } else {
        PauseMP3();
        paused = -1;
    }
}

void Record::PauseMP3() { Erbox->SetCaption(mci::MciPause(kPlayer) == mci::kSuccess ? "Paused" : "Playing"); }

void Record::ResumeMP3() {
    if (mci::MciResume(kPlayer) == mci::kSuccess) Erbox->SetCaption("Playing");
}

void Record::StopMP3() {
    L2->SetWidth(1);
    for (ui::Label* l : {Status, lblbitrate, lblKhz, lblmode}) l->SetCaption(QString());
    lblTime->SetCaption(":");
    if (mci::MciStop(kPlayer) == mci::kSuccess) {
        PlayerStopped = -1;
        Erbox->SetCaption("Music Stopped");
    } else {
        Erbox->SetCaption("Music File was previously stopped.");
    }
    AppendLog(LogEntry::Timed);
}

void Record::CloseMP3() {
    Erbox->SetCaption(mci::MciCloseDevice(kPlayer) == mci::kSuccess ? "Music File closed."
                                                                    : "Music File was previously closed.");
    AppendLog(LogEntry::Timed);
    EnableRecording();
}

void Record::RenameFile2(const QString& path) {
    const QString source = path.trimmed();
    Text6->SetText(source);
    if (source.isEmpty() || !FileExists(source)) {
        Erbox->SetCaption("Invalid source file");
        return;
    }
    const QString sourceName = SplitFileName(source);
    // Every check is about the final name, extension and all; the dialog
    // asks before replacing the file of that name.
    const auto targetOf = [source](const QString& answer) {
        const QString chosen = dialogPath(answer);
        return chosen.isEmpty() ? chosen : mci::SettledSaveName(chosen, source);
    };
    const QString target = targetOf(clsDialog().SaveDialog1(
        this, mci::SaveAsFilter(source), "Save As", source, sourceName,
        [&](const QString& answer, int) {
            const QString name = targetOf(answer);
            return refusedTarget(name, source) ? QString() : name;
        }));
    if (target.isEmpty()) {
        Erbox->SetCaption("Cancelled");
        return;
    }
    const QString targetName = SplitFileName(target);
    if (refusedTarget(target, source)) {
        Erbox->SetCaption("Can't rename as " + targetName);
        return;
    }
    QString why;
    if (!mci::MoveFileReplacing(source, target, why)) {
        Erbox->SetCaption("Can't save " + sourceName + " as " + targetName + ": " + why);
        return;
    }
    PumpMessagesIfInput();
    Text6->SetText(target);
    Erbox->SetCaption(sourceName + " has been saved as " + targetName);
}

}  // namespace zl
