#pragma once
// A take: what the computer keyboard played while composing, one entry per
// compose tick, and the cell lists made from it for a replay and for the
// score export.
//
// The synthesizer window keeps four hidden, unsorted lists of decimal texts:
//   List1  hold counts of the take (1, 2, 3 ... while the take's first key is
//          held, 0 on every other tick)
//   List3  pitch rows of the take (the row of the last computer key sounded)
//   List4  replay cells: "-1" a rest, a pitch row, or the empty text
//   List5  score cells of track 0: "-1", a row v (an onset) or v + 1000
// Every entry is a whole number or the empty text, so a list is held here as
// numbers with "empty" as a value of its own; comparing two entries as texts
// is comparing these values. Reading a position at or past the end (or
// before the start) gives the empty entry and never fails.
//
// Positions and counts are 32-bit, and arithmetic on entries 64-bit: a take
// of any length, however long the user plays, is counted and converted
// without a counter wrapping.
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace zl::takes {

// One list entry: empty text, or a whole number.
using Cell = std::optional<int64_t>;
inline constexpr int64_t kRest = -1;
inline constexpr int64_t kContinuing = 1000;  // v + 1000: row v still held

// The entry's text as the list box shows it.
QString CellText(const Cell& cell);
// Num() of the entry: the empty entry reads 0.
inline int64_t CellNum(const Cell& cell) { return cell.value_or(0); }
inline bool IsRest(const Cell& cell) { return cell == Cell(kRest); }

class CellList {
public:
    int64_t Count() const { return static_cast<int64_t>(cells_.size()); }
    Cell At(int64_t i) const {
        return i >= 0 && i < Count() ? cells_[static_cast<std::size_t>(i)] : Cell();
    }
    void Append(const Cell& cell) { cells_.push_back(cell); }
    // Writes an entry inside the list; a position outside it is skipped.
    void Set(int64_t i, const Cell& cell);
    // Removes positions from..to (both included), clipped to the list.
    void RemoveRange(int64_t from, int64_t to);
    void Clear() { cells_.clear(); }
    const std::vector<Cell>& Cells() const { return cells_; }
    // The entries as the hidden list box holds them.
    QStringList Texts() const;

    friend bool operator==(const CellList&, const CellList&) = default;

private:
    std::vector<Cell> cells_;
};

// The take and the lists made from it.
struct TakeLists {
    CellList List1;  // hold counts
    CellList List3;  // pitch rows
    CellList List4;  // replay cells
    CellList List5;  // score cells

    // Entries of the take (List1 and List3 always grow together).
    int64_t TakeCount() const { return List3.Count(); }
};

// What the keyboard handlers leave for the compose loop to sample, the
// synthesizer window's key state as far as a take reads it:
//   KeyDownFlag     -1 from any computer key's key-down or typed character,
//                   0 at any key-up
//   CurrentKeyChar  the character of the computer key being played, "-1"
//                   after every key-up
//   Text7           the pitch row of the key last sounded from the computer
//                   keyboard, 91 - k for on-screen key k; it keeps its design
//                   text "Text7" (read as 0) until the first key sounds and
//                   is not cleared on release. The mouse never writes it.
struct ComposeKeyState {
    int16_t KeyDownFlag = 0;
    QString CurrentKeyChar;
    QString Text7 = QStringLiteral("Text7");

    // A key-down or typed character that plays the character `ch`.
    void KeyDown(const QString& ch);
    // A key-down or typed character that sounds nothing (Shift, arrows):
    // only the flag.
    void KeyDownSilent() { KeyDownFlag = -1; }
    // NoteDown3(k) sounded on-screen key k (0..43) from the computer keyboard.
    void NoteSounded(int k);
    // Any key-up.
    void KeyUp();
};

// The pitch row of on-screen key k (transposition not included).
constexpr int PitchRowOfKey(int k) { return 91 - k; }
// The on-screen key of a pitch row.
constexpr int64_t KeyOfPitchRow(int64_t row) { return 91 - row; }
inline constexpr int kOnScreenKeys = 44;

// The tick waits from the playing-speed box Text2 (milliseconds per compose
// tick): a compose tick and a replay tick (1.2 compose ticks), in seconds.
float ComposeTickSeconds(const QString& text2);
float ReplayTickSeconds(const QString& text2);

}  // namespace zl::takes
