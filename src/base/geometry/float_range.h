#pragma once
// A two-ended float tuning range (durations, speeds, scales, slopes) with a random draw and
// mappings into and out of it. The ends carry no invariant: a > b is allowed and each operation
// says what it does then.

#include <string>
#include <string_view>

#include "base/geometry/int_range.h"

namespace Range {

class FloatRange {
public:
    float a = 0;
    float b = 0;

    static constexpr std::string_view RecordClassName = "Range.FloatRange";
    static constexpr bool RecordIsValueType = false;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("a", a);
        v.Field("b", b);
    }

    FloatRange() = default;
    FloatRange(float aValue, float bValue) : a(aValue), b(bValue) {}

    float Range() const { return b - a; }
    float MidPoint() const { return (a + b) * 0.5f; }

    // Uniform between a and b, both ends included.
    float RandomValueInRange() const;

    // The lower test comes first, which decides the result when a > b.
    float Clamp(float value) const;
    float ValueInRange(float fracPos, bool clamped) const;
    // Exactly 0 when a equals b.
    float FracInRange(float value, bool clamped) const;

    // Maps an integer position inside valueRange onto this range: the ends of valueRange land on
    // a and b, values outside stick to the nearer end, and a descending valueRange swaps them.
    float Interpolate(int value, const IntRange& valueRange) const;
    static float JoinedInterpolate(int value, const IntRange& valueRange, float fracA,
                                   const FloatRange& rangeA, const FloatRange& rangeB);

    std::string ToString() const;  // "[a,b]"
};

}  // namespace Range
