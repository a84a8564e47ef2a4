#pragma once
// A plain pair of floats that saved records hold in place of the engine's 2D vector, so a record's
// layout does not depend on the maths library.

#include <string>
#include <string_view>

#include "engine/core/transform.h"

struct Float2 {
    float x = 0, y = 0;

    static constexpr std::string_view RecordClassName = "Float2";
    static constexpr bool RecordIsValueType = true;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("x", x);
        v.Field("y", y);
    }

    Float2() = default;
    Float2(float xValue, float yValue) : x(xValue), y(yValue) {}
    Float2(const engine::Vector2& v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor)
    operator engine::Vector2() const { return {x, y}; }   // NOLINT(google-explicit-constructor)

    float magnitude() const;
    float sqrMagnitude() const { return x * x + y * y; }
    std::string ToString() const;
};

Float2 operator-(const Float2& lhs, const Float2& rhs);
// The right-hand side is the engine vector; a second Float2 converts to it.
Float2 operator+(const Float2& lhs, const engine::Vector2& rhs);
Float2 operator*(const Float2& lhs, float factor);
