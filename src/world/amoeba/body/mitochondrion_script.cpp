/*
 * Builds and animates a mitochondrion: an outer and an inner oval membrane, folds (cristae)
 * growing in from the inner one, and a collider outline. Start lays out all shapes unbent around
 * the origin, in an order where each step uses the vertices of the one before. Each shape has its
 * own distorter, which bends it along a backbone led through the anchors, and all four share the
 * same backbone. Each Update bends the backbone and grows the cristae by age, then passes on only
 * the meshes that changed. The unbent vertex lists stay the source, so growth is written there and
 * never into the bent meshes.
 */
#include "world/amoeba/body/mitochondrion_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/geometry/shape_generator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/mesh_filter.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/organelle_meshes.h"

using Density = ShapeGenerator::ParameterDensity;

namespace {

// The weights of a Bezier curve's four points at the parameters ShapeGenerator::CreateBezierCurve
// samples evenly (with the end point or without), each worked out as
// ShapeGenerator::GetBezierPoint works it out.
void WeighCurve(std::vector<std::array<float, 4>>& weights, int points, bool includeEndPoint) {
    weights.resize(size_t(points));
    for (int i = 0; i < points; ++i) {
        // With five points the parameters are 0, 0.25, 0.5, 0.75, 1 when the end is included and
        // 0, 0.2, 0.4, 0.6, 0.8 when it is not. A single point with the end included takes 0,
        // which avoids dividing by zero.
        const float t =
            includeEndPoint ? (points == 1 ? 0 : float(i) / float(points - 1)) : float(i) / float(points);
        const float s = 1 - t;
        weights[size_t(i)] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
    }
}

// The curve's points from `index` on, each the sum ShapeGenerator::GetBezierPoint takes, so that
// each is the point it gives; returns the next index.
int WriteCurve(std::vector<engine::Vector3>& out, int index, const std::vector<std::array<float, 4>>& weights,
               const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
               const engine::Vector3& p3) {
    for (const std::array<float, 4>& w : weights)
        out[size_t(index++)] = w[0] * p0 + w[1] * p1 + w[2] * p2 + w[3] * p3;
    return index;
}

}  // namespace

// Draws this crista's own growth period as fractions of the life span. The height set here is
// provisional: AssignMaximumHeights replaces it once the position is known.
MitochondrionScript::MitochondrionCrista::MitochondrionCrista(MitochondrionScript& parent)
    : height(0.5f / parent.aspectRatio), mitochondrionParent(&parent) {
    const float lifeSpan = float(parent.fullGrowthLifeSpan);
    const float growth = engine::Random::Range(minGrowthDuration, maxGrowthDuration);
    const float growthFrac = std::min(growth / lifeSpan, 1.0f);
    const float delay = engine::Random::Range(minBeginGrowthDelay, maxBeginGrowthDelay);
    // The start is pulled forward where needed so that growth ends by fraction 1. With a life span
    // of 100, a growth of 30 and a delay of 90, the start is min(0.9, 0.7) = 0.7 and the end is
    // 1.0.
    beginGrowthFraction = std::max(std::min(delay / lifeSpan, 1 - growthFrac), 0.0f);
    endGrowthFraction = growthFrac + beginGrowthFraction;
}

bool MitochondrionScript::MitochondrionCrista::IsFullyGrown() const {
    return mitochondrionParent->GetAgeFrac() >= endGrowthFraction;
}

// The y of the tip at the present age, moving from the anchor on the membrane into the interior.
// With growth from 0.2 to 0.6 and an age fraction of 0.4, a is 0.5, so a top crista anchored at
// 0.2 with height 0.3 has its tip at 0.05.
float MitochondrionScript::MitochondrionCrista::AgedInnerY() const {
    const float f = mitochondrionParent->GetAgeFrac();
    float a;
    // Equal start and end fractions count as fully grown, which keeps the division below from
    // having a zero divisor.
    if (f >= endGrowthFraction || endGrowthFraction == beginGrowthFraction)
        a = 1;
    else if (f <= beginGrowthFraction)
        a = 0;
    else
        a = (f - beginGrowthFraction) / (endGrowthFraction - beginGrowthFraction);
    return fromTop ? yAnchor - a * height : yAnchor + a * height;
}

