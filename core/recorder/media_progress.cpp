/*
 * Turns a poll's position, length and frame rate into the player's display: the per-cent text, the
 * bar's share and the time as minutes and seconds. The minutes come from VbIntDiv and StoreInt16,
 * and a failure of either ends the poll just as a length of 0 does.
 */
#include "core/recorder/media_progress.h"

#include <cmath>

#include "core/base/vb_math.h"

namespace zl::mci {
namespace {

// The pattern "##": the whole number rounded half away from zero, nothing
// for 0.
QString hashes(double value) {
    const double r = std::round(value);
    // 0.4 per cent rounds to 0 and gives no digits, so the status reads " %".
    return r == 0 ? QString() : QString::number(static_cast<long long>(r));
}

}  // namespace

QString TwoDigits(int64_t value) {
    // -5 gives "-05", and 7 gives "07".
    return value < 0 ? QLatin1Char('-') + QString::number(-value).rightJustified(2, u'0')
                     : QString::number(value).rightJustified(2, u'0');
}

std::optional<PollDisplay> PollDisplayFor(int32_t position, int32_t length, double frameRate) {
    if (length == 0 || frameRate == 0) return std::nullopt;
    PollDisplay d;
    const double share = double(position) / length;
    d.status = hashes(share * 100) + QStringLiteral(" %");
    d.seconds = position / frameRate;
    d.barShare = share;
    int16_t minutes = 0;
    const auto whole = VbIntDiv(VbRound(d.seconds), 60);
    if (!whole || !StoreInt16(minutes, *whole)) return std::nullopt;
    // Position 1110 at 30 frames a second is 37 seconds: 0 minutes and 37 seconds, shown as
    // "00:37".
    double secs = VbRound(d.seconds - minutes * 60.0);
    if (secs == -1) secs = 0;
    d.time = TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(static_cast<int64_t>(secs));
    if (d.seconds < 0) d.status.clear();
    return d;
}

}  // namespace zl::mci
