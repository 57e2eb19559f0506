/*
 * Maps encoder error codes 0 to 5 onto fixed texts by index; any larger code yields an empty
 * string.
 */
#include "core/recorder/lame_error_text.h"

#include <array>

namespace zl::recorder {

QString LameErrorText(uint32_t code) {
    static constexpr std::array<const char*, 6> kTexts{
        "No Error", "Invalid format", "Invalid format parameters", "No more handles", "Invalid handle",
        "Buffer too small"};
    return code < kTexts.size() ? QString::fromLatin1(kTexts[code]) : QString();
}

}  // namespace zl::recorder