// Copies the settings, materials and anchor references only. Meshes, distorters, cristae and
// cached anchor transforms belong to one instance, so a copy has to get its own through Awake and
// Start.
MitochondrionScript::MitochondrionScript(const MitochondrionScript& other)
    : AmoebaObject(other),
      innerMaterial(other.innerMaterial),
      membraneMaterial(other.membraneMaterial),
      centralAnchor(other.centralAnchor),
      startAnchor(other.startAnchor),
      endAnchor(other.endAnchor),
      fixToCentralAnchor(other.fixToCentralAnchor),
      aspectRatio(other.aspectRatio),
      intraCristalSpaceWidth(other.intraCristalSpaceWidth),
      peripheralSpaceWidth(other.peripheralSpaceWidth),
      cristaHorzSpacing(other.cristaHorzSpacing),
      cristaVertSpacing(other.cristaVertSpacing),
      fullGrowthLifeSpan(other.fullGrowthLifeSpan),
      endSpacing(other.endSpacing),
      minBackboneAngle(other.minBackboneAngle),
      backboneMembrane(other.backboneMembrane) {}

void MitochondrionScript::Awake() {
    if (engine::GameObject* a = centralAnchor.get()) centralAnchorTransform = &a->transform();
    if (engine::GameObject* a = startAnchor.get()) startAnchorTransform = &a->transform();
    if (engine::GameObject* a = endAnchor.get()) endAnchorTransform = &a->transform();
}

void MitochondrionScript::Start() {
    outerMembrane =
        &organelle::MakeMembraneChild(gameObject(), "OuterMembrane", 0, membraneMaterial, outerMembraneMesh);
    innerMembrane = &organelle::MakeMembraneChild(gameObject(), "InnerMembrane", membraneZSeparation,
                                                  innerMaterial, innerMembraneMesh);
    cristaMembrane = &organelle::MakeMembraneChild(gameObject(), "CristaMembrane", 2 * membraneZSeparation,
                                                   membraneMaterial, cristaMembraneMesh);
    engine::Vector3 p = transform().position();
    p.z -= 0.1f;
    transform().setPosition(p);
    colliderMembraneMesh = organelle::OwnColliderMesh(gameObject());
    polygonCollider = &organelle::OwnPolygonCollider(gameObject());
    if (AmoebaController* controller = amoebaController())
        controller->RegisterOrganelleCollider(*polygonCollider);
    if (engine::GameObject* view = backboneMembrane.get()) {
        engine::MeshFilter* filter = view->GetComponent<engine::MeshFilter>();
        if (!filter) filter = &view->AddComponent<engine::MeshFilter>();
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        backboneMembraneMesh = filter->sharedMesh;
    }
    // The ovals span -0.5 to 0.5 in x, so these edges reach slightly beyond both ends of the drawn
    // membranes.
    for (BackboneMeshDistorter* d : {&outerMembraneDistorter, &innerMembraneDistorter,
                                     &cristaMembraneDistorter, &colliderMembraneDistorter})
        d->SetEdges(-0.52f, 0.52f, 0);
    // The unbent outer membrane is 1 wide and 1 / aspectRatio high, centred on the origin. An
    // aspect ratio of 2 gives y from -0.25 to 0.25. The other outlines are scaled from these
    // corners.
    outerMembraneTopLeft = engine::Vector3(-0.5f, 0.5f / aspectRatio, 0);
    outerMembraneBottomRight = engine::Vector3(0.5f, -0.5f / aspectRatio, 0);
    outerMembraneHorizontalStretch = 0.5f;
    outerMembraneVerticalStretch = 0.25f / aspectRatio;
    // The order from here on matters. The inner membrane must exist before the cristae are placed
    // against it, and the cristae must be placed before their outlines are written. AssignMeshes
    // comes last because it reads the distorters of all four shapes.
    BuildBackbone();
    CreateOuterMembrane();
    CreateInnerMembrane();
    CreateColliderOutline();
    LayoutCristae();
    CreateCristaOutlines();
    AssignMeshes();
}

