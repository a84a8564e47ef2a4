#pragma once
// A two-ended integer tuning range (coin amounts, counts, body sizes) with a random draw and
// mappings into it. The ends carry no invariant: a > b is allowed and each operation says what
// it does then.

#include <string>
#include <string_view>

namespace Range {

class IntRange {
public:
    int a = 0;
    int b = 0;

    static constexpr std::string_view RecordClassName = "Range.IntRange";
    static constexpr bool RecordIsValueType = false;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("a", a);
        v.Field("b", b);
    }

    IntRange() = default;
    IntRange(int aValue, int bValue) : a(aValue), b(bValue) {}

    int Range() const { return b - a; }

    // A uniform integer from a to b, b left out when upperExclusive. A range without any value
    // (b < a, or b == a with upperExclusive) is refused with a warning and gives a.
    int RandomValueInRange(bool upperExclusive = false) const;

    // The integer nearest to a + f × (b − a), halves to even; f is fracPos clamped to 0..1 first
    // when clamp is set.
    int ValueInRange(float fracPos, bool clamp) const;

    // Maps an integer position inside valueRange onto this range, rounded halves to even.
    int Interpolate(int value, const IntRange& valueRange) const;

    std::string ToString() const;  // "[a,b]"
};

}  // namespace Range
