// The main window's song files: opening and saving score files, the Standard
// MIDI File export and the Save As and Open commands. The formats themselves
// live in score_file.cpp and midi_export.cpp; this file reads or writes the
// disk and does the window's part.
#include "platform/files/regular_file.h"
#include "platform/files/settings_store.h"
#include "core/base/message_box.h"
#include "core/playback/midi_export.h"
#include "core/playback/score_file.h"
#include "core/playback/score_file_io.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/shell/file_dialog.h"
#include "core/base/file_helpers.h"
#include "core/base/text_helpers.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

const char* const kSaveFilter = "Midi(*.mid)|*.mid|score(*.sng)|*.sng";
const char* const kSaveTitle = "Save music file";
const char* const kOpenFilter = "Score Files (*.sng) |*.sng|";
const char* const kOpenTitle = "Open Score File";

// A dialog's answer as the commands use it: blanks trimmed at both ends, and
// the one NUL the dialog may leave at the end dropped.
QString cleanAnswer(const QString& answer) {
    qsizetype first = 0, last = answer.size();
    while (first < last && answer[first] == QLatin1Char(' ')) ++first;
    while (last > first && answer[last - 1] == QLatin1Char(' ')) --last;
    QString name = answer.mid(first, last - first);
    if (name.endsWith(QChar(0))) name.chop(1);
    return name;
}

// The file Save As writes for the dialog's answer: the chosen filter alone
// decides the format; the name only gets the matching extension when it
// lacks it. Empty when the answer is.
QString savedFileName(const QString& answer, bool midi) {
    const QString name = cleanAnswer(answer);
    if (name.isEmpty()) return name;
    return AppendExtensionIfMissing(name, midi ? ".mid" : ".sng");
}

scorefile::ReadResult readScoreFile(const QString& path, scorefile::Layout layout) {
    SharedState& s = Shared();
    const scorefile::ReadResult result = scorefile::ReadScoreFile(path, s.Score, layout);
    if (result.currentInstrument) s.Run.CurrentInstrument = *result.currentInstrument;
    return result;
}

TrackHideFlags hiddenTracks() {
    TrackHideFlags hidden{};
    Form3& setup = form3();
    for (int t = 0; t < kTrackCount; ++t) hidden[static_cast<std::size_t>(t)] = setup.TrackHidden(t);
    return hidden;
}

// Both readers finish alike: the Setup toolbar shows the loaded tempo (its
// label's change handler sets Tempo from it) and takes the song's effects,
// the view and the play position go back to column 0, and both grids are
// redrawn.
void finishScoreLoad(Form1& w, const scorefile::ReadResult& result) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (result.percussionBandHeight) w.Beatbox->SetHeight(*result.percussionBandHeight);
    m.Busy = -1;
    form3().TempoLabel->SetCaption(QString::number(s.Score.Tempo));
    m.Busy = 0;
    form3().TakeSongEffects();
    m.FirstVisibleColumn = 0;
    m.LastVisibleColumn = m.VisibleColumns;
    m.InsertPosition = 0;
    // The scroll bar (its value is the view's centre column) follows the
    // view back to column 0, and its handler redraws the measure ruler; the
    // grids are drawn once, below.
    m.SuppressScrollRedraw = -1;
    w.HScroll1->SetValue(m.FirstVisibleColumn + m.HalfVisibleColumns);
    m.SuppressScrollRedraw = 0;
    w.DrawNoteArray();
    w.DrawBeatArray();
}

}  // namespace

void Form1::OpenPoliFile(const QString& path) {
    finishScoreLoad(*this, readScoreFile(path, scorefile::Layout::Full));
}

void Form1::OpenFile(const QString& path) {
    finishScoreLoad(*this, readScoreFile(path, scorefile::Layout::Short));
}

void Form1::SaveScoreFile() {
    SharedState& s = Shared();
    scorefile::SaveFileOrTell(s.Main.ScoreFileName, scorefile::WriteScore(s.Score));
}

void Form1::MidiFile() {
    SharedState& s = Shared();
    const int32_t numBytes =
        midiexport::NumBytesFromSetting(settings::GetSetting("NumBytes", QString::number(midiexport::kDefaultNumBytes)));
    // The file holds what Play would sound now: from the tracks' percussion
    // state and drum keys, and the chord intervals, in force.
    const ChordOffsets intervals{s.Run.ChordIntervals.get(0), s.Run.ChordIntervals.get(1), s.Run.ChordIntervals.get(2)};
    const midiexport::ExportResult result =
        midiexport::ExportMidi(s.Score, hiddenTracks(), notesound::CarryIntoPlay(s.Score, intervals), numBytes);
    if (result.numBytesGrew) settings::SaveSetting("NumBytes", QString::number(result.numBytes));
    scorefile::SaveFileOrTell(s.Main.ScoreFileName, result.bytes);
}

void Form1::mSaveAs_Click() {
    SharedState& s = Shared();
    const QString answer = clsDialog().SaveDialog(this, kSaveFilter, kSaveTitle, s.SaveFolder,
                                                  [](const QString& chosen, int filter) {
                                                      return savedFileName(chosen, filter == 1);
                                                  });
    const QString name = savedFileName(answer, s.SaveAsMidi == 1);
    if (name.isEmpty()) return;
    s.Main.ScoreFileName = name;
    if (s.SaveAsMidi != 1)
        SaveScoreFile();
    else
        MidiFile();
}

void Form1::Command33_Click() {
    SharedState& s = Shared();
    const QString answer = clsDialog().OpenDialog(this, kOpenFilter, kOpenTitle, s.OpenFolder);
    if (answer.isEmpty()) return;
    // The name keeps its case: file names on this system are case-sensitive.
    s.Main.ScoreFileName = cleanAnswer(answer);
    // Only a file that can be read replaces the score: one that exists but
    // cannot be opened (no permission) leaves the score as it was.
    if (FileExists(s.Main.ScoreFileName)) {
        OpenPoliFile(s.Main.ScoreFileName);
    } else if (files::KindOf(s.Main.ScoreFileName) == files::FileKind::Other) {
        // A FIFO or a device: nothing to read (its opening would wait for a
        // writer), and the user is told why nothing happened.
        ui::MessageBox(files::NotARegularFileText(s.Main.ScoreFileName), ui::kMbOkOnly | ui::kMbExclamation,
                       QLatin1String(ui::kAppTitle));
    }
}

void Form1::Command34_Click() { mSaveAs_Click(); }

}  // namespace zl
