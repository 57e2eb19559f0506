#include "core/recorder/mp3_naming.h"

#include "core/base/file_helpers.h"
#include "core/base/message_box.h"
#include "core/base/text_helpers.h"
#include "core/recorder/file_io.h"

namespace zl::recorder {

EncodeSource CheckEncodeSource(const QString& fileBoxText) {
    const QString trimmed = fileBoxText.trimmed();
    if (trimmed.isEmpty()) return {};
    // The blanks a dialog's buffer pads a name with are trimmed; a name that
    // names a file as it stands, blanks and all, is that file and no other
    // ("take.wav " beside "take.wav").
    const QString name = FileExists(fileBoxText) ? fileBoxText : trimmed;
    // A name that does not resolve to a file is emptied, as the file box
    // shows afterwards.
    if (!FileExists(name)) return {QString(), "The Source file is not a Wave file, or does not exist."};
    if (!trimmed.toLower().endsWith(".wav")) return {name, "The Source file is not a Wave file."};
    return {name, ReadEncodableWav(name).why};
}

Mp3Name ChooseMp3Name(const QString& wavPath, const Mp3SaveDialog& saveDialog) {
    const QString derived = ChangeExtension(wavPath, "mp3");
    if (!PathExists(derived)) return {derived, QString()};
    // A name that leads to the WAV itself is refused before any question:
    // no answer could make writing there safe.
    FileIo wav;
    if (wav.OpenFile(wavPath, FileIo::Access::Read) && wav.IsFileAt(derived))
        return {QString(), TargetIsSourceText(derived)};
    wav.CloseFile();
    const int answer = ui::MessageBox(derived + " already exists. Do you want to replace the file?",
                                      ui::kMbYesNo + ui::kMbQuestion, ui::kAppTitle);
    // The old file is replaced only by a complete new one (EncodeWavFile).
    if (answer == ui::kMbResultYes) return {derived, QString()};
    const QString chosen = saveDialog ? saveDialog() : QString();
    if (chosen.isEmpty()) return {QString(), "Encoding Cancelled "};
    const QString name = Mp3DialogName(chosen);
    if (name.isEmpty()) return {QString(), "Error in File name selection. Try another file name."};
    return {name, QString()};
}

QString Mp3DialogName(const QString& answer) {
    QString name = TrimAtNull(answer).value_or(answer);
    if (name.isEmpty()) return name;
    if (!name.toLower().contains(".mp3")) name += ".mp3";
    return name.toLower().endsWith(".mp3") ? name : QString();
}

EncodeToMp3Result EncodeToMp3(EncodeRequest request, EncodeIo& io, const Mp3SaveDialog& saveDialog) {
    const Mp3Name name = ChooseMp3Name(request.wavPath, saveDialog);
    if (name.path.isEmpty()) return {EncodeOutcome{EncodeEnd::Refused, 0, QString()}, name.status, request.wavPath};
    request.mp3Path = name.path;
    const EncodeOutcome outcome = EncodeWavFile(request, io);
    QString status = outcome.status;
    // The library refusing its settings says only that; a file the system
    // refused comes with the system's reason, which is kept.
    if (outcome.end == EncodeEnd::Refused && status.isEmpty()) status = "Encoding Cancelled " + name.path;
    return {outcome, status, outcome.WroteMp3() ? name.path : request.wavPath};
}

}  // namespace zl::recorder
