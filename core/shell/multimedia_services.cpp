/*
 * Reads and writes the "MCI" settings section. It answers the end-of-playback test through two
 * status queries kept in one function-local source, which SetMciStatusSource replaces whole.
 */
#include "core/shell/multimedia_services.h"

#include "platform/files/settings_store.h"

namespace zl {
namespace {

constexpr const char* kMciSection = "MCI";
// What a 255-character answer buffer can hold besides its terminating NUL.
constexpr int kMaxEntryLength = 254;

MciStatusSource& installedSource() {
    static MciStatusSource source;
    return source;
}

// An unset query answers -1, the same as a device that cannot answer.
int32_t ask(const std::function<int32_t(const QString&)>& query, const QString& alias) {
    return query ? query(alias) : -1;
}

}  // namespace

QString ReadMciIniEntry(const QString& key) {
    return settings::GetSectionSetting(kMciSection, key, QStringLiteral("None")).left(kMaxEntryLength);
}

void WriteMciIniEntry(const QString& key, const QString& value) {
    settings::SaveSectionSetting(kMciSection, key, value);
}

void SetMciStatusSource(MciStatusSource source) { installedSource() = std::move(source); }

int16_t MciPlaybackFinished(const QString& alias, int32_t& length, const MciStatusSource& source) {
    if (length == 0) length = ask(source.lengthFrames, alias);
    const int32_t position = ask(source.position, alias);
    // One failed query is enough to report "not finished".
    if (length == -1 || position == -1) return 0;
    // Example: length 500 with position 500 or more gives -1, and position 499 gives 0.
    return position >= length ? -1 : 0;
}

int16_t MciPlaybackFinished(const QString& alias, int32_t& length) {
    return MciPlaybackFinished(alias, length, installedSource());
}

}  // namespace zl
