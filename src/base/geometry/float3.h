#pragma once
// A plain triple of floats that saved records hold for positions and scales in place of the
// engine's 3D vector.

#include <string>
#include <string_view>

#include "engine/core/transform.h"

struct Float3 {
    float x = 0, y = 0, z = 0;

    static constexpr std::string_view RecordClassName = "Float3";
    static constexpr bool RecordIsValueType = true;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("x", x);
        v.Field("y", y);
        v.Field("z", z);
    }

    Float3() = default;
    Float3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    Float3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT(google-explicit-constructor)
    operator engine::Vector3() const { return {x, y, z}; }        // NOLINT(google-explicit-constructor)

    float magnitude() const;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    std::string ToString() const;
};

Float3 operator-(const Float3& lhs, const Float3& rhs);
// The right-hand side is the engine vector; a second Float3 converts to it.
Float3 operator+(const Float3& lhs, const engine::Vector3& rhs);
Float3 operator*(const Float3& lhs, float factor);
