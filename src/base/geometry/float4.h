#pragma once
// A plain quadruple of floats that saved records hold for colours (x, y, z, w = red, green, blue,
// alpha) and rotations (the quaternion's own x, y, z, w).

#include <string>
#include <string_view>

#include "engine/core/transform.h"
#include "engine/render/color.h"

struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;

    static constexpr std::string_view RecordClassName = "Float4";
    static constexpr bool RecordIsValueType = true;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("x", x);
        v.Field("y", y);
        v.Field("z", z);
        v.Field("w", w);
    }

    Float4() = default;
    Float4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    Float4(const engine::Color& color) : x(color.r), y(color.g), z(color.b), w(color.a) {}  // NOLINT
    Float4(const engine::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}                 // NOLINT
    operator engine::Color() const { return {x, y, z, w}; }                                 // NOLINT
    operator engine::Quaternion() const;                                                    // NOLINT

    std::string ToString() const;
};

Float4 operator-(const Float4& lhs, const Float4& rhs);
// Adds a colour channel by channel: (x + r, y + g, z + b, w + a).
Float4 operator+(const Float4& lhs, const engine::Color& color);
Float4 operator*(const Float4& lhs, float factor);
Float4 operator/(const Float4& lhs, float divisor);
