#pragma once
// A small score for the column operations: a song of 128 columns (or the
// length a test asks for), with tracks drawn from pictures. In a picture
// each character is one column: '.' an empty cell, an upper-case letter the
// onset of a note, the same letter in lower case a held cell of that note.
// Letter A is grid row 50, B row 51 and so on; each note cell's instrument is
// 10 + its letter's index, so instruments show where cells went too.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/editing/column_cells.h"

namespace zl::testing {

class ColumnFixture {
public:
    explicit ColumnFixture(int32_t songLength = 128) {
        score.SongLength = songLength;
        AllocateScore(score);
    }

    ScoreModel score;
    RunState run;
    MainWindowFields main;
    TrackHideFlags hidden{};

    columns::ColumnEdit edit() { return {score, run, main, hidden}; }

    void oneTrack(int current) {
        run.CopyonlyOneTrack = -1;
        run.CurrentTrack = static_cast<int16_t>(current);
    }
    void select(int from, int to) {
        run.SelectionStart = static_cast<int16_t>(from);
        run.SelectionEnd = static_cast<int16_t>(to);
    }

    static constexpr int kFirstRow = 50;

    // Draws `picture` on `track` from column `from` on.
    void draw(int track, int from, std::string_view picture) {
        for (std::size_t i = 0; i < picture.size(); ++i) {
            const char ch = picture[i];
            const int64_t c = from + static_cast<int64_t>(i);
            if (ch == '.') {
                score.NoteArray.set(track, c, kEmptyNote);
                score.InstrumentArray.set(track, c, 0);
                continue;
            }
            const bool onset = ch >= 'A' && ch <= 'Z';
            const int letter = onset ? ch - 'A' : ch - 'a';
            score.NoteArray.set(track, c, kFirstRow + letter + (onset ? 0 : kHeldOffset));
            score.InstrumentArray.set(track, c, 10 + letter);
        }
    }

    // The picture of `track` in columns from..to; '?' marks a cell that no
    // picture can show (a wrong instrument, a value out of the letters' range).
    std::string picture(int track, int64_t from, int64_t to) const {
        std::string out;
        for (int64_t c = from; c <= to; ++c) {
            const int v = score.NoteArray.get(track, c);
            if (v == kEmptyNote) {
                out += score.InstrumentArray.get(track, c) == 0 ? '.' : '?';
                continue;
            }
            const int letter = CellRow(v) - kFirstRow;
            if (letter < 0 || letter >= 26 || score.InstrumentArray.get(track, c) != 10 + letter) {
                out += '?';
                continue;
            }
            out += static_cast<char>((IsOnset(v) ? 'A' : 'a') + letter);
        }
        return out;
    }

    // The clip's note picture of `row` in clip columns from..to.
    std::string clipPicture(int row, int64_t from, int64_t to) const {
        ColumnFixture view;
        view.score.NoteArray = score.ClipNoteArray;
        view.score.InstrumentArray = score.ClipInstrumentArray;
        return view.picture(row, from, to);
    }
};

}  // namespace zl::testing
