#pragma once
// Rounding for the take's list arithmetic. The factors come from the panel's
// boxes, so a product may be far outside any list position (or not a number
// at all); it is brought into a range where every later sum of positions is
// still exact, which leaves every comparison with a real position as it was.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/base/vb_math.h"

namespace zl::takes {

inline constexpr int64_t kPositionLimit = int64_t{1} << 40;

// x rounded half to even, clamped to +/- kPositionLimit; NaN gives 0.
inline int64_t RoundClamped(double x) {
    if (std::isnan(x)) return 0;
    const double limit = static_cast<double>(kPositionLimit);
    return static_cast<int64_t>(VbRound(std::clamp(x, -limit, limit)));
}

// The same with the integer part (the greatest whole number not above x).
inline int64_t FloorClamped(double x) {
    if (std::isnan(x)) return 0;
    const double limit = static_cast<double>(kPositionLimit);
    return static_cast<int64_t>(std::floor(std::clamp(x, -limit, limit)));
}

}  // namespace zl::takes
