#pragma once
// One point of an amoeba's Bezier outline: the vertex on the outline and its tangent handle (the
// curve leaves towards vertex + handle and arrives from vertex - handle).

#include <cstdint>
#include <string_view>

#include "base/geometry/float3.h"

struct BezierPoint {
    static constexpr std::string_view RecordClassName = "AmoebaStructure+BezierPoint";
    static constexpr bool RecordIsValueType = true;

    Float3 vertex;
    Float3 handle;

    BezierPoint() = default;
    BezierPoint(const engine::Vector3& vertexValue, const engine::Vector3& handleValue)
        : vertex(vertexValue), handle(handleValue) {}

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("vertex", vertex);
        v.Field("handle", handle);
    }
};
