// A flag set for a scope is back to what it was on every way out of it.
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>
#include <type_traits>

#include "core/base/scope_restore.h"

namespace zl {
namespace {

static_assert(!std::is_copy_constructible_v<ScopedValue<int>> && !std::is_copy_assignable_v<ScopedValue<int>>,
              "a copied guard would restore twice");

// Sets `busy` while it runs and leaves in one of three ways; reports what it
// saw inside.
int16_t runBusy(int16_t& busy, int way) {
    ScopedValue<int16_t> guard(busy, -1);
    const int16_t inside = busy;
    if (way == 1) return inside;  // the early return a pair of writes misses
    if (way == 2) throw std::runtime_error("failed step");
    return inside;
}

TEST(ScopedValue, RestoresTheOldValueOnEveryWayOut) {
    for (int way : {0, 1, 2}) {
        for (int16_t before : {int16_t{0}, int16_t{-1}, int16_t{7}}) {
            int16_t busy = before;
            int16_t inside = 0;
            try {
                inside = runBusy(busy, way);
            } catch (const std::runtime_error&) {
                inside = -1;
            }
            EXPECT_EQ(inside, -1) << way;
            EXPECT_EQ(busy, before) << "way " << way << ", before " << before;
        }
    }
}

TEST(ScopedValue, NestedGuardsUnwindInTurnAndKeepAWholeValue) {
    QString mode = QStringLiteral("idle");
    {
        ScopedValue<QString> outer(mode, QStringLiteral("clearing"));
        {
            ScopedValue<QString> inner(mode, QStringLiteral("selecting a track"));
            EXPECT_EQ(mode, QStringLiteral("selecting a track"));
        }
        EXPECT_EQ(mode, QStringLiteral("clearing"));
    }
    EXPECT_EQ(mode, QStringLiteral("idle"));
}

}  // namespace
}  // namespace zl
