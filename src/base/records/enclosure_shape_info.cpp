/*
 * Keeps wall triangles in one winding, shrinks them, and moves the central points between linked
 * and plain lists around saving. The geometry uses x and y only; z travels with its corner
 * unchanged. PrepareBeforeSerialize has to run before the fields are written and
 * PrepareAfterDeserialize after they are read, since VisitFields sees only the plain lists.
 */
#include "base/records/enclosure_shape_info.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

float Cross(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}

struct Unit {
    float x = 0, y = 0;
};

// The unit vector from p to q, and whether the edge is long enough to have one.
bool UnitEdge(const Float3& p, const Float3& q, Unit& out) {
    float dx = q.x - p.x, dy = q.y - p.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length < 0.001f) return false;
    out = {dx / length, dy / length};
    return true;
}

float SineBetween(Unit u, Unit v) {
    return std::clamp(std::fabs(Cross(u.x, u.y, v.x, v.y)), -1.0f, 1.0f);
}

}  // namespace

EnclosureTriangle::EnclosureTriangle(const Float3& aValue, const Float3& bValue, const Float3& cValue,
                                     const Float2& uvValue)
    : a(aValue), b(bValue), c(cValue), uv(uvValue) {
    // Swapping b and c flips the sign: (0,0), (1,0), (0,1) gives +1 and is stored as (0,0), (0,1),
    // (1,0).
    if (Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y) > 0) std::swap(b, c);
}

EnclosureTriangle EnclosureTriangle::ShrunkenTriangle(float shrinkBy) const {
    EnclosureTriangle copy(a, b, c, uv);
    if (shrinkBy != 0) copy.ShrinkTriangle(shrinkBy);
    return copy;
}

// Each corner slides along its bisector: the two unit vectors leaving it are added and scaled by
// shrinkBy over the sine of its angle, which puts it shrinkBy away from both edges. With corners
// (0,0), (0,3), (4,0) and 0.5 they become (0.5,0.5), (0.5,2), (2.5,0.5).
void EnclosureTriangle::ShrinkTriangle(float shrinkBy) {
    Unit uAB, uBC, uCA;
    if (!UnitEdge(a, b, uAB) || !UnitEdge(b, c, uBC) || !UnitEdge(c, a, uCA)) {
        isEmpty = true;
        return;
    }
    float sinA = SineBetween(uAB, {-uCA.x, -uCA.y});
    float sinB = SineBetween({-uAB.x, -uAB.y}, uBC);
    float sinC = SineBetween(uCA, {-uBC.x, -uBC.y});
    // A sine near 0 means the corners are almost in line, and the divisions below would throw them
    // far off.
    if (std::fabs(sinA) < 0.001f || std::fabs(sinB) < 0.001f || std::fabs(sinC) < 0.001f) {
        isEmpty = true;
        return;
    }
    a.x += (uAB.x - uCA.x) * shrinkBy / sinA;
    a.y += (uAB.y - uCA.y) * shrinkBy / sinA;
    b.x += (uBC.x - uAB.x) * shrinkBy / sinB;
    b.y += (uBC.y - uAB.y) * shrinkBy / sinB;
    c.x += (uCA.x - uBC.x) * shrinkBy / sinC;
    c.y += (uCA.y - uBC.y) * shrinkBy / sinC;
}

void EnclosureShapeInfo::PrepareBeforeSerialize() {
    auto copy = [](const PointList& points) { return std::vector<Float3>(points.begin(), points.end()); };
    topCentralPointsList = copy(topCentralPoints);
    rightCentralPointsList = copy(rightCentralPoints);
    bottomCentralPointsList = copy(bottomCentralPoints);
    leftCentralPointsList = copy(leftCentralPoints);
}

// The plain lists are dropped here, so a second call without a new read would empty the linked
// lists.
void EnclosureShapeInfo::PrepareAfterDeserialize() {
    auto rebuild = [](std::optional<std::vector<Float3>>& list, PointList& points) {
        points.clear();
        if (list) points.assign(list->begin(), list->end());
        list.reset();
    };
    rebuild(topCentralPointsList, topCentralPoints);
    rebuild(rightCentralPointsList, rightCentralPoints);
    rebuild(bottomCentralPointsList, bottomCentralPoints);
    rebuild(leftCentralPointsList, leftCentralPoints);
}
