/*
 * Draws values from the range and maps fractions and integer positions onto it, with LocateInRange
 * deciding where an integer falls. Nothing here reorders a and b.
 */
#include "base/geometry/float_range.h"

#include <algorithm>

#include "base/geometry/range_position.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"

namespace Range {

float FloatRange::RandomValueInRange() const {
    return engine::Random::Range(a, b);
}

float FloatRange::Clamp(float value) const {
    // When a > b the result is one of the ends: for a = 5, b = 2, the value 3 gives 5 and 7 gives
    // 2.
    if (value < a) return a;
    if (value > b) return b;
    return value;
}

float FloatRange::ValueInRange(float fracPos, bool clamped) const {
    const float f = clamped ? std::clamp(fracPos, 0.0f, 1.0f) : fracPos;
    return a + f * (b - a);
}

float FloatRange::FracInRange(float value, bool clamped) const {
    if (clamped) value = Clamp(value);
    // An empty range would otherwise divide by zero.
    if (a == b) return 0;
    return (value - a) / (b - a);
}

float FloatRange::Interpolate(int value, const IntRange& valueRange) const {
    const RangePosition p = LocateInRange(value, valueRange);
    // The end cases return a or b itself, so no rounding creeps in there.
    switch (p.end) {
        case RangePosition::End::A:
            return a;
        case RangePosition::End::B:
            return b;
        case RangePosition::End::Between:
            break;
    }
    return a + p.t * (b - a);
}

float FloatRange::JoinedInterpolate(int value, const IntRange& valueRange, float fracA,
                                    const FloatRange& rangeA, const FloatRange& rangeB) {
    // fracA is rangeA's weight and is not clamped: 0.25 with results 8 and 4 gives 5.
    return fracA * rangeA.Interpolate(value, valueRange) +
           (1 - fracA) * rangeB.Interpolate(value, valueRange);
}

std::string FloatRange::ToString() const {
    std::string text = "[";
    text += engine::FormatFloat(a);
    text += ",";
    text += engine::FormatFloat(b);
    text += "]";
    return text;
}

}  // namespace Range
