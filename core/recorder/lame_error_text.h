#pragma once
// The texts of the encoder's error codes, as the recorder shows them.
#include <QString>
#include <cstdint>

namespace zl::recorder {

// 0 "No Error" .. 5 "Buffer too small"; any other code gives "".
QString LameErrorText(uint32_t code);

}  // namespace zl::recorder
