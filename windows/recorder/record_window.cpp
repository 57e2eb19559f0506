// The Recording toolbar's life cycle, settings, lists, log, button states,
// hover buttons and frame handlers.
#include <QDir>
#include <QLocale>
#include <QTimer>

#include "core/base/file_helpers.h"
#include "core/base/vb_math.h"
#include "core/recorder/capture_device.h"
#include "core/recorder/left_recordings.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mpeg_video_device.h"
#include "core/recorder/multimedia_commands.h"
#include "core/score/midi_helpers.h"
#include "core/score/shared_state.h"
#include "core/shell/multimedia_services.h"
#include "platform/files/data_folder.h"
#include "platform/files/settings_store.h"
#include "windows/recorder/record.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/recorder/recording_input.h"
#include "windows/shell/info/frmlog.h"
#include "windows/shell/window_places.h"
#include "windows/shell/window_frame.h"

namespace zl {
namespace {

const char* const kFormats[] = {"44.100Hz, 8bit Mono, 43k/sec", "44.100Hz, 8bit Stereo, 86k/sec",
                                "44.100Hz, 16bit Mono, 86k/sec", "44.100Hz, 16bit Stereo, 172k/sec",
                                "48.000Hz, 16bit Stereo, 192k/sec"};
const char* const kQualities[] = {"Low", "Normal", "High", "Voice", "Phone", "Radio", "Tape", "Hifi", "CD", "Studio"};
const char* const kBitrates[] = {"32", "40", "48", "56", "64", "80", "96", "112", "128", "160", "192", "224", "256", "320"};

// Whole per cent; nothing below half a per cent.
QString percentText(double fraction) {
    const long long whole = std::llround(fraction * 100.0);
    return (whole == 0 ? QString() : QString::number(whole)) + " %";
}

// The time in the system's long time format, without a time zone: the log
// is read beside the clock on the screen.
QString logTime(const QTime& t) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(t, format.trimmed());
}

// Selects the row a setting names, when it is a whole number of a row.
void selectStoredRow(ui::ComboBox& list, const QString& key, const QString& defaultRow) {
    int16_t row = -1;
    if (!StoreInt16(row, settings::GetSetting(key, defaultRow))) return;
    if (row >= 0 && row < list.ListCount()) list.SetListIndex(row);
}

void setStoredCheck(ui::CheckBox& box, const QString& key) {
    int16_t value = 0;
    if (StoreInt16(value, settings::GetSetting(key, "1")) && (value == 0 || value == 1)) box.SetValue(value);
}

// Lines of the start-up rule, waiting for the log of the toolbar's load.
QStringList& startLines() {
    static QStringList lines;
    return lines;
}

}  // namespace

void SaveLeftRecordingsAtStart() { startLines() << recorder::SaveLeftRecordings(datafolder::SongsFolder()); }

void InstallMultimediaDevices() {
    mci::Interpreter& mci = mci::TheInterpreter();
    if (!mci.HasType("MPEGVideo")) mci::RegisterMpegVideoDevice(mci);
    // The input is read at every open: a choice made in the "Recording
    // input" window holds from the next recording on.
    if (!mci.HasType("waveaudio"))
        mci::RegisterWaveAudioDevice(mci, [] { return settings::GetSetting("Recording input", QString()).toUtf8(); });
    SetMciStatusSource({&mci::MciLengthFrames, &mci::MciPosition});
}

WindowBox Record::DefaultPlace(double screenWidth, double screenHeight) {
    return FirstStartPlace(ToolWindowKind::Recording, screenWidth, screenHeight);
}

