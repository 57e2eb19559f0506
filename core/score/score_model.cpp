/*
 * Implements the score model's free functions: chord lookups by index, song-length clamping from
 * numbers and from the "NumNotes" text, sizing and clearing the grids, finding how many columns
 * the notes use, and building the note names. AllocateScore and ResizeScore both clamp SongLength
 * first and then give each grid they touch SongLength + 1 columns. AllocateScore also sizes the
 * five copy-sized clip grids; ResizeScore leaves those alone. ComputeSongLength stores what
 * UsedColumnsOf finds, and UsedColumnsOf asks LastNoteColumn about each track that is not hidden.
 */
#include "core/score/score_model.h"

#include <cmath>

#include "platform/files/settings_store.h"
#include "core/base/vb_math.h"

namespace zl {

std::optional<ChordOffsets> ChordTypeOffsets(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(ChordTypes.size())) return std::nullopt;
    return ChordTypes[static_cast<std::size_t>(index)].offsets;
}

std::optional<ChordOffsets> ChordListOffsets(int64_t index) {
    auto offsets = ChordTypeOffsets(index);
    if (!offsets) return std::nullopt;
    // Example: index 6 {-12, 0, 0} becomes {-12, -1, -1}, and index 0 becomes {-1, -1, -1}.
    for (auto& o : *offsets)
        if (o == 0) o = -1;
    return offsets;
}

QString ChordTypeText(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(ChordTypes.size())) return QString();
    return QString::fromLatin1(ChordTypes[static_cast<std::size_t>(index)].text);
}

int32_t ClampSongLength(int64_t wanted) {
    if (wanted < kMinSongLength) return kMinSongLength;
    if (wanted > kMaxSongLength) return kMaxSongLength;
    return static_cast<int32_t>(wanted);
}

int32_t ClampSongLength(double wanted) {
    // NaN is caught first because every comparison with it is false, so it would otherwise reach
    // the cast.
    if (std::isnan(wanted)) return kDefaultSongLength;
    // Rounding comes before the bounds, so 127.5 rounds half to even to 128 and is kept, and
    // 32766.5 rounds to 32766.
    const double r = VbRound(wanted);
    if (r < kMinSongLength) return kMinSongLength;
    if (r > kMaxSongLength) return kMaxSongLength;
    return static_cast<int32_t>(r);
}

int32_t SongLengthFromSetting(const QString& text) {
    const auto value = CDbl(text);
    // CDbl gives no value for a non-numeric text, so such a setting reads as the default.
    if (!value) return kDefaultSongLength;
    return ClampSongLength(*value);
}

int32_t ReadSongLengthSetting() {
    return SongLengthFromSetting(settings::GetSetting(QStringLiteral("NumNotes"),
                                                      QString::number(kDefaultSongLength)));
}

namespace {

// Every grid that the song-length commands resize.
template <typename F>
void forEachResizedGrid(ScoreModel& m, F f) {
    for (Grid* g : {&m.NoteArray, &m.InstrumentArray, &m.VolumeArray, &m.ModulationArray, &m.PanArray,
                    &m.ReverbArray, &m.ChorusArray, &m.ChordArray, &m.ClipNoteArray, &m.ClipInstrumentArray,
                    &m.ClipChordArray})
        f(*g);
}

// The clip grids that only a copy resizes.
template <typename F>
void forEachCopySizedClipGrid(ScoreModel& m, F f) {
    for (Grid* g : {&m.ClipVolumeArray, &m.ClipModulationArray, &m.ClipPanArray, &m.ClipReverbArray,
                    &m.ClipChorusArray})
        f(*g);
}

}  // namespace

void AllocateScore(ScoreModel& model) {
    // A SongLength set outside the bounds (by a test or a load) is brought into 128..32766 before
    // the column count is taken; the default 1000 gives 1001 columns.
    model.SongLength = ClampSongLength(static_cast<int64_t>(model.SongLength));
    const int32_t columns = model.SongLength + 1;
    forEachResizedGrid(model, [columns](Grid& g) { g.resize(columns); });
    forEachCopySizedClipGrid(model, [columns](Grid& g) { g.resize(columns); });
    model.SharpRowFlags.resize(columns);
}

int32_t ResizeScore(ScoreModel& model, int64_t newSongLength) {
    model.SongLength = ClampSongLength(newSongLength);
    const int32_t columns = model.SongLength + 1;
    forEachResizedGrid(model, [columns](Grid& g) { g.resize(columns); });
    model.SharpRowFlags.resize(columns);
    return model.SongLength;
}

void ClearNoteArrays(ScoreModel& model) {
    for (int t = 0; t < kTrackCount; ++t) {
        model.NoteArray.fillRow(t, kEmptyNote);
        model.InstrumentArray.fillRow(t, 0);
        // Track t's chord marks sit one row lower, so t = 12 clears row 13, and row 0 of
        // ChordArray is never touched here.
        model.ChordArray.fillRow(t + 1, 0);
    }
}

std::optional<int64_t> LastNoteColumn(const ScoreModel& model, int track) {
    const auto row = model.NoteArray.row(track);
    // Only columns inside both the song and the grid count.
    const int64_t last = std::min<int64_t>(model.SongLength, static_cast<int64_t>(row.size()) - 1);
    for (int64_t c = last; c >= 0; --c)
        if (IsNoteCell(row[static_cast<std::size_t>(c)])) return c;
    return std::nullopt;
}

int32_t UsedColumnsOf(const ScoreModel& model, const TrackHiddenFn& isHidden) {
    int32_t used = 0;
    for (int t = 0; t < kTrackCount; ++t) {
        if (isHidden && isHidden(t)) continue;
        // A last note cell in column 41 makes this track need 42 columns.
        if (const auto last = LastNoteColumn(model, t)) used = std::max<int32_t>(used, static_cast<int32_t>(*last + 1));
    }
    return used;
}

int32_t ComputeSongLength(ScoreModel& model, const TrackHiddenFn& isHidden) {
    model.UsedColumns = UsedColumnsOf(model, isHidden);
    return model.UsedColumns;
}

int32_t ComputeSongLength(ScoreModel& model, const TrackHideFlags& hidden) {
    // Only t = 0..12 is ever asked, which matches the size of TrackHideFlags.
    return ComputeSongLength(model, [&hidden](int t) { return hidden[static_cast<std::size_t>(t)]; });
}

std::array<QString, kNoteRows> MakeNoteNames() {
    static const char* const kPitch[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::array<QString, kNoteRows> names;
    for (int octave = 0; octave <= 11; ++octave) {
        for (int pitch = 0; pitch < 12; ++pitch) {
            const int key = 12 * octave + pitch;
            // Octave 10 stops at G because key 127 is the last; octave 5, pitch 0 is key 60,
            // stored at row 67 as "5C".
            if (key < kNoteRows)
                names[static_cast<std::size_t>(RowOfKey(key))] = QString::number(octave) + QLatin1String(kPitch[pitch]);
        }
    }
    return names;
}

void BuildNoteNames(ScoreModel& model) {
    const auto names = MakeNoteNames();
    for (int row = 0; row < kNoteRows; ++row) model.NoteNames.set(row, names[static_cast<std::size_t>(row)]);
}

}  // namespace zl
