#include <gtest/gtest.h>

#include <set>

#include "base/geometry/float_range.h"
#include "base/geometry/int_range.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using Range::FloatRange;
using Range::IntRange;

TEST(FloatRange, FractionsAndValues) {
    struct Case {
        FloatRange range;
        float input;
        bool clamped;
        float frac;   // FracInRange(input, clamped)
        float value;  // ValueInRange(input, clamped)
    };
    const Case cases[] = {
        {{2, 2}, 5, false, 0, 2},  // equal ends give a fraction of exactly 0
        {{0, 10}, 15, true, 1, 10},        {{0, 10}, 15, false, 1.5f, 150}, {{0, 10}, 1.5f, true, 0.15f, 10},
        {{0, 10}, 1.5f, false, 0.15f, 15}, {{10, 0}, 5, true, 0, 0},  // a > b: Clamp sends 5 (below a) to a
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.ToString() + " at " + std::to_string(c.input));
        EXPECT_FLOAT_EQ(c.range.FracInRange(c.input, c.clamped), c.frac);
        EXPECT_FLOAT_EQ(c.range.ValueInRange(c.input, c.clamped), c.value);
    }
    EXPECT_FLOAT_EQ(FloatRange(2, 6).Range(), 4);
    EXPECT_FLOAT_EQ(FloatRange(2, 6).MidPoint(), 4);
}

TEST(FloatRange, ClampTestsTheLowerEndFirst) {
    EXPECT_FLOAT_EQ(FloatRange(0, 10).Clamp(-1), 0);
    EXPECT_FLOAT_EQ(FloatRange(0, 10).Clamp(11), 10);
    EXPECT_FLOAT_EQ(FloatRange(0, 10).Clamp(4), 4);
    EXPECT_FLOAT_EQ(FloatRange(10, 0).Clamp(5), 10);
    EXPECT_FLOAT_EQ(FloatRange(10, 0).Clamp(20), 0);
}

TEST(Ranges, InterpolateMapsIntegerPositions) {
    struct Case {
        IntRange positions;
        int value;
        float floatResult;  // FloatRange(10, 20)
        int intResult;      // IntRange(0, 5)
    };
    const Case cases[] = {
        {{0, 10}, 5, 15, 2},                                             // 2.5 rounds to the even 2
        {{0, 10}, -3, 10, 0},                                            // below the positions: the first end
        {{0, 10}, 12, 20, 5},                                            // above: the second end
        {{0, 10}, 3, 13, 2},                                             // 1.5 rounds to the even 2
        {{10, 0}, 5, 15, 2},                                             // descending positions swap the ends
        {{10, 0}, 12, 10, 0}, {{10, 0}, -3, 20, 5}, {{4, 4}, 4, 10, 0},  // a single position maps onto a
        {{4, 4}, 5, 10, 0},   {{4, 4}, 3, 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions.ToString() + " value " + std::to_string(c.value));
        EXPECT_FLOAT_EQ(FloatRange(10, 20).Interpolate(c.value, c.positions), c.floatResult);
        EXPECT_EQ(IntRange(0, 5).Interpolate(c.value, c.positions), c.intResult);
    }
    EXPECT_EQ(IntRange(0, 3).Interpolate(1, IntRange(0, 2)), 2);
    EXPECT_EQ(IntRange(0, 5).Interpolate(1, IntRange(0, 2)), 2);
    // 0.25 × 12 + 0.75 × 16 at the middle of 0..10.
    EXPECT_FLOAT_EQ(
        FloatRange::JoinedInterpolate(5, IntRange(0, 10), 0.25f, FloatRange(10, 14), FloatRange(12, 20)), 15);
}

TEST(IntRange, ValueInRangeRoundsHalvesToEven) {
    struct Case {
        IntRange range;
        float frac;
        bool clamp;
        int expected;
    };
    const Case cases[] = {
        {{5, 10}, 0, true, 5},   {{5, 10}, 1, true, 10},  {{5, 10}, 2, true, 10},    {{5, 10}, 2, false, 15},
        {{0, 5}, 0.5f, true, 2}, {{0, 7}, 0.5f, true, 4}, {{0, -5}, 0.5f, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.ToString() + " at " + std::to_string(c.frac));
        EXPECT_EQ(c.range.ValueInRange(c.frac, c.clamp), c.expected);
    }
}

TEST(Ranges, RandomDrawsStayInTheirEnds) {
    engine::Random::InitState(1234);
    std::set<int> inclusive, exclusive, single;
    for (int i = 0; i < 500; ++i) {
        inclusive.insert(IntRange(3, 5).RandomValueInRange(false));
        exclusive.insert(IntRange(3, 5).RandomValueInRange(true));
        single.insert(IntRange(3, 3).RandomValueInRange(false));
        const float f = FloatRange(-1, 2).RandomValueInRange();
        ASSERT_GE(f, -1);
        ASSERT_LE(f, 2);
    }
    EXPECT_EQ(inclusive, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(exclusive, (std::set<int>{3, 4}));
    EXPECT_EQ(single, (std::set<int>{3}));
}

TEST(IntRange, DrawingFromARangeWithoutValuesIsRefused) {
    engine::LogCapture log;
    EXPECT_EQ(IntRange(3, 3).RandomValueInRange(true), 3);
    EXPECT_EQ(IntRange(7, 2).RandomValueInRange(false), 7);
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.Contains("no value to draw"));
}

TEST(Ranges, TextForm) {
    EXPECT_EQ(FloatRange(1.5f, 2).ToString(), "[1.5,2]");
    EXPECT_EQ(FloatRange(0.1f, -3).ToString(), "[0.1,-3]");
    EXPECT_EQ(IntRange(-4, 12).ToString(), "[-4,12]");
}

}  // namespace
