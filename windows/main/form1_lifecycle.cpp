// The main window's load, activation and unload, the MIDI output device with
// its fall-backs, and the stop-all-sound and close commands.
#include <QDir>
#include <QRect>

#include <algorithm>

#include "platform/files/data_folder.h"
#include "platform/files/settings_store.h"
#include "platform/ui/twips.h"
#include "windows/main/form1.h"
#include "core/playback/midi_device_open.h"
#include "core/score/command_bar_tables.h"
#include "core/score/shared_state.h"
#include "core/score/midi_helpers.h"
#include "core/base/scope_restore.h"
#include "core/base/stopwatch.h"
#include "core/base/vb_math.h"
#include "core/shell/sample_songs.h"
#include "windows/shell/window_places.h"
#include "windows/shell/startup/opener.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {


mididevice::Output sharedOutput() {
    SharedState& s = Shared();
    return {s.MidiOutHandle, s.Main.MidiResult};
}

}  // namespace

void Form1::ReadStartSettings() {
    SharedState& s = Shared();
    // Both name entries of the instrument lists: a stored value outside them
    // falls back to its default.
    s.Run.CurrentInstrument = instruments::ProgramFromSetting(settings::GetSetting("Intrumentval", "24"));
    s.Run.CurrentDrumSound = instruments::DrumSoundFromSetting(settings::GetSetting("Intrumentval2", "128"));
    StoreFlag(s.Run.CopyonlyOneTrack, settings::GetSetting("CopyonlyOneTrack", "False"));
    s.Score.SongLength = ReadSongLengthSetting();
    HScroll1->SetMax(s.Score.SongLength);

    // Both divide somewhere (measure lines, rows per pixel): a stored value
    // outside the usable range falls back to the default.
    int16_t beats = 4;
    if (!StoreInt16(beats, settings::GetSetting("Beats per measure", "4")) || beats < 4 || beats > 16) beats = 4;
    s.Score.MeasureBeats = beats;
    int16_t lineHeight = 8;
    if (!StoreInt16(lineHeight, settings::GetSetting("Line_Height", "8")) || lineHeight < 1) lineHeight = 8;
    s.Run.LineHeight = lineHeight;
    StoreInt16(s.Run.ShowSharpGuides, settings::GetSetting("Show_Sharp_guides", "1"));
}

void Form1::Form_Load() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    datafolder::MakeProgramFolderCurrent();
    {
        // Busy while the settings are read and the score is sized. The clear
        // below sets and clears it itself, so the rest of the load and the
        // first showing run with Busy clear: the activation's one-time
        // set-up does not run at start-up.
        ScopedValue<int16_t> busy(m.Busy, -1);
        ReadStartSettings();
        AllocateScore(s.Score);
        s.Score.TracksInUse = 1;
        s.Score.ChordTracksInUse = 0;
    }
    ClearAll();

    s.SongsFolder = datafolder::SongsFolder();
    s.OpenFolder = s.SongsFolder;
    s.SaveFolder = s.SongsFolder;

    m.NoteTrackArgument = 0;
    for (int t = 0; t <= 11; ++t) s.Score.TrackVolume.set(t, 127);
    s.Run.ChordIntervals = {3, 7, 12};

    Combo3->Clear();
    for (const ChordType& c : ChordTypes) Combo3->AddItem(QString::fromLatin1(c.text));
    Combo3->SetListIndex(0);
    TrackSel_Click(0);

    m.VisibleColumns = 39;
    m.VisibleRows = s.Run.LineHeight;
    m.HalfVisibleColumns = static_cast<int16_t>((m.VisibleColumns + 1) / 2);
    m.HalfVisibleRows = static_cast<int16_t>((m.VisibleRows + 1) / 2);
    m.EditMode = 0;
    m.InsertPosition = 0;
    m.FirstVisibleColumn = 0;
    m.LastVisibleColumn = static_cast<int16_t>(m.FirstVisibleColumn + m.VisibleColumns);
    m.FirstVisibleRow = 42;
    m.LastVisibleRow = static_cast<int16_t>(m.FirstVisibleRow + m.VisibleRows);
    s.Run.SelectionStart = -1;
    s.Run.SelectionEnd = -1;
    s.Score.Tempo = 100;
    s.Run.CurrentTrack = 0;
    s.Score.TrackUsed.set(0, -1);

    // Loading the Setup toolbar here runs its load, which may already open
    // the output through its device list.
    Form3& setup = form3();
    for (int t = 0; t <= 12; ++t)
        if (const ui::OptionButton* b = setup.TrackSel(t)) m.TrackColor.set(t, ui::ToVbColor(b->BackColor()));
    m.CurrentTrackColor = m.TrackColor.get(0);

    BuildNoteNames(s.Score);
    DrawPitchRuler();
    DrawNoteStrip();
    DrawSelectorGrid();
    Beatbox->SetLeft(MusicBox->Left());
    Beatbox->SetWidth(MusicBox->Width());

    s.Run.ShowPlayPosition = -1;
    m.PlayStopwatch = NewStopWatch();
    LayoutCommandButtons();
    SetBackColor(ui::Rgb(207, 207, 207));

    if (!shell::XPInterfaceEnabled()) {
        m.MenuBarTop = 23;
    } else {
        shell::SetSkinEdgePictures(Winedge, shell::EdgeLook::Modern, QSize(20, 32));
        m.MenuBarTop = 33;
    }

    Device_Click(0);
    Combo1_Click();
    Combo5_Click();
    Text5->SetText(ProgramListName(s.Run.CurrentInstrument));

    s.Score.TrackDrawn.set(0, -1);
    s.Score.TrackDrawn.set(1, -1);
    PumpMessagesIfInput();

    CloseStartupWindow();
    layoutReady_ = true;
    RestorePlacement();
    Beatbox->SetVisible(CBool(settings::GetSetting("Percussion", "True")).value_or(true));
    shell::LayoutSkinEdges(*this, 1);
    ui::SetScreenMousePointer(ui::kPointerDefault);

    Show();
    if (CBool(settings::GetSetting("Form3", "True")).value_or(true)) setup.Show(ui::kModeless, this);
    // The load ends with Busy clear, whatever it found when it started.
    m.Busy = 0;
}

