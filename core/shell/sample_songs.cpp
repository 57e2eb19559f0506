/*
 * Lists the sample songs with their resource paths and sizes, reads their bytes from the
 * compiled-in resources, and copies them into the media folder or deletes them from it. Copying
 * and deleting walk the same list, so a name added there is handled by both.
 */
#include "core/shell/sample_songs.h"

#include <QDir>
#include <QFile>

#include "core/base/file_helpers.h"
#include "platform/files/data_folder.h"

// The songs are compiled into this library; a static library drops the
// resource's own initialiser unless something names it.
static void InitSampleResources() { Q_INIT_RESOURCE(sample_songs); }

namespace zl {
namespace {

void ensureResources() {
    // The static's initializer registers the resources once, on the first call, however often this
    // is called.
    static const bool done = (InitSampleResources(), true);
    (void)done;
}

SampleSong numbered(int id, qint64 bytes) {
    const QString name = QString::number(id) + ".sng";
    // A size of 0 leaves the path empty, so SampleBytes returns nothing for 204.sng and 205.sng
    // and they are never written.
    return {name, bytes > 0 ? ":/samples/" + name : QString(), bytes};
}

SampleSong named(const char* name, qint64 bytes) {
    return {QString::fromLatin1(name), ":/samples/" + QString::fromLatin1(name), bytes};
}

}  // namespace

const std::vector<SampleSong>& SampleSongs() {
    static const std::vector<SampleSong> songs = {
        numbered(101, 372),  numbered(102, 640),       numbered(103, 912),       numbered(104, 1128),
        numbered(105, 3156), numbered(201, 196),       numbered(202, 268),       numbered(203, 332),
        numbered(204, 0),    numbered(205, 0),         named("104a.sng", 1128),  named("104b.sng", 1128),
        named("333.mid", 1308), numbered(301, 412),
    };
    return songs;
}

QByteArray SampleBytes(const SampleSong& song) {
    if (song.resourcePath.isEmpty()) return {};
    ensureResources();
    QFile f(song.resourcePath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString SampleFolder() { return datafolder::ProgramFolder() + "/media"; }

void ExtractSampleFiles() {
    const QString folder = SampleFolder();
    QDir().mkpath(folder);
    for (const SampleSong& song : SampleSongs()) {
        const QByteArray bytes = SampleBytes(song);
        // An empty read skips the song, whether it has no resource or the resource would not open.
        if (bytes.isEmpty()) continue;
        WriteNewFile(folder + '/' + song.fileName, bytes);
    }
}

void RemoveSampleFiles() {
    const QString folder = SampleFolder();
    for (const SampleSong& song : SampleSongs()) {
        const QString path = folder + '/' + song.fileName;
        // Only files that exist are handed to the delete.
        if (FileExists(path)) DeleteFileAndWait(path);
    }
}

}  // namespace zl