void MitochondrionScript::CreateOuterMembrane() {
    organelle::MakeOval(undistortedOuterMembraneVertices, outerMembraneMesh.get(),
                        ovalMembraneBezierPointsPerQuadrant, outerMembraneTopLeft, outerMembraneBottomRight,
                        outerMembraneHorizontalStretch, outerMembraneVerticalStretch);
    outerMembraneDistorter.setUndistortedMesh(&undistortedOuterMembraneVertices);
}

void MitochondrionScript::CreateInnerMembrane() {
    const float sx = 1 - 2 * peripheralSpaceWidth;
    // Separate scales for x and y keep the gap to the outer membrane equal on all sides. With a
    // peripheral width of 0.05 and an aspect ratio of 2, sx is 0.9 and sy is 0.8, so the half
    // sizes 0.5 and 0.25 become 0.45 and 0.2.
    const float sy = (1 / aspectRatio - 2 * peripheralSpaceWidth) / (1 / aspectRatio);
    const engine::Vector3 scale(sx, sy, 1);
    organelle::MakeOval(undistortedInnerMembraneVertices, innerMembraneMesh.get(),
                        ovalMembraneBezierPointsPerQuadrant, outerMembraneTopLeft * scale,
                        outerMembraneBottomRight * scale, outerMembraneHorizontalStretch * sx,
                        outerMembraneVerticalStretch * sy);
    innerMembraneDistorter.setUndistortedMesh(&undistortedInnerMembraneVertices);
}

void MitochondrionScript::CreateColliderOutline() {
    // This factor adds 0.05 to the half height whatever the aspect ratio: 0.5 / aspectRatio times
    // k is 0.5 / aspectRatio + 0.05. For an aspect ratio of 2, k is 1.2 and 0.25 becomes 0.3.
    const float k = 1 + 0.1f * aspectRatio;
    const engine::Vector3 scale(meshColliderExpandBy, k, 1);
    organelle::MakeOval(
        undistortedMeshColliderVertices, colliderMembraneMesh.get(), meshColliderBezierPointsPerQuadrant,
        outerMembraneTopLeft * scale, outerMembraneBottomRight * scale,
        outerMembraneHorizontalStretch * meshColliderExpandBy, outerMembraneVerticalStretch * k,
        Density::DenseAtEnd, Density::DenseAtStart, Density::DenseAtEnd, Density::DenseAtStart);
    colliderMembraneDistorter.setUndistortedMesh(&undistortedMeshColliderVertices);
}

// A random shift of at most maxDeviation in an allowed direction, or 0 when neither is allowed.
float MitochondrionScript::RandomShift(float maxDeviation, bool allowLeft, bool allowRight) const {
    const float u = engine::Random::Range(0.0f, 1.0f);
    // The power favours small shifts: a draw of 0.25 gives only 0.125 of the maximum, while 1
    // still gives all of it.
    const float d = maxDeviation * std::pow(u, 1.5f);
    if (allowLeft && allowRight) return engine::Random::Range(0, 2) == 0 ? -d : d;
    if (allowLeft) return -d;
    if (allowRight) return d;
    return 0;
}

