// Fuzz target: the settings store's reader on arbitrary bytes as its file.
// Whatever the file holds, reading it and looking keys up never fails, a
// setting saved then reads back from the file written, and every key the
// program asks for is there after the write exactly when it was before.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/files/settings_store.h"

namespace {

using namespace zl::settings;

const char* const kKeys[] = {"Devices", "form1 left", "Inst Name", "keyfile", "General"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const bool placed = setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()).constData(), 1) == 0;
    if (!placed) return 0;
    DiscardStore();
    {
        QFile f(StoreFilePath());
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    DiscardStore();
    bool had[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        had[i] = HasSetting(kKeys[i]);
        (void)GetSetting(kKeys[i]);
        (void)GetSectionSetting("MCI", kKeys[i]);
    }
    const QString saved = QStringLiteral("x=y;\t\"q\" \\ \u00e9\n");
    SaveSetting("Fuzz value", saved);
    ReloadStore();
    if (GetSetting("FUZZ VALUE") != saved) __builtin_trap();
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (HasSetting(kKeys[i]) != had[i]) __builtin_trap();
    return 0;
}
