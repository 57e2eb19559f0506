/*
 * Finds file extensions and settles Save As names. Both helpers look for the extension's dot only
 * after the last "/", and every public function builds on them.
 */
#include "core/recorder/save_as_name.h"

#include "core/base/text_helpers.h"

namespace zl::mci {
namespace {

// Where the file-name part begins and where its extension's dot stands
// (-1 when it has none).
qsizetype nameStart(const QString& path) { return path.lastIndexOf(u'/') + 1; }

qsizetype extensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot inside a folder, as in "a.b/take", comes before the name's start and counts as no
    // extension.
    return dot >= nameStart(path) ? dot : -1;
}

}  // namespace

QString FileExtension(const QString& path) {
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot).toLower();
}

QString SaveAsFilter(const QString& sourcePath) {
    const QString ext = FileExtension(sourcePath);
    if (ext == ".wav") return QStringLiteral("Wave Audio (*.wav)|*.wav");
    if (ext == ".mid") return QStringLiteral("MIDI (*.mid)|*.mid");
    if (ext == ".mp3") return QStringLiteral("MP3 (*.mp3)|*.mp3");
    if (ext == ".sng") return QStringLiteral("SNG (*.sng)|*.sng");
    return QString();
}

QString SettledSaveName(const QString& chosen, const QString& sourcePath) {
    const QString ext = FileExtension(sourcePath);
    if (ext.isEmpty() || FileExtension(chosen) == ext) return chosen;
    const qsizetype dot = extensionDot(chosen);
    // "take" with a WAV source has no dot, so it becomes "take.wav".
    return dot < 0 ? chosen + ext : chosen.left(dot) + ext;
}

bool HasBaseName(const QString& path) {
    const qsizetype dot = extensionDot(path);
    const qsizetype start = nameStart(path);
    // ".wav" has its dot at the name's start, and "music/" ends at its start; both give false.
    return dot < 0 ? start < path.size() : dot > start;
}

}  // namespace zl::mci