// Spreads the cristae over evenly spaced slots that alternate between top and bottom, then shifts
// each at random. Leaves the list sorted by x, which AssignMaximumHeights, AdjustHeights and
// CreateCristaOutlines rely on.
void MitochondrionScript::LayoutCristae() {
    cristae.clear();
    cristaeFullyGrown = false;
    // The usable stretch is symmetric about 0, so its length is minus twice its start. A start of
    // -0.4 gives 0.8.
    const float start = peripheralSpaceWidth - 0.5f + endSpacing;
    const float length = -2 * start;
    const float pitch = intraCristalSpaceWidth + cristaHorzSpacing;
    // Written as negated comparisons so that a NaN setting is turned away as well.
    if (!(pitch > 0) || !(length > 0)) return;
    const int topCount = int(float(int(length / pitch)) * 0.5f);
    const int extra = engine::Random::Range(0, 3);
    const int bottomCount = topCount + extra - 1;
    // Fewer than two cristae leave no spacing to lay them out by: the mitochondrion has none.
    if (topCount < 1 || bottomCount < 0 || topCount + bottomCount < 2 || topCount - 1 + bottomCount <= 0)
        return;
    // This is the distance between neighbours on the same side; slots are half of it apart. With a
    // length of 0.8 and two cristae on each side it is 1.6 / 3 = 0.533, and the four slots
    // starting at -0.4 end exactly at 0.4.
    const float spacing = 2 * length / float(topCount - 1 + bottomCount);
    bool topFirst;
    // The side with more cristae must take the even slots for the alternation to fit: three
    // against two gives slots 0, 2, 4 and 1, 3. Equal counts leave the choice to chance.
    if (topCount != bottomCount)
        topFirst = topCount > bottomCount;
    else
        topFirst = engine::Random::Range(0, 2) == 0;
    // Even if two neighbours on the same side shift towards each other by the full amount, they
    // stay one crista width plus the horizontal spacing apart. Neighbours on opposite sides may
    // come closer or swap order, and AdjustHeights deals with those.
    const float maxDeviation = (spacing - intraCristalSpaceWidth - cristaHorzSpacing) / 2;
    const int total = topCount + bottomCount;
    for (int row = 0; row < 2; ++row) {
        const bool top = row == 0;
        const int count = top ? topCount : bottomCount;
        const int offset = top == topFirst ? 0 : 1;
        for (int j = 0; j < count; ++j) {
            const int slot = offset + 2 * j;
            const float position = start + float(slot) * spacing / 2;
            // The first slot never shifts left and the last never right, so no crista leaves the
            // usable stretch.
            const float x = position + RandomShift(maxDeviation, slot != 0, slot != total - 1);
            MitochondrionCrista crista(*this);
            crista.fromTop = top;
            crista.xPosition = x;
            // Inserted in order of x, since the bottom row is placed after the whole top row and
            // shifts can change the order of the slots.
            auto at = std::find_if(cristae.begin(), cristae.end(),
                                   [x](const MitochondrionCrista& c) { return c.xPosition >= x; });
            cristae.insert(at, crista);
        }
    }
    AssignMaximumHeights();
    AdjustHeights();
}

