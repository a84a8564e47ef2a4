/*
 * Supplies the pair's length, text form and component-wise arithmetic, with each operator
 * returning a new value and leaving its operands unchanged.
 */
#include "base/geometry/float2.h"

#include <cmath>

#include "engine/core/number_format.h"

float Float2::magnitude() const {
    // The squared length is formed first, so very large components can overflow to infinity.
    return std::sqrt(sqrMagnitude());
}

std::string Float2::ToString() const {
    std::string text = "(";
    text += engine::FormatFloat(x);
    text += ", ";
    text += engine::FormatFloat(y);
    text += ")";
    return text;
}

Float2 operator-(const Float2& lhs, const Float2& rhs) {
    return {lhs.x - rhs.x, lhs.y - rhs.y};
}
Float2 operator+(const Float2& lhs, const engine::Vector2& rhs) {
    return {lhs.x + rhs.x, lhs.y + rhs.y};
}
Float2 operator*(const Float2& lhs, float factor) {
    return {lhs.x * factor, lhs.y * factor};
}
