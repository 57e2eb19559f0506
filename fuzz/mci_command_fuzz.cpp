// The multimedia command parser on any text: it must never crash or read
// past the text.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/recorder/mci_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zl::mci::Command command;
    zl::mci::ParseCommand(text, command);
    return 0;
}
