#pragma once
// What one pass of the media player's poll shows: the share played in per
// cent, the bar's share of its frame, and the time as minutes and seconds.
#include <QString>
#include <cstdint>
#include <optional>

namespace zl::mci {

struct PollDisplay {
    QString status;       // "45 %"; " %" below half a per cent; empty before the start
    double barShare = 0;  // position / length
    double seconds = 0;   // position / frame rate
    QString time;         // "00:18"
};

// Empty when the values cannot be computed (a length or frame rate of 0):
// the poll then ends, as a failing statement in it would.
std::optional<PollDisplay> PollDisplayFor(int32_t position, int32_t length, double frameRate);

// A number in the pattern "00": at least two digits.
QString TwoDigits(int64_t value);

}  // namespace zl::mci
