#pragma once
// A count of the writes to the score's storage (its grids and per-track
// tables, the chord intervals among them) and to the Setup toolbar's track
// boxes. A running play keeps the columns it handed over ahead as the score
// was; it compares them with the score again only once this count moved,
// whichever way the write came: a click, a timer, a queued call, a file load.
#include <atomic>
#include <cstdint>

namespace zl {

namespace detail {
inline std::atomic<uint64_t>& scoreRevisionCounter() {
    static std::atomic<uint64_t> counter{0};
    return counter;
}
}  // namespace detail

inline void NoteScoreWrite() { detail::scoreRevisionCounter().fetch_add(1, std::memory_order_relaxed); }
inline uint64_t ScoreRevision() { return detail::scoreRevisionCounter().load(std::memory_order_relaxed); }

}  // namespace zl