void Form1::RestorePlacement() {
    StoreFlag(Shared().Run.ShowPlayPosition, settings::GetSetting("Playing position", "True"));
    // Too narrow or too low to show the grid, the window opens where it can
    // be used, and that place is stored.
    RestoreSizedPlace(*this, SizedWindow::Main);
}

WindowBox Form1::FirstStartPlace(double screenWidth, double screenHeight) {
    return {kFirstStartLeft, kFirstStartTop, static_cast<float>(screenWidth - 200),
            static_cast<float>(screenHeight - 400)};
}

void Form1::Form_Activate() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    Command32_Click();

    int32_t device = -1;
    mididevice::StoreDeviceId(device, settings::GetSetting("Devices", "-1"));
    m.MidiDeviceId = device;
    mididevice::ReopenOnActivate(sharedOutput(), device);

    if (m.Busy == -1) {
        m.Busy = 0;
        if (Form3* setup = form3IfCreated()) StoreInt16(s.Score.MeasureBeats, VbRound(Val(setup->TxBeats->Caption())));
        Label8_Click(0);
        PumpMessagesIfInput();
        Label8_Click(0);
        PumpMessagesIfInput();
    }
}

void Form1::Device_Click(int16_t /*Index*/) {
    MainWindowFields& m = Shared().Main;
    mididevice::StoreDeviceId(m.MidiDeviceId, settings::GetSetting("Devices", "0"));
    // Selecting the mapper row makes the Setup toolbar store -1 and call back
    // here, which then opens the mapper with the program change.
    mididevice::OpenWithFallbacks(sharedOutput(), m.MidiDeviceId, [] { form3().SelectMapperDevice(); });
}

void Form1::Combo2_Click() { Device_Click(static_cast<int16_t>(Combo2->ListIndex())); }

void Form1::Command32_Click() {
    Shared().Run.ScorePlaying = 0;
    Device_Click(static_cast<int16_t>(Combo2->ListIndex()));
    Combo1_Click();
}

void Form1::Command3_Click() {
    SharedState& s = Shared();
    player::FinishForProgramEnd(PlayerContext());  // its notes off before the output closes
    s.Main.MidiResult = static_cast<int32_t>(winmm::midiOutClose(s.MidiOutHandle));
    Unload(ui::kUnloadFromMenu);
}

void Form1::Form_Unload(int& /*Cancel*/) {
    SharedState& s = Shared();
    player::FinishForProgramEnd(PlayerContext());  // its notes off before the output closes
    CloseMidiOut();
    ClearNoteArrays(s.Score);
    SaveSizedPlace(*this, SizedWindow::Main);
    settings::SaveSetting("Percussion", Beatbox->Visible() ? "True" : "False");
    RemoveSampleFiles();
    for (ui::Form* f : ui::LoadedForms())
        if (f != this) f->Unload(ui::kUnloadAppClosing);
    EndProgram();
}

}  // namespace zl
