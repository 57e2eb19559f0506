/*
 * Turns a scheme into file bytes and back, and prepares the names around it: dialog answers, the
 * save name with its extension, the start-up path from the setting, and the setting's value at
 * unload. A save builds the bytes with SchemeFileBytes and hands them to ReplaceFile; a read opens
 * the path with OpenRegularForReading and otherwise yields an all-empty scheme.
 */
#include "core/synth/key_scheme_file.h"

#include <QFile>

#include "core/base/file_helpers.h"
#include "core/base/text_helpers.h"
#include "core/playback/score_file_io.h"
#include "platform/files/regular_file.h"

namespace zl::keyscheme {
namespace {

// Only spaces are trimmed, not tabs: " Q " becomes "Q".
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == u' ') ++from;
    while (to > from && text.at(to - 1) == u' ') --to;
    return text.mid(from, to - from);
}

}  // namespace

QByteArray SchemeFileBytes(const KeyScheme& scheme) {
    QByteArray out;
    for (const QString& box : scheme) {
        const QString text = BoxText(TrimBlanks(box));
        if (!text.isEmpty() && text.at(0).unicode() <= 0xFF) out += text.toLatin1();
        // The line end is written even for an empty box, so every scheme gives exactly 44 lines.
        out += "\r\n";
    }
    return out;
}

KeyScheme ReadSchemeFile(const QString& path) {
    QFile f;
    // A failed open gives 44 empty boxes, just as an empty file does.
    if (!files::OpenRegularForReading(f, path)) return KeyScheme{};
    return ReadScheme(f);
}

std::optional<QString> SaveSchemeFile(const QString& path, const KeyScheme& scheme) {
    return scorefile::ReplaceFile(path, SchemeFileBytes(scheme));
}

QString CleanDialogAnswer(const QString& answer) {
    QString name = TrimBlanks(answer);
    // Trimming comes first, so blanks before a trailing NUL remain: "a.key \0" becomes "a.key ".
    if (name.endsWith(QChar(u'\0'))) name.chop(1);
    return name;
}

QString SchemeSaveName(const QString& answer) {
    const QString name = CleanDialogAnswer(answer);
    // An empty answer stays empty, so no bare ".key" name is produced.
    if (name.isEmpty()) return name;
    return AppendExtensionIfMissing(name, QLatin1String(kSchemeExtension));
}

std::optional<QString> StartupSchemePath(const QString& keyFileSetting) {
    // The test is case-sensitive: a setting ending in ".KEY" opens nothing.
    if (!keyFileSetting.endsWith(QLatin1String(kSchemeExtension), Qt::CaseSensitive)) return std::nullopt;
    if (!FileExists(keyFileSetting)) return std::nullopt;
    return keyFileSetting;
}

QString KeyFileSettingValue(const QString& lastOpenedPath, const QString& programFolder) {
    if (!lastOpenedPath.isEmpty()) return lastOpenedPath;
    return programFolder + u'/' + QLatin1String(kDefaultSchemeName);
}

}  // namespace zl::keyscheme
