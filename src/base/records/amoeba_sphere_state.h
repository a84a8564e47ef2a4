/*
 * A passive record of one sphere: it checks and derives nothing, and VisitFields exposes the
 * members by name and mutable reference. Code that fills it is responsible for consistent values.
 */
#pragma once
// One body sphere as saved: its placement relative to the amoeba's root, its side-growth settings,
// head and tail marks and dates.

#include <cstdint>
#include <string_view>

#include "base/geometry/float3.h"
#include "base/geometry/float4.h"
#include "engine/core/date_time.h"

struct AmoebaSphereState {
    static constexpr std::string_view RecordClassName = "AmoebaFile+AmoebaSphereState";

    int32_t versionCode = 1;
    Float3 position;
    Float4 rotation;  // quaternion x, y, z, w
    Float3 scale;
    float naturalTargetScale = 0;
    float growthDistRadiusFrac = 0;
    float growthScale = 0;
    int32_t maxGrowthDepth = 0;
    // Independent of cannotGrow: the record allows both to be true or both false, and the same
    // holds for isHead and isTail.
    bool grower = false;
    bool cannotGrow = false;
    // Kept apart from creationDate, under its own name, so setting one leaves the other unchanged.
    engine::DateTime appendageCreationDate;
    bool isHead = false;
    bool isTail = false;
    engine::DateTime creationDate;

    // The visitor's Field has to handle vectors, the quaternion, floats, integers, flags and
    // dates.
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("naturalTargetScale", naturalTargetScale);
        v.Field("growthDistRadiusFrac", growthDistRadiusFrac);
        v.Field("growthScale", growthScale);
        v.Field("maxGrowthDepth", maxGrowthDepth);
        v.Field("grower", grower);
        v.Field("cannotGrow", cannotGrow);
        v.Field("appendageCreationDate", appendageCreationDate);
        v.Field("isHead", isHead);
        v.Field("isTail", isTail);
        v.Field("creationDate", creationDate);
    }
};
