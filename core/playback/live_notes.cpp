#include "core/playback/live_notes.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "core/playback/note_sound.h"
#include "platform/system/clock.h"
#include "platform/midi/midi_out.h"

namespace zl::live {
namespace {

constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;
constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kBankSelect = 0;
constexpr int kBankSelectFine = 32;
constexpr int kModulation = 1;
constexpr int kPan = 10;
constexpr int kReverb = 91;
constexpr int kChorus = 93;
constexpr int kLastMelodicTrack = kMelodicTrackCount - 1;

int DataByte(int v) { return std::clamp(v, 0, 127); }
bool IsKey(int key) { return key >= 0 && key <= 127; }
bool Ticked(const std::function<bool(int)>& box, int track) { return box && box(track); }

// A strum wait sleeps in naps of at most a millisecond and spins only its
// last 0.3 ms: it ends close to its time without holding a core.
constexpr double kSpinSeconds = 0.0003;
constexpr double kLongestNapSeconds = 0.001;

void sleepMostOf(double seconds) {
    if (seconds <= kSpinSeconds) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds - kSpinSeconds, kLongestNapSeconds)));
}

// A cell of a score grid; empty outside the grid, where a read fails and the
// step that needed it is skipped.
std::optional<int16_t> Cell(const Grid& g, int64_t row, int64_t column) {
    if (!g.contains(row, column)) return std::nullopt;
    return g.get(row, column);
}

// The chord mark of `track` at `column`; 0 where there is none to read.
int16_t ChordMark(const ScoreModel& m, int track, int64_t column) {
    return Cell(m.ChordArray, static_cast<int64_t>(track) + 1, column).value_or(0);
}

// Velocities are scaled in place, rounded half to even; a result that does
// not fit the table leaves it unchanged.
void ScaleVelocity(ScoreModel& m, int track, double factor) {
    if (const int16_t* v = m.TrackVolume.find(track)) m.TrackVolume.set(track, *v * factor);
}

void Send(const LiveNoteIo& io, uint32_t message) {
    if (io.Send) io.Send(message);
}

void SendNoteOn(const LiveNoteIo& io, int channel, int key, int velocity) {
    if (IsKey(key)) Send(io, NoteOnMessage(channel, key, velocity));
}

void SendNoteOff(const LiveNoteIo& io, int channel, int key) {
    if (IsKey(key)) Send(io, NoteOffMessage(channel, key));
}

void SendController(const LiveNoteIo& io, int channel, int controller, int value) {
    Send(io, winmm::PackShortMsg(kControlChange + channel, controller, DataByte(value)));
}

// Modulation, pan, reverb and chorus of the note whose effect values stand in
// `column`, read from the array row of the channel (row 9 for percussion).
void SendEffects(const LiveNoteEnv& env, int channel, int64_t column) {
    const ScoreModel& m = env.model;
    const std::pair<const Grid*, int> effects[] = {
        {&m.ModulationArray, kModulation}, {&m.PanArray, kPan}, {&m.ReverbArray, kReverb}, {&m.ChorusArray, kChorus}};
    for (const auto& [grid, controller] : effects)
        if (const auto v = Cell(*grid, channel, column)) SendController(env.io, channel, controller, *v);
}

ChordOffsets IntervalsInForce(const RunState& run) {
    return {run.ChordIntervals.get(0), run.ChordIntervals.get(1), run.ChordIntervals.get(2)};
}

// The chord tones after a root (notesound::ChordToneKeys), strummed when the
// track's strum box is ticked (it is read again before each wait): a wait
// before the first tone, and after each tone but the third.
void SendChordTones(const LiveNoteEnv& env, int track, const NoteTarget& root, const ChordOffsets& intervals) {
    const LiveNoteIo& io = env.io;
    const ScoreModel& m = env.model;
    const auto strum = [&](int ms) {
        if (Ticked(io.StrumTicked, track) && io.StrumWait) io.StrumWait(ms);
    };
    const auto keys = notesound::ChordToneKeys(root.key, intervals);
    strum(kFirstStrumMs);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) continue;
        SendNoteOn(io, root.channel, *keys[i], m.TrackVolume.get(track));
        if (i + 1 < keys.size()) strum(kNextStrumMs);
    }
}

// The offs of a root's three chord tones, whatever the offsets are.
void SendChordToneOffs(const LiveNoteEnv& env, const NoteTarget& root) {
    for (int i = 0; i < 3; ++i) SendNoteOff(env.io, root.channel, root.key + env.run.ChordIntervals.get(i));
}

bool IsMelodicTrack(int track) { return track >= 0 && track <= kLastMelodicTrack; }

}  // namespace

std::optional<NoteTarget> TargetOf(const ScoreModel& model, int track, int row) {
    if (track < 0 || track >= kTableSize) return std::nullopt;
    const auto [channel, key] =
        notesound::TargetOf(track, row, model.TrackIsPercussion.get(track), model.TrackDrumKey.get(track));
    return NoteTarget{channel, key};
}

uint32_t NoteOnMessage(int channel, int key, int velocity) {
    return winmm::PackShortMsg(kNoteOn + channel, key, DataByte(velocity));
}

uint32_t NoteOffMessage(int channel, int key) { return winmm::PackShortMsg(kNoteOff + channel, key, 0); }

