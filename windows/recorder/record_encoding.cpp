// The Encode button and the encoding after a recording: the file box's WAV
// into an MP3 beside it, the progress in Status, "Stop Encoding" between
// chunks.
#include <QDir>

#include "core/base/file_helpers.h"
#include "core/base/text_helpers.h"
#include "core/recorder/lame_error_text.h"
#include "core/recorder/mp3_naming.h"
#include "core/score/shared_state.h"
#include "platform/system/clock.h"
#include "windows/recorder/record.h"
#include "windows/shell/file_dialog.h"

namespace zl {
namespace {

QString currentFolderWithSlash() {
    QString folder = QDir::currentPath();
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

}  // namespace

void Record::Command20_Click() {
    RunState& run = Shared().Run;
    auto idle = [this] {
        Label8->SetCaption(QString());
        Status->SetCaption(QString());
        Command20->SetCaption("Encode File");
        EnableRecording();
    };
    if (Command20->Caption() == "Stop Encoding") {
        run.EncodeCancel = -1;
        Command20->SetCaption("Encode File");
        idle();
        return;
    }
    run.EncodeCancel = 0;
    if (Text6->Text().trimmed().isEmpty()) {
        idle();
        return;
    }
    const recorder::EncodeSource source = recorder::CheckEncodeSource(Text6->Text());
    Text6->SetText(source.path);
    InputPath->SetText(source.path);
    clock::PumpMessages();
    if (!source.Usable()) {
        Erbox->SetCaption(source.error);
    } else {
        Label8->SetCaption("Encoding");
        Erbox->SetCaption("Encoding in progress");
        DisableRecording();
        Command20->SetCaption("Stop Encoding");
        Command20->SetEnabled(true);
        CmdStopRecording->SetEnabled(false);

        recorder::EncodeRequest request;
        request.wavPath = source.path;
        request.qualityRow = Combo3->ListIndex();
        request.bitrateText = Combo4->Text();
        recorder::EncodeIo io;
        io.showProgress = [this](const QString& text) { Status->SetCaption(text); };
        io.pump = [] { clock::PumpMessages(); };
        io.stopRequested = [] { return Shared().Run.EncodeCancel == -1 || clock::Quitting(); };
        const auto saveDialog = [this] {
            clsDialog d;
            return d.SaveDialog1(this, "MP3 (*.mp3)|*.mp3", "Save As", currentFolderWithSlash(), "audio.mp3",
                                 [](const QString& chosen, int) { return recorder::Mp3DialogName(chosen); });
        };
        const recorder::EncodeToMp3Result result = recorder::EncodeToMp3(request, io, saveDialog);
        if (!result.status.isEmpty()) Erbox->SetCaption(result.status);
        if (!result.fileBoxText.isEmpty()) Text6->SetText(result.fileBoxText);
        // Only the very file that was read, unchanged, every byte of it
        // sound in an MP3 that holds it or metadata, is removed; the folder
        // is given its moment to settle as after any deletion.
        if (Check3->Value() == 1) {
            // The WAV is read once more before it goes; the window stays live
            // and "Stop Encoding" keeps the WAV.
            const recorder::SourceDeletion deletion = recorder::DeleteEncodedSource(result.outcome, [&io] {
                io.pump();
                return io.stopRequested();
            });
            if (!deletion.status.isEmpty()) Erbox->SetCaption(deletion.status);
            if (deletion.deleted) WaitTimeOfDay(0.2);
        }
    }
    run.EncodeCancel = -1;
    idle();
}

void Record::AutoEncode() {
    if (Check2->Value() == 1 && Command20->Caption() == "Encode File") {
        DisableRecording();
        Erbox->SetCaption(QString());
        WaitTimeOfDay(2.0);
        Label8->SetCaption("Encoding");
        clock::PumpMessages();
        Command20_Click();
    }
    Label8->SetCaption(QString());
    Status->SetCaption(QString());
    Command20->SetCaption("Encode File");
    EnableRecording();
}

}  // namespace zl
