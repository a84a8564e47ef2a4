#include "base/geometry/int_range.h"

#include <algorithm>
#include <climits>

#include "base/geometry/range_position.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"

namespace Range {
namespace {

// b − a as a float, widened first so that ranges near the int limits do not overflow.
float Span(int a, int b) {
    return static_cast<float>(static_cast<long long>(b) - a);
}

}  // namespace

int IntRange::RandomValueInRange(bool upperExclusive) const {
    const bool empty = upperExclusive ? b <= a : b < a;
    if (empty) {
        engine::Log::Warning("IntRange " + ToString() + " has no value to draw from; using " +
                             std::to_string(a));
        return a;
    }
    // The engine's draw leaves out its upper bound, so the inclusive form asks for one above b.
    if (upperExclusive) return engine::Random::Range(a, b);
    // There is no int above INT_MAX, so that window is shifted down by one instead.
    if (b == INT_MAX)
        return a == INT_MIN ? static_cast<int>(engine::Random::Shared().NextUInt())
                            : engine::Random::Range(a - 1, b) + 1;
    return engine::Random::Range(a, b + 1);
}

int IntRange::ValueInRange(float fracPos, bool clamp) const {
    const float f = clamp ? std::clamp(fracPos, 0.0f, 1.0f) : fracPos;
    return engine::RoundHalfToEven(static_cast<float>(a) + f * Span(a, b));
}

int IntRange::Interpolate(int value, const IntRange& valueRange) const {
    const RangePosition p = LocateInRange(value, valueRange);
    switch (p.end) {
        case RangePosition::End::A:
            return a;
        case RangePosition::End::B:
            return b;
        case RangePosition::End::Between:
            break;
    }
    return engine::RoundHalfToEven(static_cast<float>(a) + p.t * Span(a, b));
}

std::string IntRange::ToString() const {
    std::string text = "[";
    text += std::to_string(a);
    text += ",";
    text += std::to_string(b);
    text += "]";
    return text;
}

}  // namespace Range
