// Fuzz target: the keyboard scheme reader on arbitrary bytes. Whatever the
// file holds, every letter box gets at most one character.
#include <QBuffer>

#include "core/synth/key_scheme_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    if (!in.open(QIODevice::ReadOnly)) return 0;
    const zl::keyscheme::KeyScheme scheme = zl::keyscheme::ReadScheme(in);
    for (const QString& box : scheme)
        if (box.size() > 1) __builtin_trap();
    return 0;
}
