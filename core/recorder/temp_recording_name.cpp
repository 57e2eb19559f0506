#include "core/recorder/temp_recording_name.h"

#include "core/base/file_helpers.h"

#include <QRandomGenerator>

#include <cmath>

namespace zl::recorder {
namespace {

constexpr int kHighest = 99999;
// Draws before falling back to a scan; with fewer than half the numbers
// taken, 64 draws all failing is below one in 10^19.
constexpr int kDraws = 64;

bool Free(const QString& folder, int n) {
    const QString stem = folder + "/" + QString::number(n);
    return !PathExists(stem + ".wav") && !PathExists(stem + ".mp3");
}

}  // namespace

QString NewTemporaryRecordingPath(const QString& songsFolder, const std::function<double()>& random) {
    const auto draw = random ? random : [] { return QRandomGenerator::global()->generateDouble(); };
    for (int i = 0; i < kDraws; ++i) {
        const double r = draw();
        if (!(r >= 0.0 && r < 1.0)) continue;
        const int n = static_cast<int>(std::floor(r * kHighest + 1));
        if (Free(songsFolder, n)) return songsFolder + "/" + QString::number(n) + ".wav";
    }
    for (int n = 1; n <= kHighest; ++n)
        if (Free(songsFolder, n)) return songsFolder + "/" + QString::number(n) + ".wav";
    return QString();
}

}  // namespace zl::recorder
