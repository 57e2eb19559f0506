#pragma once
// What the plain benchmark programs (those that print their own report)
// share: reading their command-line options and taking percentiles.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zl::bench {

// The number after option `name`, or `fallback` when it is not given.
inline int ArgValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

inline bool HasArg(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// The p-th percentile (0..100), nearest rank; 0 for no values.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace zl::bench
