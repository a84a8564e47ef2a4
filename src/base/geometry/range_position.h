#pragma once
// Where an integer sits inside an IntRange of positions; the shared first half of
// FloatRange::Interpolate and IntRange::Interpolate.

#include "base/geometry/int_range.h"

namespace Range {

struct RangePosition {
    enum class End { A, B, Between };
    End end = End::A;
    float t = 0;  // fraction from valueRange.a towards valueRange.b when end is Between
};

inline RangePosition LocateInRange(int value, const IntRange& valueRange) {
    const int va = valueRange.a;
    const int vb = valueRange.b;
    if (va < vb) {
        if (value < va) return {RangePosition::End::A, 0};
        if (value > vb) return {RangePosition::End::B, 0};
    } else {
        if (value > va) return {RangePosition::End::A, 0};
        if (value < vb) return {RangePosition::End::B, 0};
    }
    if (va == vb) return {RangePosition::End::A, 0};
    // Widened so that ranges near the int limits do not overflow.
    const long long num = static_cast<long long>(value) - va;
    const long long den = static_cast<long long>(vb) - va;
    return {RangePosition::End::Between, static_cast<float>(num) / static_cast<float>(den)};
}

}  // namespace Range
