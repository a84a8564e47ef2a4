/*
 * Supplies the triple's length, text form and component-wise arithmetic, with each operator
 * returning a new value.
 */
#include "base/geometry/float3.h"

#include <cmath>

#include "engine/core/number_format.h"

float Float3::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

std::string Float3::ToString() const {
    std::string text = "(";
    for (float component : {x, y, z}) {
        // At the first component the text holds just the opening bracket, so the separator goes
        // between components and never before x.
        if (text.size() > 1) text += ", ";
        text += engine::FormatFloat(component);
    }
    text += ")";
    return text;
}

Float3 operator-(const Float3& lhs, const Float3& rhs) {
    return {lhs.x - rhs.x, lhs.y - rhs.y, lhs.z - rhs.z};
}
Float3 operator+(const Float3& lhs, const engine::Vector3& rhs) {
    return {lhs.x + rhs.x, lhs.y + rhs.y, lhs.z + rhs.z};
}
Float3 operator*(const Float3& lhs, float factor) {
    return {lhs.x * factor, lhs.y * factor, lhs.z * factor};
}
