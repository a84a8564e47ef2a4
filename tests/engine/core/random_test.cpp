/*
 * Checks that equal seeds give equal draws and that the two Range overloads treat the upper end
 * differently: integers exclude it, floats may reach it.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, SameSeedReplaysTheSameDraws) {
    engine::RandomStream a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Random, IntegerRangeExcludesTheUpperEnd) {
    engine::RandomStream r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(3, 7));
    // With 2000 draws over four values, a missing one means a wrong range, not bad luck.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    engine::RandomStream r(9);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

}  // namespace