void Record::Form_Load() {
    mci::MciCloseAll();
    const WindowBox place = DefaultPlace(ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
    const QString storedLeft = settings::GetSetting("record left", QString::number(place.left));
    const QString storedTop = settings::GetSetting("record top", QString::number(place.top));
    float left = static_cast<float>(place.left), top = static_cast<float>(place.top);
    StoreSingle(left, storedLeft);
    StoreSingle(top, storedTop);
    RestorePlace(*this, {left, top, Width(), Height()}, {storedLeft, storedTop},
                 {place.left, place.top, Width(), Height()});
    LayoutMediaButtons();
    Shared().ToolWindowFlags.RecordingToolbarOpen = -1;
    PlayerStopped = 0;
    // The format list: row 3 is chosen as the last row before row 4 goes in,
    // and that choice is saved like any other.
    for (int i = 0; i < 4; ++i) cbxFormat->AddItem(kFormats[i]);
    cbxFormat->SetListIndex(3);
    cbxFormat->AddItem(kFormats[4]);
    // The self-check of the playback back end: the file player must be there.
    InstallMultimediaDevices();
    shell::LayoutToolWindowEdges(*this, -1);
    FillLists();
    ReadSettings();
    datafolder::MakeProgramFolderCurrent();
    SharedState& s = Shared();
    if (s.SongsFolder.isEmpty()) s.SongsFolder = datafolder::SongsFolder();
    if (PathExists(s.SongsFolder)) {
        s.OpenFolder = s.SongsFolder;
        s.SaveFolder = s.SongsFolder;
    }
    for (const QString& line : std::exchange(startLines(), {})) {
        Erbox->SetCaption(line);
        AppendLog(LogEntry::Capture);
    }
}

void Record::FillLists() {
    filling_ = true;
    for (const char* q : kQualities) Combo3->AddItem(q);
    for (const char* b : kBitrates) Combo4->AddItem(b);
    filling_ = false;
}

void Record::ReadSettings() {
    setStoredCheck(*Check2, "autoencode");
    setStoredCheck(*Check3, "Delete WAV");
    setStoredCheck(*Check4, "Show note position");
    selectStoredRow(*Combo4, "MP3 bitrate", "11");
    selectStoredRow(*Combo3, "MP3 quality", "9");
}

void Record::SaveSettings() {
    settings::SaveSetting("record left", QString::number(static_cast<float>(Left())));
    settings::SaveSetting("record top", QString::number(static_cast<float>(Top())));
    settings::SaveSetting("autoencode", QString::number(Check2->Value()));
    settings::SaveSetting("Delete WAV", QString::number(Check3->Value()));
    settings::SaveSetting("Show note position", QString::number(Check4->Value()));
    settings::SaveSetting("MP3 quality", QString::number(Combo3->ListIndex()));
    settings::SaveSetting("MP3 bitrate", QString::number(Combo4->ListIndex()));
}

void Record::Form_Unload(int&) {
    // A recording in progress is stopped and saved as Stop Recording would:
    // closing the window never throws a take away. A file source stops its
    // player first and saves on the second call.
    if (Shared().Run.RecordingActive != 0 && mci::TheInterpreter().IsOpen("capture")) {
        CmdStopRecording_Click();
        if (mci::TheInterpreter().IsOpen("capture")) CmdStopRecording_Click();
    }
    captureWaitsForPlay_ = false;
    Shared().ToolWindowFlags.RecordingToolbarOpen = 0;
    // The capture closes with the window: the score player must not call a
    // stop into it at the song's end.
    Shared().Run.RecordingActive = 0;
    Shared().Run.EncodeCancel = -1;
    CloseMidiOut();
    StopMP3();
    CloseMP3();
    mci::MciCloseAll();
    SaveSettings();
    int16_t& show = Shared().Run.ShowPlayPosition;
    show = -1;
    StoreFlag(show, settings::GetSetting("Playing position", "True"));
}

void Record::cbxFormat_Click() {
    if (!filling_) settings::SaveSetting("WAV format", QString::number(cbxFormat->ListIndex()));
}
void Record::Combo3_Click() {
    if (!filling_) settings::SaveSetting("MP3 quality", QString::number(Combo3->ListIndex()));
}
void Record::Combo4_Click() {
    if (!filling_) settings::SaveSetting("MP3 bitrate", QString::number(Combo4->ListIndex()));
}

void Record::CmdLog_Click() { frmLog().Show(ui::kModeless, this); }

void Record::Command1_Click() { frmRecordingInput().Show(ui::kModeless, this); }

void Record::EnableRecording() {
    CmdrecordSNG->SetVisible(true);
    CmdStopRecording->SetVisible(false);
    Command20->SetEnabled(true);
    Picture7->SetEnabled(true);
}

void Record::DisableRecording() {
    CmdrecordSNG->SetVisible(false);
    CmdStopRecording->SetVisible(true);
    CmdStopRecording->SetEnabled(true);
    Command20->SetEnabled(false);
    Picture7->SetEnabled(false);
}

void Record::AppendLog(LogEntry kind) {
    const QString stamp = logTime(Now());
    QString entry;
    switch (kind) {
        case LogEntry::Capture: entry = stamp + "  " + Erbox->Caption() + "\r\n"; break;
        case LogEntry::Timed: entry = stamp + "  " + Erbox->Caption() + "\r\n\r\n"; break;
        case LogEntry::Plain: entry = Erbox->Caption() + "\r\n"; break;
        case LogEntry::Start: entry = stamp + "  Started playing notes\r\n"; break;
    }
    Text2->SetText(Text2->Text() + entry);
}

void Record::ShowPlayProgress(double fraction) {
    L2->SetWidth(fraction * P2->Width());
    if (fraction <= 1) Status->SetCaption(percentText(fraction));
}

void Record::ClearPlayProgress() {
    L2->SetWidth(1);
    Status->SetCaption("");
}

void Record::LayoutMediaButtons() {
    for (int i = 0; i < 5; ++i) {
        ui::CommandButton* b = Cmd2(i);
        ui::Image* face = ImgR(i);
        if (!b || !face) continue;
        face->Move(b->Left() + (b->Width() - face->Width()) * 0.5, b->Top() + (b->Height() - face->Height()) * 0.4);
    }
}

void Record::ResetButtonHighlight() {
    for (int i = 0; i < 5; ++i)
        if (ui::CommandButton* b = Cmd2(i)) b->SetVisible(false);
}

void Record::ImgR_MouseMove(int Index, int, int, float, float) {
    if (ui::CommandButton* b = Cmd2(Index)) b->SetVisible(true);
    for (int n : {Index - 1, Index + 1})
        if (ui::CommandButton* b = Cmd2(n)) b->SetVisible(false);
}

void Record::Cmd2_MouseUp(int Index, int, int, float, float) {
    // The button hides once the release is over: a button hidden while its
    // release is still being handled drops the click the release makes.
    if (ui::CommandButton* b = Cmd2(Index)) QTimer::singleShot(0, b, [b] { b->SetVisible(false); });
}

void Record::imgTitleClose_Click() { Unload(); }
void Record::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void Record::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }
void Record::StartDrag(int, int, float, float) { shell::DragWindow(*this); }

Record& record() { return ui::Touch<Record>(); }

}  // namespace zl
