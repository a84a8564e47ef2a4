#pragma once
// The saved wall shape of one enclosure: every wall triangle (top, bottom, left, right) and the
// central points each wall collider is laid along; saved as enclosureshape.dat in the enclosure's
// folder. The central points are worked on as linked lists; the plain lists exist only while the
// record is written or read.

#include <cstdint>
#include <list>
#include <optional>
#include <string_view>
#include <vector>

#include "base/geometry/float2.h"
#include "base/geometry/float3.h"
#include "engine/core/guid.h"

// One wall triangle. Its corners always wind the same way: (b - a) x (c - a) is never positive.
struct EnclosureTriangle {
    static constexpr std::string_view RecordClassName = "EnclosureMaker+EnclosureTriangle";

    Float3 a;
    Float3 b;
    Float3 c;
    Float2 uv;
    bool isEmpty = false;

    EnclosureTriangle() = default;
    EnclosureTriangle(const Float3& aValue, const Float3& bValue, const Float3& cValue,
                      const Float2& uvValue);

    // A copy, shrunk by `shrinkBy` when that is not zero.
    EnclosureTriangle ShrunkenTriangle(float shrinkBy) const;
    // Moves each edge inward by `shrinkBy`; a degenerate triangle is marked empty instead.
    void ShrinkTriangle(float shrinkBy);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("a", a);
        v.Field("b", b);
        v.Field("c", c);
        v.Field("uv", uv);
        v.Field("isEmpty", isEmpty);
    }
};

enum class EnclosureColorScheme { Purple = 0 };
constexpr std::string_view RecordEnumName(EnclosureColorScheme) {
    return "EnclosureMaker+ColorScheme";
}

struct EnclosureShapeInfo {
    static constexpr std::string_view RecordClassName = "EnclosureMaker+EnclosureShapeInfo";
    using PointList = std::list<Float3>;

    int32_t versionCode = 1;
    engine::Guid enclosureGUID;
    std::vector<EnclosureTriangle> triangles;
    float innerWidth = 0;
    float innerHeight = 0;
    float outerWidth = 0;
    float outerHeight = 0;
    float expandedBottomHeight = 0;
    float gutterWidth = 0;
    EnclosureColorScheme colorScheme = EnclosureColorScheme::Purple;
    std::optional<std::vector<Float3>> topCentralPointsList;
    std::optional<std::vector<Float3>> rightCentralPointsList;
    std::optional<std::vector<Float3>> bottomCentralPointsList;
    std::optional<std::vector<Float3>> leftCentralPointsList;

    // Not saved: the working form of the four lists above.
    PointList topCentralPoints;
    PointList rightCentralPoints;
    PointList bottomCentralPoints;
    PointList leftCentralPoints;

    // Copies each linked list into its plain list, in order.
    void PrepareBeforeSerialize();
    // Rebuilds each linked list from its plain list (none gives an empty list), then drops the
    // plain lists.
    void PrepareAfterDeserialize();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("enclosureGUID", enclosureGUID);
        v.Field("triangles", triangles);
        v.Field("innerWidth", innerWidth);
        v.Field("innerHeight", innerHeight);
        v.Field("outerWidth", outerWidth);
        v.Field("outerHeight", outerHeight);
        v.Field("expandedBottomHeight", expandedBottomHeight);
        v.Field("gutterWidth", gutterWidth);
        v.Field("colorScheme", colorScheme);
        v.Field("topCentralPointsList", topCentralPointsList);
        v.Field("rightCentralPointsList", rightCentralPointsList);
        v.Field("bottomCentralPointsList", bottomCentralPointsList);
        v.Field("leftCentralPointsList", leftCentralPointsList);
    }
};
