#pragma once
// Column indexes live in 16-bit fields all over the windows (the view, the
// play position, the selection). A song is at most 32,766 columns long, but
// sums such as the first visible column plus the columns shown pass 32,767
// at the end of a long song. Every such value is narrowed here: it is
// brought to the nearest 16-bit value, never wrapped to a negative column.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace zl {

constexpr int16_t NarrowColumn(int64_t column) {
    return static_cast<int16_t>(std::clamp<int64_t>(column, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

}  // namespace zl
