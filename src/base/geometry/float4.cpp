/*
 * Converts the quadruple to a quaternion, prints it and does component-wise arithmetic, applying
 * no clamping or normalising, whether the values stand for a colour or a rotation.
 */
#include "base/geometry/float4.h"

#include "engine/core/number_format.h"

Float4::operator engine::Quaternion() const {
    // Set by name: the order of the quaternion constructor's arguments depends on glm's settings.
    engine::Quaternion q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

std::string Float4::ToString() const {
    std::string text = "(";
    for (float component : {x, y, z, w}) {
        if (text.size() > 1) text += ", ";
        text += engine::FormatFloat(component);
    }
    text += ")";
    return text;
}

Float4 operator-(const Float4& lhs, const Float4& rhs) {
    return {lhs.x - rhs.x, lhs.y - rhs.y, lhs.z - rhs.z, lhs.w - rhs.w};
}
Float4 operator+(const Float4& lhs, const engine::Color& color) {
    // Alpha is added like the other channels, and sums may leave 0 to 1: 0.75 + 0.5 stays 1.25.
    return {lhs.x + color.r, lhs.y + color.g, lhs.z + color.b, lhs.w + color.a};
}
Float4 operator*(const Float4& lhs, float factor) {
    return {lhs.x * factor, lhs.y * factor, lhs.z * factor, lhs.w * factor};
}
Float4 operator/(const Float4& lhs, float divisor) {
    // The divisor is not checked; under IEEE arithmetic 0 gives infinities or NaN.
    return {lhs.x / divisor, lhs.y / divisor, lhs.z / divisor, lhs.w / divisor};
}