void StartNote(const LiveNoteEnv& env, int16_t row, int16_t track) {
    ScoreModel& m = env.model;
    const int64_t column = env.main.PlayColumn;
    // What the note sounds is the export's rule too (note_sound.h).
    const auto sound = notesound::SoundOf(m, track, row, column, m.TrackIsPercussion.get(track),
                                          m.TrackDrumKey.get(track), IntervalsInForce(env.run));
    if (!sound) return;
    if (sound->percussion != m.TrackIsPercussion.get(track)) m.TrackIsPercussion.set(track, sound->percussion);
    const NoteTarget target{sound->target.channel, sound->target.key};

    // The velocity of the note that starts in column c stands in column c + 1.
    if (const auto v = Cell(m.VolumeArray, track, column + 1)) m.TrackVolume.set(track, *v);
    if (IsMelodicTrack(track) && (Ticked(env.io.ChordTicked, track) || ChordMark(m, track, column) > 0))
        ScaleVelocity(m, track, kChordRootFactor);
    SendEffects(env, target.channel, column + 1);
    SendNoteOn(env.io, target.channel, target.key, m.TrackVolume.get(track));

    const auto& chord = sound->chord;
    if (!chord) return;
    if (env.io.SelectChord) env.io.SelectChord(chord->mark);
    ScaleVelocity(m, track, kChordRootFactor);
    SendChordTones(env, track, target, chord->intervals);
    m.TrackVolume.set(track, 127);
}

void StartNoteBtnDn(const LiveNoteEnv& env, int16_t row) {
    ScoreModel& m = env.model;
    const int track = env.main.NoteTrackArgument;
    const int64_t pressed = static_cast<int64_t>(env.main.FirstVisibleColumn) + env.main.MouseColumn;
    const auto target = TargetOf(m, track, row);
    if (!target) return;

    const int16_t mark = ChordMark(m, track, pressed);
    if (IsMelodicTrack(track) && (Ticked(env.io.ChordTicked, track) || mark > 0))
        ScaleVelocity(m, track, kPreviewChordFactor);
    SendEffects(env, target->channel, pressed + 1);
    SendNoteOn(env.io, target->channel, target->key, m.TrackVolume.get(track));

    if (target->channel == kPercussionChannel || mark == 0) return;
    // The chord type last chosen or last played is the one in force.
    ScaleVelocity(m, track, kPreviewToneFactor);
    SendChordTones(env, track, *target, IntervalsInForce(env.run));
    m.TrackVolume.set(track, 127);
}

void StopNote(const LiveNoteEnv& env, int16_t row) {
    const ScoreModel& m = env.model;
    const int track = env.main.NoteTrackArgument;
    const int64_t column = env.main.PlayColumn;
    const auto target = TargetOf(m, track, row);
    if (!target) return;
    SendNoteOff(env.io, target->channel, target->key);
    if (target->channel == kPercussionChannel) return;
    // The player stops a note in the column after its last cell, so the marks
    // of that column and of the note's last column both count.
    if (Ticked(env.io.ChordTicked, track) || ChordMark(m, track, column) != 0 || ChordMark(m, track, column - 1) != 0) {
        SendChordToneOffs(env, *target);
        if (env.io.PumpIfInput) env.io.PumpIfInput();
    }
}

void StopNoteBtnUp(const LiveNoteEnv& env, int16_t row) {
    const ScoreModel& m = env.model;
    const int track = env.main.NoteTrackArgument;
    const int64_t released = static_cast<int64_t>(env.main.FirstVisibleColumn) + env.main.MouseColumn;
    const auto target = TargetOf(m, track, row);
    if (!target) return;
    SendNoteOff(env.io, target->channel, target->key);
    if (target->channel == kPercussionChannel) return;
    if (Ticked(env.io.ChordTicked, track) || ChordMark(m, track, released - 1) != 0) SendChordToneOffs(env, *target);
}

void StopShownTracks(const LiveNoteEnv& env) {
    const ScoreModel& m = env.model;
    const int64_t column = static_cast<int64_t>(env.main.FirstVisibleColumn) + env.main.PreviewColumn;
    for (int i = 0; i < kTrackCount; ++i) {
        if (m.TrackUsed.get(i) == 0 || Ticked(env.io.TrackHidden, i)) continue;
        const auto cell = Cell(m.NoteArray, i, column);
        if (!cell) continue;
        const int row = CellRow(*cell);
        if (row <= 0) continue;  // empty cells, and row 0 (key 127), are passed over
        env.main.NoteTrackArgument = static_cast<int16_t>(i);
        // The cell's own instrument first, so a percussion track's key is known.
        if (const auto instrument = Cell(m.InstrumentArray, i, column)) ChangeInstrument(env, *instrument, static_cast<int16_t>(i));
        StopNote(env, static_cast<int16_t>(row));
    }
}

void ChangeInstrument(const LiveNoteEnv& env, int16_t instrument, int16_t track) {
    ScoreModel& m = env.model;
    const notesound::InstrumentChange change = notesound::InstrumentChangeOf(instrument);
    if (change.percussion) {
        m.TrackIsPercussion.set(track, true);
        m.TrackDrumKey.set(track, change.drumKey);
        return;
    }
    if (track < 0 || track >= kTableSize) return;
    SendController(env.io, track, kBankSelect, 0);
    SendController(env.io, track, kBankSelectFine, 0);
    if (change.program) Send(env.io, winmm::PackShortMsg(kProgramChange + track, *change.program, 0));
    m.TrackIsPercussion.set(track, false);
}

void StrumWait(int ms) {
    if (ms <= 0) return;
    // Measured on the high-resolution counter: a millisecond tick may be
    // almost over when the wait starts, so counting ticks ends it up to a
    // millisecond early.
    clock::UsePreciseSleeps();
    const int64_t perSecond = clock::CounterFrequency();
    const int64_t length = (int64_t{ms} * perSecond + 999) / 1000;
    const int64_t start = clock::QueryCounter();
    for (;;) {
        const int64_t left = length - (clock::QueryCounter() - start);
        if (left <= 0) return;
        sleepMostOf(static_cast<double>(left) / static_cast<double>(perSecond));
    }
}

}  // namespace zl::live
