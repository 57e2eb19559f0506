#pragma once
// The name of a new recording in the songs folder: "<n>.wav" with n drawn
// from 1..99999, drawn again until neither "<n>.wav" nor "<n>.mp3" exists,
// so no recording the user kept (as a WAV or already encoded) is ever
// overwritten or deleted.
#include <QString>
#include <functional>

namespace zl::recorder {

// `random` yields numbers in [0, 1) (the default: the process's generator,
// seeded from the clock). Empty when every number is taken.
QString NewTemporaryRecordingPath(const QString& songsFolder, const std::function<double()>& random = {});

}  // namespace zl::recorder
