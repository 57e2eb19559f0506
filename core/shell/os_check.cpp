/*
 * Decides whether the start-up may go on. RunningSystem reports Linux with the kernel's major and
 * minor numbers, and IsSupportedSystem judges that version by its family.
 */
#include "core/shell/os_check.h"

#include <QStringList>
#include <QSysInfo>

namespace zl {

bool IsSupportedSystem(const OsVersion& version) {
    switch (version.family) {
        case OsFamily::Windows9x: return true;
        case OsFamily::WindowsNT: return version.major >= 5;
        case OsFamily::Linux: return true;
        case OsFamily::Win32s:
        case OsFamily::Unknown: return false;
    }
    return false;
}

OsVersion RunningSystem() {
    OsVersion v;
    // Any other kernel stays Unknown, which IsSupportedSystem refuses.
    if (QSysInfo::kernelType() != QLatin1String("linux")) return v;
    v.family = OsFamily::Linux;
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    // Example: "6.5.0" gives major 6 and minor 5; a non-numeric part reads as 0.
    if (!parts.isEmpty()) v.major = parts[0].toInt();
    if (parts.size() > 1) v.minor = parts[1].toInt();
    return v;
}

int16_t IsSupportedWindows() { return IsSupportedSystem(RunningSystem()) ? -1 : 0; }

}  // namespace zl
