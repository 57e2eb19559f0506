// Fuzz target: the full-layout reader (the main window's OpenPoliFile, used by
// the open command and the recorder) on arbitrary bytes.
#include "score_file_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zl::fuzz::addDefaultFlags(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zl::fuzz::runReader(data, size, zl::scorefile::Layout::Full);
    return 0;
}
