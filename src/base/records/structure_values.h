#pragma once
// The saved outline of an amoeba's body: its Bezier points in path order; saved per amoeba as
// structure.dat.

#include <cstdint>
#include <string_view>

#include "base/records/bezier_point.h"
#include "engine/storage/record.h"

struct StructureValues {
    static constexpr std::string_view RecordClassName = "AmoebaStructure+StructureValues";

    int32_t versionCode = 1;
    engine::RecordArray<BezierPoint> bodyBezierPoints;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("bodyBezierPoints", bodyBezierPoints);
    }
};
