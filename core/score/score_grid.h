#pragma once
// Bounds-checked storage for the score: the track-by-column grids, the
// one-dimensional flag row and the small per-track tables.
//
// Every index the windows compute can come from a mouse position, a file or a
// setting, so every access checks it: a read outside the storage gives the
// container's empty value and a write outside it is skipped (nothing else
// changes). A write whose value does not fit the cell type is skipped too,
// and a fractional value is rounded half to even first, as a 16-bit store of
// the windows' arithmetic does.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

#include "core/base/vb_math.h"
#include "core/score/score_revision.h"

namespace zl {

namespace detail {
// Converts a value for a cell of type T: integral cells take the value when it
// fits (fractions rounded half to even); other cell types take it as is.
template <typename T, typename V>
std::optional<T> cellValue(const V& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_arithmetic_v<V>) {
        return VbToInteger<T>(value);
    } else {
        return static_cast<T>(value);
    }
}
}  // namespace detail

// A fixed table of N entries (per-track tables: 16 entries, 13 for TrackUsed).
template <typename T, std::size_t N>
class CheckedArray {
public:
    constexpr CheckedArray() = default;
    // The first entries from `init`, the rest value-initialised.
    constexpr CheckedArray(std::initializer_list<T> init) {
        std::copy_n(init.begin(), std::min(init.size(), N), values_.begin());
    }
    CheckedArray(const CheckedArray&) = default;
    // Every write counts as a change of the score (score_revision.h).
    CheckedArray& operator=(const CheckedArray& other) {
        values_ = other.values_;
        NoteScoreWrite();
        return *this;
    }

    static constexpr std::size_t size() { return N; }
    static constexpr bool contains(int64_t i) { return i >= 0 && i < static_cast<int64_t>(N); }

    // The entry, or `outside` for an index out of range.
    T get(int64_t i, T outside = T{}) const { return contains(i) ? values_[static_cast<std::size_t>(i)] : outside; }

    // Writes the entry; false (and nothing written) for an index out of range
    // or a value that does not fit.
    template <typename V>
    bool set(int64_t i, const V& value) {
        if (!contains(i)) return false;
        const auto v = detail::cellValue<T>(value);
        if (!v) return false;
        values_[static_cast<std::size_t>(i)] = *v;
        NoteScoreWrite();
        return true;
    }

    // In-place access for records: nullptr for an index out of range.
    T* find(int64_t i) {
        NoteScoreWrite();
        return contains(i) ? &values_[static_cast<std::size_t>(i)] : nullptr;
    }
    const T* find(int64_t i) const { return contains(i) ? &values_[static_cast<std::size_t>(i)] : nullptr; }

    void fill(const T& value) {
        values_.fill(value);
        NoteScoreWrite();
    }
    auto begin() {
        NoteScoreWrite();
        return values_.begin();
    }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }
    bool operator==(const CheckedArray&) const = default;

private:
    std::array<T, N> values_{};
};

// A 16-row grid of 16-bit cells, row = track (or track + 1 for chord marks),
// column = score column, in one contiguous buffer (row after row).
class Grid {
public:
    static constexpr int kRows = 16;

    // `emptyValue` is what a column added by a resize holds and what a read
    // outside the grid gives (-1 for note grids).
    explicit Grid(int16_t emptyValue = 0) : empty_(emptyValue) {}
    Grid(const Grid&) = default;
    Grid(Grid&&) = default;
    // Every write counts as a change of the score (score_revision.h).
    Grid& operator=(const Grid& other) {
        empty_ = other.empty_;
        columns_ = other.columns_;
        cells_ = other.cells_;
        NoteScoreWrite();
        return *this;
    }
    Grid& operator=(Grid&& other) noexcept {
        empty_ = other.empty_;
        columns_ = other.columns_;
        cells_ = std::move(other.cells_);
        NoteScoreWrite();
        return *this;
    }

    int32_t columns() const { return columns_; }
    int16_t emptyValue() const { return empty_; }
    bool contains(int64_t row, int64_t column) const {
        return row >= 0 && row < kRows && column >= 0 && column < columns_;
    }

    int16_t get(int64_t row, int64_t column) const {
        return contains(row, column) ? cells_[index(row, column)] : empty_;
    }

    // Writes one cell; false (and nothing written) outside the grid or for a
    // value outside -32768..32767.
    template <typename V>
        requires std::is_arithmetic_v<V>
    bool set(int64_t row, int64_t column, V value) {
        if (!contains(row, column)) return false;
        const auto v = VbToInteger<int16_t>(value);
        if (!v) return false;
        cells_[index(row, column)] = *v;
        NoteScoreWrite();
        return true;
    }

    // Changes the number of columns, keeping the cells of the columns that
    // remain; added columns hold `fill`. A negative count gives no columns.
    void resize(int32_t columns, int16_t fill);
    void resize(int32_t columns) { resize(columns, empty_); }
    // Every cell, or every cell of one row (a row out of range is skipped).
    void fill(int16_t value) {
        std::fill(cells_.begin(), cells_.end(), value);
        NoteScoreWrite();
    }
    void fillRow(int64_t row, int16_t value);

    // One row's cells for fast loops; empty for a row out of range.
    std::span<int16_t> row(int64_t r);
    std::span<const int16_t> row(int64_t r) const;

    bool operator==(const Grid&) const = default;

private:
    std::size_t index(int64_t row, int64_t column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }

    int16_t empty_ = 0;
    int32_t columns_ = 0;
    std::vector<int16_t> cells_;
};

// One flag per index 0..n-1 (SharpRowFlags). Reads outside give false,
// writes outside are skipped.
class FlagRow {
public:
    int32_t size() const { return static_cast<int32_t>(flags_.size()); }
    bool contains(int64_t i) const { return i >= 0 && i < size(); }
    bool get(int64_t i) const { return contains(i) && flags_[static_cast<std::size_t>(i)] != 0; }
    bool set(int64_t i, bool value) {
        if (!contains(i)) return false;
        flags_[static_cast<std::size_t>(i)] = value ? 1 : 0;
        return true;
    }
    // Keeps the flags that remain; added ones are false.
    void resize(int32_t n) { flags_.resize(static_cast<std::size_t>(std::max(n, 0)), 0); }
    void fill(bool value) { std::fill(flags_.begin(), flags_.end(), value ? 1 : 0); }
    bool operator==(const FlagRow&) const = default;

private:
    std::vector<uint8_t> flags_;
};

}  // namespace zl