// Finds where each crista meets the inner membrane and how far it could reach towards the opposite
// wall. The cursor only moves forward along the upper half of the oval, which works because the
// cristae are sorted by x.
void MitochondrionScript::AssignMaximumHeights() {
    const std::vector<engine::Vector3>& inner = undistortedInnerMembraneVertices;
    const int last = std::min(ovalMembraneHalfPoints - 1, int(inner.size()) - 1);
    int cursor = 0;
    for (MitochondrionCrista& crista : cristae) {
        const float x = crista.xPosition;
        while (cursor <= last && x > inner[size_t(cursor)].x) ++cursor;
        float y;
        const std::string where = "x=" + std::to_string(x) + ", top=" + (crista.fromTop ? "True" : "False");
        if (cursor > last) {
            engine::Log::Error("ERROR! Crista occurs after outer membrane in x direction: " + where);
            // A crista outside the membrane is kept with its anchor at 0, and its height comes out
            // as 0 below.
            y = 0;
        } else if (cursor == 0) {
            engine::Log::Error("ERROR! Crista occurs before outer membrane in x direction: " + where);
            y = 0;
        } else {
            const engine::Vector3& a = inner[size_t(cursor - 1)];
            const engine::Vector3& b = inner[size_t(cursor)];
            // Interpolates between the two membrane points around x. Between (-0.3, 0.1) and
            // (-0.2, 0.2), x = -0.25 gives y = 0.15. Points at the same x would divide by zero, so
            // the second one's y is used.
            y = b.x - a.x <= 0 ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
        // The membrane is 2y high at this x, and the crista stops cristaVertSpacing short of the
        // far wall. With y = 0.15 and a spacing of 0.05 the height is 0.25, so a top crista
        // reaches down to -0.1. Where there is no room the height is 0.
        crista.height = std::max(0.0f, 2 * y - cristaVertSpacing);
        crista.yAnchor = crista.fromTop ? y : -y;
    }
}

// Varies the heights at random, then shortens cristae that would run into a close neighbour from
// the opposite side. The random factors come first because the comparison needs the final tips.
void MitochondrionScript::AdjustHeights() {
    for (MitochondrionCrista& crista : cristae)
        crista.height *= engine::Random::Range(minCristaFracHeight, maxCristaFracHeight);
    for (size_t i = 0; i + 1 < cristae.size(); ++i) {
        MitochondrionCrista& left = cristae[i];
        const MitochondrionCrista& right = cristae[i + 1];
        if (left.fromTop == right.fromTop) continue;
        if (right.xPosition - left.xPosition >= intraCristalSpaceWidth + cristaHorzSpacing) continue;
        const float leftTip = left.MaxInnerY(), rightTip = right.MaxInnerY();
        // Only the left crista of a pair gives way. If a top one anchored at 0.2 reaches -0.1 and
        // its right neighbour from below reaches 0.05, a vertical spacing of 0.03 cuts the left
        // height to 0.2 - 0.08 = 0.12, which puts its tip at 0.08.
        if (left.fromTop && leftTip < rightTip)
            left.height = std::max(0.0f, left.yAnchor - (rightTip + cristaVertSpacing));
        else if (!left.fromTop && leftTip > rightTip)
            left.height = std::max(0.0f, (rightTip - cristaVertSpacing) - left.yAnchor);
    }
}

// Joins each crista to the inner membrane, writes its outline and triangulates it. Each crista
// gets a fixed block of vertices, so GrowCristae can later rewrite that block in place without
// touching the triangles.
void MitochondrionScript::CreateCristaOutlines() {
    const int perCrista = NumberOfVerticesPerCrista();
    undistortedCristaMembraneVertices.assign(size_t(perCrista) * cristae.size(), engine::Vector3(0.0f));
    cristaTriangles.assign(size_t(66) * cristae.size(), 0);
    std::vector<engine::Vector3>& inner = undistortedInnerMembraneVertices;
    const int n = int(inner.size());
    int next = 0;
    int triangleIndex = 0;
    if (n > 0) {
        // The top cursor walks forward from the first membrane point and the bottom cursor
        // backward from the last. Both move towards larger x, so each side is scanned once for its
        // sorted cristae.
        int topCursor = 0;
        int bottomCursor = n - 1;
        for (MitochondrionCrista& crista : cristae) {
            const float e = crista.xPosition - intraCristalSpaceWidth / 2;
            const float rightEdge = e + intraCristalSpaceWidth;
            int startIndex, endIndex;
            if (crista.fromTop) {
                while (topCursor < n - 1 && inner[size_t(topCursor)].x < e) ++topCursor;
                // Runs on to the first membrane point at or beyond the crista's right edge. The
                // next crista on this side continues from there.
                endIndex = topCursor;
                while (endIndex < n - 1 && inner[size_t(endIndex)].x < rightEdge) ++endIndex;
                startIndex = std::max(topCursor - 1, 0);
                topCursor = endIndex;
            } else {
                while (bottomCursor > 0 && inner[size_t(bottomCursor)].x < e) --bottomCursor;
                endIndex = bottomCursor;
                while (endIndex > 0 && inner[size_t(endIndex)].x < rightEdge) --endIndex;
                startIndex = (bottomCursor + 1) % n;
                bottomCursor = endIndex;
            }
            const int low = std::min(startIndex, endIndex), high = std::max(startIndex, endIndex);
            if (high - low >= 2) {
                // Membrane points across the crista's mouth are spaced evenly on a straight line
                // between the two outer ones. From (0, 0.2) to (0.3, 0.14) in three steps, the
                // points between become (0.1, 0.18) and (0.2, 0.16). WriteCristaOutline
                // interpolates along the same line, so the base meets the membrane.
                const engine::Vector3 step = (inner[size_t(high)] - inner[size_t(low)]) / float(high - low);
                for (int i = low + 1; i < high; ++i) inner[size_t(i)] = inner[size_t(i - 1)] + step;
            }
            crista.leftMembraneBufferIndex = startIndex;
            crista.rightMembraneBufferIndex = endIndex;
            crista.firstBufferIndex = next;
            next = WriteCristaOutline(crista, next);
            // Records which tip the outline was written for, so GrowCristae can skip this crista
            // until its tip moves.
            crista.writtenTipY = crista.AgedInnerY();
            std::span<const engine::Vector3> verts(undistortedCristaMembraneVertices);
            // The outline runs from the left base over the tip to the right base. That is
            // counterclockwise for a crista hanging from the top and clockwise for one standing on
            // the bottom, hence the two triangulators.
            if (crista.fromTop)
                triangleIndex = ShapeGenerator::TriangulateVerticesCCW(
                    verts, crista.firstBufferIndex, next - 1, cristaTriangles, triangleIndex);
            else
                triangleIndex = ShapeGenerator::TriangulateVerticesCW(
                    verts, crista.firstBufferIndex, next - 1, cristaTriangles, triangleIndex);
        }
    }
    // The loop above moved points of the inner membrane in place, so its distorter has to be told
    // to bend them afresh.
    innerMembraneDistorter.ForceUpdate();
    std::vector<engine::Vector3> normals(undistortedCristaMembraneVertices.size(), engine::Vector3(0, 0, -1));
    std::vector<engine::Vector2> uv(undistortedCristaMembraneVertices.size(), engine::Vector2(0.0f));
    cristaMembraneDistorter.setUndistortedMesh(&undistortedCristaMembraneVertices);
    if (engine::Mesh* mesh = cristaMembraneMesh.get()) {
        mesh->Clear();
        mesh->SetVertices(undistortedCristaMembraneVertices);
        mesh->SetNormals(normals);
        mesh->SetUVs(uv);
        // Only the indices really written are passed on, not the whole array reserved above.
        mesh->SetTriangles(std::span<const int>(cristaTriangles.data(), size_t(triangleIndex)));
        mesh->RecalculateBounds();
    }
}

// Writes one crista's outline at its present age, starting at index, and returns the index after
// it. It puts out 2 + 2 * CristaBaseCurvePoints + 2 * CristaToTipPoints vertices whatever the age.
// Without membrane points or enough room it writes nothing and returns index unchanged.
int MitochondrionScript::WriteCristaOutline(const MitochondrionCrista& crista, int index) {
    const std::vector<engine::Vector3>& inner = undistortedInnerMembraneVertices;
    std::vector<engine::Vector3>& out = undistortedCristaMembraneVertices;
    if (inner.empty() || index + NumberOfVerticesPerCrista() > int(out.size())) return index;
    const float w = intraCristalSpaceWidth, x0 = crista.xPosition;
    const engine::Vector3 l =
        inner[size_t(std::clamp(crista.leftMembraneBufferIndex, 0, int(inner.size()) - 1))];
    const engine::Vector3 r =
        inner[size_t(std::clamp(crista.rightMembraneBufferIndex, 0, int(inner.size()) - 1))];
    const float span = std::fabs(l.x - r.x);
    // The membrane's y at x, on the line between the two points beside the crista. If both have
    // the same x the left one's y is used, which avoids dividing by zero.
    auto membrane = [&](float x) { return span > 0 ? l.y + (r.y - l.y) * (x - l.x) / span : l.y; };
    const engine::Vector3 tip(x0, crista.AgedInnerY(), 0);
    const engine::Vector3 baseL(x0 - w / 2, membrane(x0 - w / 2), 0);
    const engine::Vector3 baseR(x0 + w / 2, membrane(x0 + w / 2), 0);
    // The shoulders sit at half the base's width and a fifth of the way to the tip. With the base
    // at y = 0.2 and the tip at -0.05 they are at y = 0.15.
    const engine::Vector3 shoulderL(x0 - w / 4, baseL.y + 0.2f * (tip.y - baseL.y), 0);
    const engine::Vector3 shoulderR(x0 + w / 4, baseR.y + 0.2f * (tip.y - baseR.y), 0);
    const engine::Vector3 off(0, crista.fromTop ? peripheralSpaceWidth * 0.5f : -peripheralSpaceWidth * 0.5f,
                              0);
    // Limits how far the control points beside the tip reach sideways, so a barely grown crista
    // gets a narrow tip. At a width of 0.04 the wanted reach is 1.3 * 0.01 = 0.013. With a base at
    // 0.2 and a tip at 0.19 the radius is 0.78 * 0.008 = 0.00624, and that is used instead.
    const float radius = 0.78f * std::min(std::fabs(tip.y - shoulderL.y), std::fabs(tip.y - shoulderR.y));
    // The four curves, sampled evenly as ShapeGenerator::CreateBezierCurve samples them.
    if (baseCurveWeights.empty()) {
        WeighCurve(baseCurveWeights, CristaBaseCurvePoints, false);
        WeighCurve(tipCurveWeights, CristaToTipPoints, false);
        WeighCurve(baseEndCurveWeights, CristaBaseCurvePoints, true);
    }
    // The outline starts and ends with a point moved outward by half the peripheral space, which
    // carries the crista past the inner membrane into the gap before the outer one.
    out[size_t(index++)] = baseL + off;
    // The first three curves leave out their end point because the next curve begins with it. Only
    // the last includes it, so no joint is written twice.
    index = WriteCurve(out, index, baseCurveWeights, baseL,
                       engine::Vector3(baseL.x - (baseL.x - shoulderL.x) / 2, baseL.y, 0),
                       engine::Vector3(shoulderL.x, shoulderL.y - (shoulderL.y - baseL.y) / 2, 0), shoulderL);
    index = WriteCurve(
        out, index, tipCurveWeights, shoulderL, engine::Vector3(shoulderL.x, tip.y, 0),
        engine::Vector3(tip.x + std::clamp(1.3f * (shoulderL.x - tip.x), -radius, radius), tip.y, 0), tip);
    index = WriteCurve(
        out, index, tipCurveWeights, tip,
        engine::Vector3(tip.x + std::clamp(1.3f * (shoulderR.x - tip.x), -radius, radius), tip.y, 0),
        engine::Vector3(shoulderR.x, tip.y, 0), shoulderR);
    index = WriteCurve(out, index, baseEndCurveWeights, shoulderR,
                       engine::Vector3(shoulderR.x, shoulderR.y - (shoulderR.y - baseR.y) / 2, 0),
                       engine::Vector3(baseR.x - (baseR.x - shoulderR.x) / 2, baseR.y, 0), baseR);
    out[size_t(index++)] = baseR + off;
    return index;
}

// Bends the outer membrane's backbone through the anchors and copies it to the other three
// distorters, so that all the shapes follow the same curve. Returns false when the backbone is
// kept, and then copies nothing.
bool MitochondrionScript::BuildBackbone() {
    if (!organelle::BendBackboneThroughAnchors(
            transform(), outerMembraneDistorter, startAnchorTransform.get(), centralAnchorTransform.get(),
            endAnchorTransform.get(), minBackboneAngle, fixToCentralAnchor))
        return false;
    innerMembraneDistorter.CopyBackbone(outerMembraneDistorter);
    cristaMembraneDistorter.CopyBackbone(outerMembraneDistorter);
    colliderMembraneDistorter.CopyBackbone(outerMembraneDistorter);
    if (engine::Mesh* view = backboneMembraneMesh.get()) outerMembraneDistorter.AssignBackboneMesh(*view);
    return true;
}

// Rewrites the outlines of cristae whose tip has moved and returns whether there were any. Once
// all are fully grown, later calls return at once.
bool MitochondrionScript::GrowCristae() {
    if (cristaeFullyGrown) return false;
    bool all = true, grown = false;
    // A crista not yet growing or fully grown keeps its outline: only its tip's height moves it.
    for (MitochondrionCrista& crista : cristae) {
        const float tip = crista.AgedInnerY();
        // An exact comparison is enough, because a crista at rest computes the same value each
        // time.
        if (tip != crista.writtenTipY) {
            WriteCristaOutline(crista, crista.firstBufferIndex);
            crista.writtenTipY = tip;
            // The outline was changed in place, so the distorter is told which range of vertices
            // to bend again.
            cristaMembraneDistorter.SourceChanged(size_t(crista.firstBufferIndex),
                                                  size_t(NumberOfVerticesPerCrista()));
            grown = true;
        }
        // Checked after the rewrite: a crista counts as fully grown from the same age fraction at
        // which its tip reaches full height, so its final outline is already written when the flag
        // goes up.
        all = all && crista.IsFullyGrown();
    }
    cristaeFullyGrown = all;
    return grown;
}

void MitochondrionScript::AssignMeshes() {
    // Must come before the bent vertices are handed over, since it decides which drawn membranes
    // keep their bend. The collider's distorter is left out, so the collider follows each new
    // backbone.
    organelle::KeepDrawnBends(transform(),
                              {&outerMembraneDistorter, &innerMembraneDistorter, &cristaMembraneDistorter});
    organelle::SetBentVertices(outerMembraneMesh.get(), outerMembraneDistorter);
    organelle::SetBentVertices(innerMembraneMesh.get(), innerMembraneDistorter);
    organelle::SetBentVertices(cristaMembraneMesh.get(), cristaMembraneDistorter);
    organelle::SetBentVertices(colliderMembraneMesh.get(), colliderMembraneDistorter.distortedMesh());
    organelle::SetColliderPath(polygonCollider.get(), colliderMembraneDistorter.distortedMesh(),
                               colliderPath);
}

void MitochondrionScript::Update() {
    // Until Start has created the meshes there is nothing to update, and the age does not advance
    // either.
    if (!outerMembraneMesh) return;
    age += static_cast<double>(engine::Time::deltaTime());
    const bool bent = BuildBackbone();
    // Both calls are made before either result is tested. Joining them in one short-circuit
    // condition would skip the growth in frames where the backbone bends.
    const bool grown = GrowCristae();
    // A backbone kept leaves the membranes and the collider as they are; growing cristae still
    // change their own mesh. A drawn membrane whose bend would move no vertex by a quarter of a
    // pixel keeps its bend too.
    if (bent)
        AssignMeshes();
    else if (grown)
        organelle::SetBentVertices(cristaMembraneMesh.get(), cristaMembraneDistorter);
}

// Replaces the inner membrane's mesh with one plain rectangle for each crista, showing its width
// and full height without regard to age or bending.
void MitochondrionScript::ShowCristaRectangles() {
    engine::Mesh* mesh = innerMembraneMesh.get();
    if (!mesh) return;
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    const float w = intraCristalSpaceWidth;
    for (const MitochondrionCrista& c : cristae) {
        const float left = c.xPosition - w / 2, right = c.xPosition + w / 2;
        const float bottom = c.fromTop ? c.yAnchor - c.height : c.yAnchor;
        const float top = c.fromTop ? c.yAnchor : c.yAnchor + c.height;
        const int v = int(vertices.size());
        vertices.insert(vertices.end(),
                        {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}});
        // Two triangles share the diagonal from the bottom left to the top right corner. The
        // indices start at v, the number of vertices before this rectangle was added.
        triangles.insert(triangles.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    normals.assign(vertices.size(), engine::Vector3(0, 0, -1));
    uv.assign(vertices.size(), engine::Vector2(0.0f));
    mesh->Clear();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
}
