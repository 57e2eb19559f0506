// Fuzz target: the short-layout reader (the main window's OpenFile, used for
// the tutorial's sample songs) on arbitrary bytes.
#include "score_file_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zl::fuzz::addDefaultFlags(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zl::fuzz::runReader(data, size, zl::scorefile::Layout::Short);
    return 0;
}
