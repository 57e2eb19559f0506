/*
 * Keeps the score cells row after row, columns_ cells to each row. Callers can resize the column
 * count, or read and write whole rows through spans.
 */
#include "core/score/score_grid.h"

namespace zl {

void Grid::resize(int32_t columns, int16_t fill) {
    // A negative count becomes 0. An unchanged count returns early, so fill is then ignored and
    // NoteScoreWrite is not called.
    columns = std::max(columns, 0);
    if (columns == columns_) return;
    std::vector<int16_t> cells(static_cast<std::size_t>(kRows) * static_cast<std::size_t>(columns), fill);
    // Shrinking from 10 columns to 4 keeps columns 0..3 of each row; growing pads the new columns
    // with fill.
    const int32_t kept = std::min(columns, columns_);
    for (int r = 0; r < kRows; ++r) {
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(r) * columns_;
        std::copy_n(from, kept, cells.begin() + static_cast<std::ptrdiff_t>(r) * columns);
    }
    cells_ = std::move(cells);
    columns_ = columns;
    NoteScoreWrite();
}

void Grid::fillRow(int64_t row, int16_t value) {
    auto cells = this->row(row);
    std::fill(cells.begin(), cells.end(), value);
}

std::span<int16_t> Grid::row(int64_t r) {
    // Called before the range check, so a request that yields an empty span still counts as a
    // write.
    NoteScoreWrite();  // written through the span
    // A row out of range, or a grid with no columns, gives an empty span, and fillRow then writes
    // nothing.
    if (r < 0 || r >= kRows || columns_ == 0) return {};
    return {cells_.data() + index(r, 0), static_cast<std::size_t>(columns_)};
}

std::span<const int16_t> Grid::row(int64_t r) const {
    if (r < 0 || r >= kRows || columns_ == 0) return {};
    return {cells_.data() + index(r, 0), static_cast<std::size_t>(columns_)};
}

}  // namespace zl
