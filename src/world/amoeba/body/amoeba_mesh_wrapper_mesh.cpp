// The outline mesh: one sampled Bezier segment per pair of neighbouring circles with its wedge to
// the two centres, the fill of the polygon of centres (plain, or textured in rows from the head),
// the disc of a one-circle body and the outer normals of the outline points.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/geometry/geometry_2d.h"
#include "base/geometry/triangulator_3d.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker_records.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

// The smallest positive float, so a squared distance counts as different unless it is zero or this
// one value. Positions are in effect compared for equality, not for closeness.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
constexpr float kPi = 3.14159265358979323846f;

engine::Vector2 V2(const engine::Vector3& v) {
    return {v.x, v.y};
}
// Vectors of length 0.00001 or less come back as zero instead of being divided by almost nothing.
// Callers then get no direction at all rather than a NaN.
engine::Vector2 Normalized(const engine::Vector2& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : engine::Vector2(0.0f);
}
float SqLength(const engine::Vector2& v) {
    return glm::dot(v, v);
}
// Degrees from a to b in the range -180 to 180, counterclockwise positive: (1, 0) to (0, 1) gives
// 90. It needs no unit vectors, since atan2 only uses the ratio of cross and dot product.
float SignedAngle(const engine::Vector2& a, const engine::Vector2& b) {
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
}
// Adds a single turn, so it only suits the range SignedAngle returns: -90 becomes 270.
float Wrapped(float angle) {
    return angle < 0 ? angle + 360 : angle;
}
// An exactly zero normal is the mark for an outline vertex whose normal is still to be computed.
// Centre and fill vertices get (0, 0, -1) at once and so are never taken for outline points.
bool Unshaded(const engine::Vector3& n) {
    return n.x == 0 && n.y == 0 && n.z == 0;
}

}  // namespace

// Keeps the vertex, normal and UV arrays parallel, so the returned index is valid in each of them.
// UVs grow only when useTexture is set; code that indexes them must check the same flag.
int AmoebaMeshWrapper::AddPoint(engine::Vector2 p, engine::Vector2 uv, engine::Vector3 normal) {
    vertices().emplace_back(p.x, p.y, 0.0f);
    normals().push_back(normal);
    if (useTexture) uvs().push_back(uv);
    return int(vertices().size()) - 1;
}

// The sine is negated, so a growing angle moves towards smaller v: 90 degrees at frac 1 lands at
// textureCenter + (0, -textureRadius).
engine::Vector2 AmoebaMeshWrapper::AngleToUV(float angle, float frac) const {
    const float a = glm::radians(angle);
    return textureCenter + engine::Vector2(std::cos(a), -std::sin(a)) * (textureRadius * frac);
}

// Blends along the shorter way round by lifting the smaller angle a full turn when the two are
// more than 180 apart. From 350 to 10, the second becomes 370 and the halfway point is 360, not
// 180. angleFrac is the share of angle1, so 1 yields angle1 and 0 yields angle2.
engine::Vector2 AmoebaMeshWrapper::AngleToUV(float angle1, float angle2, float angleFrac, float frac) const {
    if (angle2 - angle1 > 180)
        angle1 += 360;
    else if (angle1 - angle2 > 180)
        angle2 += 360;
    return AngleToUV((1 - angleFrac) * angle2 + angleFrac * angle1, frac);
}

// A point inside a circle is moved straight out to its rim. circle2 is handled last and works on
// the point already moved by circle1, so where the circles overlap its push has the final say. A
// point exactly on a centre has no direction and stays there.
void AmoebaMeshWrapper::ExcludePointFromCircles(engine::Vector2& point, const CircleInfo& circle1,
                                                const CircleInfo& circle2) {
    for (const CircleInfo* circle : {&circle1, &circle2}) {
        const engine::Vector2 offset = point - circle->center;
        if (SqLength(offset) < circle->radius * circle->radius)
            point = circle->center + Normalized(offset) * circle->radius;
    }
}

// Turns the step from prev to next a quarter turn counterclockwise: prev (0, 0) and next (2, 0)
// give (0, 1). This faces outwards only while the outline is walked clockwise, so the order of the
// circles matters. Coinciding neighbours leave just the z part.
engine::Vector3 AmoebaMeshWrapper::GetOuterNormal(engine::Vector3 prev, engine::Vector3 next) {
    const engine::Vector2 d = V2(next - prev);
    const engine::Vector2 n = Normalized(engine::Vector2(-d.y, d.x));
    return {n.x, n.y, outerNormalZ};
}

// Interpolates the point count linearly over the squared distance, then truncates. With counts 4
// to 20 over squared distances 1 to 9, a squared distance of 5 gives 4 + 4 / 8 * 16 = 12.
int AmoebaMeshWrapper::BezierPointCount(float sqDistance) const {
    // A segment needs two points for t = k / (N − 1); overridden counts below that are raised.
    const int lo = std::max(minBezierPoints, 2);
    const int hi = std::max(maxBezierPoints, lo);
    const float raw = float(minBezierPoints) + (sqDistance - minBezierSqDistance) /
                                                   (maxBezierSqDistance - minBezierSqDistance) *
                                                   float(maxBezierPoints - minBezierPoints);
    // Equal distance limits divide by zero, and the resulting infinity or NaN falls back to the
    // lower count. The clamp to a million comes before the cast because converting a float outside
    // the int range is undefined.
    const int n = std::isfinite(raw) ? int(std::trunc(std::clamp(raw, -1e6f, 1e6f))) : lo;
    return std::clamp(n, lo, hi);
}

// A reference whose marker no longer exists yields null and is skipped. Both mesh builders call
// this first, so markers of the previous shape do not pile up.
void AmoebaMeshWrapper::DestroyMarkers() {
    for (auto& ref : markers)
        if (engine::SpriteRenderer* marker = ref.get()) engine::Destroy(marker->gameObject());
    markers.clear();
}

// Places two markers per circle, one at each tangent point, using the sprite of debugMarker.
// Without a debugMarker nothing is created.
void AmoebaMeshWrapper::MakeMarkers() {
    engine::SpriteRenderer* source = debugMarker.get();
    if (!source) return;
    for (size_t k = 0; k < circleInfo.size(); ++k) {
        for (int which = 0; which < 2; ++which) {
            const engine::Vector2 at =
                which == 0 ? circleInfo[k].tangentPointFromPrev : circleInfo[k].tangentPointToNext;
            engine::GameObject& go =
                engine::GameObject::Create((which == 0 ? "MarkerA." : "MarkerB.") + std::to_string(k));
            auto& marker = go.AddComponent<engine::SpriteRenderer>();
            marker.sprite = source->sprite;
            marker.color = engine::Color::white();
            go.transform().setPosition(engine::Vector3(at.x, at.y, 0));
            markers.emplace_back(&marker);
        }
    }
}

// Caches the Bezier weights and rim UVs per segment, because they depend on the sample count and a
// few inputs but not on where the circles are. count must be at least 2, as t divides by count -
// 1. A later call may grow segmentSamples, so use the returned reference before asking for another
// segment.
const AmoebaMeshWrapper::SegmentSamples& AmoebaMeshWrapper::SamplesOfSegment(size_t segment, int count,
                                                                             const CircleInfo* texturedFrom,
                                                                             const CircleInfo* texturedTo) {
    if (segmentSamples.size() <= segment) segmentSamples.resize(segment + 1);
    SegmentSamples& samples = segmentSamples[segment];
    if (samples.count != count) {
        samples.count = count;
        // The UVs are sampled at the same t values as the weights, so a new count makes them stale
        // even when the angles have not changed.
        samples.uvMade = false;
        samples.weights.resize(size_t(count));
        for (int k = 0; k < count; ++k) {
            const float t = float(k) / float(count - 1);
            const float u = 1 - t;
            // Cubic Bernstein weights for p0 to p3, which add up to 1. At t = 0.5 they are 0.125,
            // 0.375, 0.375 and 0.125.
            samples.weights[size_t(k)] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
        }
    }
    if (texturedFrom && texturedTo) {
        const std::array<float, 4> inputs{texturedFrom->angle, texturedTo->angle, textureCenter.x,
                                          textureCenter.y};
        // Compared bit by bit, so even the slightest change of an angle or of the texture centre
        // rebuilds the UVs.
        if (!samples.uvMade || std::memcmp(inputs.data(), samples.uvInputs.data(), sizeof inputs) != 0) {
            samples.uv.resize(size_t(count));
            for (int k = 0; k < count; ++k) {
                const float t = float(k) / float(count - 1);
                const float u = 1 - t;
                // u is the share of the first angle, so sample 0 sits at the angle of texturedFrom
                // and the last at that of texturedTo, in step with the curve from p0 to p3.
                samples.uv[size_t(k)] = AngleToUV(inputs[0], inputs[1], u, 1);
            }
            samples.uvInputs = inputs;
            samples.uvMade = true;
        }
    }
    return samples;
}

void AmoebaMeshWrapper::CreateMesh() {
    DestroyMarkers();
    // The fill has to come before the segments: the textured version rewrites the innerUV of the
    // circles, and the wedges below read those values for their centre vertices. A sub wrapper
    // draws only the wedges.
    if (!isSubWrapper) {
        if (useTexture)
            FillCenterWithTexture();
        else
            FillCenterWithoutTexture();
    }
    std::vector<engine::Vector3>& verts = vertices();
    const bool hasCollider = mainBodyCollider.get() != nullptr;
    int counter = 0;
    const size_t n = circleInfo.size();
    for (size_t i = 0; i < n; ++i) {
        const CircleInfo& cur = circleInfo[i];
        const CircleInfo& next = circleInfo[(i + 1) % n];
        // Start of this segment's vertices. It bounds both the search for repeated points and the
        // polygon handed to the triangulator.
        const int s = int(verts.size());
        const engine::Vector2 p0 = cur.tangentPointToNext;
        // The tangent vectors are used at their full length, so that length sets how far the curve
        // bulges. p2 steps back from p3 because tangentDirFromPrev points along the direction of
        // travel.
        const engine::Vector2 p1 = p0 + cur.tangentDirToNext;
        const engine::Vector2 p3 = next.tangentPointFromPrev;
        const engine::Vector2 p2 = p3 - next.tangentDirFromPrev;
        const int count = BezierPointCount(SqLength(p3 - p0));
        const engine::Vector2 lineDirection = next.center - cur.center;
        const bool textured = useTexture && !isSubWrapper;
        const SegmentSamples& samples =
            SamplesOfSegment(i, count, textured ? &cur : nullptr, textured ? &next : nullptr);
        for (int k = 0; k < count; ++k) {
            const std::array<float, 4>& weight = samples.weights[size_t(k)];
            engine::Vector2 p = weight[0] * p0 + weight[1] * p1 + weight[2] * p2 + weight[3] * p3;
            // The curve can cut through either circle, so each sample is first pushed out to the
            // rims and only then held to one side of the line between the centres. The duplicate
            // test has to see this final position.
            ExcludePointFromCircles(p, cur, next);
            Geometry2D::ForcePointOnLeft(p, cur.center, lineDirection);
            bool repeat = false;
            // Compares with each point this segment has kept so far, not just the last one, since
            // the corrections above can drop separate samples onto the same spot. The first sample
            // has nothing to be compared with, so a segment keeps at least one point.
            for (int v = s; v < int(verts.size()); ++v)
                if (SqLength(V2(verts[size_t(v)]) - p) < minBezierSqDistance) {
                    repeat = true;
                    break;
                }
            if (repeat) continue;
            // counter runs on across segments and counts kept points only, so the collider takes
            // evenly spaced outline points: an interval of 3 takes points 0, 3, 6 and so on. The
            // interval must not be zero, even without a collider, because the modulo is evaluated
            // first.
            if (counter % includeEveryForBodyCollider == 0 && hasCollider) bodyColliderPath.push_back(p);
            if (useTexture) uvs().push_back(textured ? samples.uv[size_t(k)] : blankUV);
            verts.emplace_back(p.x, p.y, verticesZ);
            // The zero normal marks the vertex for CreateShadingNormals, which needs the complete
            // ring to find its neighbours.
            normals().emplace_back(0.0f);
            ++counter;
        }
        // Pushed in the same order as the two centre vertices below, next before cur, to keep UVs
        // and vertices aligned.
        if (useTexture) {
            uvs().push_back(next.innerUV);
            uvs().push_back(cur.innerUV);
        }
        // The outline runs from cur to next, so adding the centre of next and then that of cur
        // closes the wedge without the polygon crossing itself at the base.
        verts.emplace_back(next.center.x, next.center.y, verticesZ);
        verts.emplace_back(cur.center.x, cur.center.y, verticesZ);
        normals().emplace_back(0, 0, -1);
        normals().emplace_back(0, 0, -1);
        TriangulatorList3D::Triangulate(verts, s, int(verts.size()) - 1, triangles());
    }
    CreateShadingNormals();
    if (hasCollider) AssignColliderPath();
    MakeMarkers();
}

// Uses the circle centres in ring order as one polygon. It adds its own vertices although the
// wedges have the same centres, because the triangulator gets a contiguous index range.
void AmoebaMeshWrapper::FillCenterWithoutTexture() {
    const int f = int(vertices().size());
    for (const CircleInfo& info : circleInfo)
        AddPoint(info.center, engine::Vector2(0.0f), engine::Vector3(0, 0, -1));
    TriangulatorList3D::Triangulate(vertices(), f, int(vertices().size()) - 1, triangles());
}

// Builds a triangle fan round the centre. Rim normals are known directly from the angle, so
// CreateShadingNormals is not needed. circleInfo must not be empty, and the vertex array must hold
// exactly firstVerticesIndex entries on entry, because the fan takes that index as its centre.
void AmoebaMeshWrapper::CreateMeshForSingleCircle() {
    DestroyMarkers();
    const CircleInfo& c = circleInfo.front();
    const int f = firstVerticesIndex;
    vertices().emplace_back(c.center.x, c.center.y, verticesZ);
    normals().emplace_back(0, 0, -1);
    if (useTexture) uvs().push_back(isSubWrapper ? blankUV : textureCenter);
    // The sphere's own rotation in radians, subtracted from the rim angle for the UVs so that the
    // texture turns with the sphere. Without a sphere it stays zero.
    float rho = 0;
    if (AmoebaSphere* sphere = c.sphere.get())
        rho = glm::radians(engine::EulerFromQuaternion(sphere->transform().localRotation()).z);
    // Scales the rim with the Bezier detail but never below pointsForSingleCircle: twice the
    // default maxBezierPoints turns 20 points into 40, while half of it still leaves 20.
    const int n = std::max(pointsForSingleCircle,
                           int(std::nearbyint(float(maxBezierPoints) / float(defaultMaxBezierPoints) *
                                              float(pointsForSingleCircle))));
    const bool hasCollider = mainBodyCollider.get() != nullptr;
    for (int k = 0; k < n; ++k) {
        // Dividing by n - 1 puts the last rim point back on the first, which closes the fan
        // without wrapping an index. n must therefore be at least 2.
        const float a = 2 * kPi * float(k) / float(n - 1);
        const engine::Vector2 d(std::cos(a), std::sin(a));
        const engine::Vector2 p = c.center + d * c.radius;
        vertices().emplace_back(p.x, p.y, verticesZ);
        normals().emplace_back(d.x, d.y, outerNormalZ);
        if (useTexture)
            uvs().push_back(isSubWrapper
                                ? blankUV
                                : textureCenter +
                                      engine::Vector2(std::cos(a - rho), std::sin(a - rho)) * textureRadius);
        if (k % includeEveryForBodyCollider == 0 && hasCollider) bodyColliderPath.push_back(p);
    }
    // n rim points make n - 1 triangles; the last one uses vertex f + n, the final rim point.
    for (int j = 0; j <= n - 2; ++j) {
        triangles().push_back(f);
        triangles().push_back(f + 1 + j);
        triangles().push_back(f + 2 + j);
    }
    if (hasCollider) AssignColliderPath();
}

// ---- Outer normals

int AmoebaMeshWrapper::SkipDuplicatePoints(const std::vector<engine::Vector3>& points, int startIndex) const {
    const int first = firstVerticesIndex, count = int(points.size()) - first;
    if (count <= 0 || startIndex < first) return -1;
    const engine::Vector2 at = V2(points[size_t(startIndex)]);
    for (int step = 1; step < count; ++step) {
        const int index = first + (startIndex - first + step) % count;
        if (SqLength(V2(points[size_t(index)]) - at) > kEpsilon) return index;
    }
    engine::Log::Error("Could not skip duplicate points starting at index " + std::to_string(startIndex) +
                       "! All points are the same!");
    return -1;
}

// Looks for a zero normal from startIndex on, including startIndex itself, and wraps round the
// range. Reaching stopAtIndex ends the search with -1 and no log entry; only a full fruitless
// round is logged. The stop is not tested on the first step, so a search may begin at stopAtIndex.
int AmoebaMeshWrapper::FirstUncalculatedNormal(const std::vector<engine::Vector3>& n, int startIndex,
                                               int stopAtIndex) const {
    const int first = firstVerticesIndex, count = int(n.size()) - first;
    if (count <= 0 || startIndex < first) return -1;
    for (int step = 0; step < count; ++step) {
        const int index = first + (startIndex - first + step) % count;
        if (step > 0 && index == stopAtIndex) return -1;
        if (Unshaded(n[size_t(index)])) return index;
    }
    engine::Log::Error("Could not find first uncalculated normal starting at index " +
                       std::to_string(startIndex));
    return -1;
}

// Alternates the two searches above: step to a new position, then to a vertex still without a
// normal. The second step can wrap back to a vertex at the starting place, so the position is
// checked again before the index is returned.
int AmoebaMeshWrapper::NextUncalculatedNormal(int startIndex, int stopAtIndex) const {
    const std::vector<engine::Vector3>& verts = *_vertices;
    const std::vector<engine::Vector3>& norms = *_normals;
    const int count = int(verts.size()) - firstVerticesIndex;
    const engine::Vector2 at = V2(verts[size_t(startIndex)]);
    int index = startIndex;
    // Each round moves forward at least one vertex, so one pass of the range bounds the search.
    for (int rounds = 0; rounds < count; ++rounds) {
        index = SkipDuplicatePoints(verts, index);
        if (index < 0) return -1;
        index = FirstUncalculatedNormal(norms, index, stopAtIndex);
        if (index < 0) return -1;
        if (SqLength(V2(verts[size_t(index)]) - at) > kEpsilon) return index;
    }
    return -1;
}

// Groups outline vertices by position and gives each group one normal, taken from the positions
// before and after it. Segments meet at shared or nearly shared places, and separate normals for
// coinciding vertices would show as a break in the shading.
void AmoebaMeshWrapper::CreateShadingNormals() {
    std::vector<engine::Vector3>& verts = vertices();
    std::vector<engine::Vector3>& norms = normals();
    const int first = firstVerticesIndex, end = int(verts.size());
    if (end <= first) return;
    // The outline positions in index order: an unshaded vertex at another place than the
    // position before it starts a new one; repeats and the centres between them stay with it.
    positionStarts.clear();
    for (int index = first; index < end; ++index) {
        if (!Unshaded(norms[size_t(index)])) continue;
        if (!positionStarts.empty() &&
            SqLength(V2(verts[size_t(index)]) - V2(verts[size_t(positionStarts.back())])) <= kEpsilon)
            continue;
        positionStarts.push_back(index);
    }
    // The junction after the last segment comes back to the first point: one position.
    int tailStart = end;
    if (positionStarts.size() > 1 && SqLength(V2(verts[size_t(positionStarts.back())]) -
                                              V2(verts[size_t(positionStarts.front())])) <= kEpsilon) {
        // Dropping the repeated last position keeps the first point from having itself as its
        // neighbour. Its vertices, from tailStart on, get their normal together with position 0.
        tailStart = positionStarts.back();
        positionStarts.pop_back();
    }
    const int count = int(positionStarts.size());
    if (count == 0) return;
    if (count < 3) {
        // Too few places to take neighbours from: the outline points face away from the middle.
        engine::Vector2 centre(0.0f);
        for (int p = 0; p < count; ++p) centre += V2(verts[size_t(positionStarts[size_t(p)])]);
        centre /= float(count);
        for (int index = first; index < end; ++index)
            if (Unshaded(norms[size_t(index)])) {
                // With a single position the point is the middle itself, so the direction is zero
                // and only outerNormalZ remains.
                const engine::Vector2 out = Normalized(V2(verts[size_t(index)]) - centre);
                norms[size_t(index)] = engine::Vector3(out.x, out.y, outerNormalZ);
            }
        return;
    }
    // Wraps in both directions: for p = 0 the previous position is count - 1.
    auto at = [&](int p) { return verts[size_t(positionStarts[size_t((p % count + count) % count)])]; };
    for (int p = 0; p < count; ++p) {
        const engine::Vector3 normal = GetOuterNormal(at(p - 1), at(p + 1));
        const int from = positionStarts[size_t(p)];
        // A group reaches up to the start of the next position, and the last one up to tailStart,
        // which equals end when no tail was split off. Centre vertices inside the span keep their
        // normals because they are not zero.
        const int to = p + 1 < count ? positionStarts[size_t(p + 1)] : tailStart;
        for (int index = from; index < to; ++index)
            if (Unshaded(norms[size_t(index)])) norms[size_t(index)] = normal;
        if (p == 0)
            for (int index = tailStart; index < end; ++index)
                if (Unshaded(norms[size_t(index)])) norms[size_t(index)] = normal;
    }
}

// ---- Textured fill

float AmoebaMeshWrapper::HeadFoldPull(float designedAngle, float currentAngle) {
    return std::clamp((currentAngle - designedAngle - pullMinHeadDeltaAngle) /
                          (pullMaxHeadDeltaAngle - pullMinHeadDeltaAngle),
                      0.0f, 1.0f);
}

// Fills the ring in rows, starting with a single point at the head. Row i joins the circles i
// steps to either side of the head with a curve, spreads UVs along it by length, and is stitched
// to the row before.
void AmoebaMeshWrapper::FillCenterWithTexture() {
    const int n = int(circleInfo.size());
    if (n == 0) return;
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    int h = -1;
    for (int k = 0; k < n && h < 0; ++k)
        if (head && circleInfo[size_t(k)].sphere.get() == head) h = k;
    // With no head in the ring, the circle whose sphere has the fewest steps to the head stands in
    // for it. A record without a sphere counts as one below the int maximum, so it can still be
    // chosen when nothing better exists.
    if (h < 0) {
        int best = std::numeric_limits<int>::max();
        for (int k = 0; k < n; ++k) {
            AmoebaSphere* sphere = circleInfo[size_t(k)].sphere.get();
            const int toHead = sphere ? sphere->numberOfSpheresToHead : std::numeric_limits<int>::max() - 1;
            if (toHead < best) {
                best = toHead;
                h = k;
            }
        }
    }
    if (h < 0) h = 0;
    auto record = [&](int index) -> CircleInfo& { return circleInfo[size_t(((index % n) + n) % n)]; };
    // The second modulo handles negative indices, since % keeps the sign in C++: with six circles,
    // -1 becomes 5.
    auto wrap = [&](int index) { return ((index % n) + n) % n; };
    CircleInfo& headInfo = circleInfo[size_t(h)];
    headInfo.innerUV.x += 0.05f;
    // The integer division rounds down: eight circles give ceil(4.5) = 5 and mid 2. Rows before
    // mid and from mid on are pulled in different directions.
    const int mid = int(std::ceil(float(n + 1) / 2)) / 2;
    const int half = n / 2;

    const float a1 =
        Wrapped(SignedAngle(record(h - 1).center - headInfo.center, record(h + 1).center - headInfo.center));
    float a0 = a1;  // a head without its design neighbours counts as folded as designed
    if (head && head->amoebaSphereCreationInfo) {
        AmoebaSphere* prevSphere = head->previousBodySphere.get();
        AmoebaSphere* nextSphere = head->nextBodySphere.get();
        if (prevSphere && nextSphere && prevSphere->amoebaSphereCreationInfo &&
            nextSphere->amoebaSphereCreationInfo) {
            const engine::Vector2 hp = V2(head->amoebaSphereCreationInfo->position);
            a0 = Wrapped(SignedAngle(V2(prevSphere->amoebaSphereCreationInfo->position) - hp,
                                     V2(nextSphere->amoebaSphereCreationInfo->position) - hp));
        }
    }
    const float pull = HeadFoldPull(a0, a1);
    const float pullAmount = pullDeltaMin + (pullDeltaMax - pullDeltaMin) * pull;

    int* prev = rowIndices1.data();
    int* cur = rowIndices2.data();
    // Each row has -1 at both ends, with its real vertex indices from 1 to length - 2. The strip
    // code below depends on this layout.
    prev[0] = -1;
    prev[1] = AddPoint(headInfo.center, headInfo.innerUV, engine::Vector3(0, 0, -1));
    prev[2] = -1;
    int prevLen = 3;
    // Records and spheres of the ring are one to one, so the rows' ends compare by index.
    int prevLeft = -1, prevRight = -1;
    std::vector<engine::Vector2>& uv = uvs();
    for (int i = 1; i <= n; ++i) {
        const int li = wrap(h - i), ri = wrap(h + i);
        CircleInfo& left = circleInfo[size_t(li)];
        CircleInfo& right = circleInfo[size_t(ri)];
        // Ends the walk once the sides have met. With five circles and the head at 0, row 3 would
        // be row 2 mirrored, so its right end equals the previous left. With six, row 3 is a
        // single circle on both sides, which the next test catches.
        if (ri == prevLeft) break;
        if (prevRight >= 0 && prevRight == prevLeft) break;
        int curLen = 0;
        if (n < 5 && li == ri) {
            cur[0] = -1;
            cur[1] = AddPoint(right.center, right.innerUV, engine::Vector3(0, 0, -1));
            cur[2] = -1;
            curLen = 3;
        } else {
            const float q = half > 0 ? float(i - 1) / float(half) : 0.0f;
            const float sigma = i < mid ? 1.0f : -1.0f;
            const float k = n > 5 ? pullToNeighborSphereBeforeCenter : pullToNeighborSphereAfterCenter / 2;
            // Five records or fewer give mid 1: the row at mid divides 0 by 0 and takes g = 0; a
            // later row divides by 0 and takes the clamped infinity, 1.
            const float g = mid - 1 != 0 ? std::clamp(std::fabs(float(i - mid) / float(mid - 1)), 0.0f, 1.0f)
                                         : (i == mid ? 0.0f : 1.0f);
            // The fold term fades with the square of the row's progress. For eight circles, row 2
            // has q = 0.25 and g = 0, so w is -0.9375 * pullAmount; row 3 has q = 0.5 and g = 1,
            // so w is k - 0.75 * pullAmount.
            const float w = sigma * pullAmount * (1 - q * q) + k * g;
            const float a = std::fabs(w);
            // The size of w is the blend weight, and its sign together with the side of mid picks
            // the neighbour: further from the head before mid when w is not negative, and from mid
            // on when w is negative.
            const bool further = (i < mid) != (w < 0);
            const CircleInfo& rn = further ? record(ri + 1) : record(ri - 1);
            const CircleInfo& ln = further ? record(li - 1) : record(li + 1);
            auto edge = [](const CircleInfo& x) {
                return (x.tangentPointToNext + x.tangentPointFromPrev) / 2.0f;
            };
            const engine::Vector2 edgeR = edge(right) * (1 - a) + edge(rn) * a;
            const engine::Vector2 edgeL = edge(left) * (1 - a) + edge(ln) * a;
            const engine::Vector2 outerR = right.outerUV * (1 - a) + rn.outerUV * a;
            const engine::Vector2 outerL = left.outerUV * (1 - a) + ln.outerUV * a;
            const float d = glm::length(left.center - right.center);
            // The control points lie on the side of each centre facing away from its outline edge,
            // at a distance that grows with the gap d. The row thus leaves each circle heading
            // inwards. A zero radius leaves the control point on the centre.
            const engine::Vector2 ctrlR =
                right.center +
                (right.radius != 0 ? (right.center - edgeR) / right.radius : engine::Vector2(0.0f)) * d /
                    2.0f;
            const engine::Vector2 ctrlL =
                left.center +
                (left.radius != 0 ? (left.center - edgeL) / left.radius : engine::Vector2(0.0f)) * d / 2.0f;
            int m = 2;
            if (std::abs(ri - li) >= 2) {
                const float f = std::clamp((d - leftRightConnectPointsMinLen) /
                                               (leftRightConnectPointsMaxLen - leftRightConnectPointsMinLen),
                                           0.0f, 1.0f);
                m = int(std::nearbyint(float(leftRightConnectPointsMin) +
                                       f * float(leftRightConnectPointsMax - leftRightConnectPointsMin)));
            }
            // A row takes m + 2 entries with its end marks, so m stops two below rowTableSize. The
            // minimum of 2 keeps m - 1 from being zero in the curve parameter.
            m = std::clamp(m, 2, rowTableSize - 2);
            cur[0] = -1;
            engine::Vector2 previousPoint = right.center;
            cur[1] = AddPoint(previousPoint, engine::Vector2(0.0f), engine::Vector3(0, 0, -1));
            // The stretches from the outline to the two centres count towards the length, although
            // no vertices are made for them. That is why the first and last row points do not get
            // the outer UVs themselves.
            rowLengths[0] = glm::length(right.center - edgeR);
            for (int j = 1; j <= m - 1; ++j) {
                const float s = float(j) / float(m - 1), u = 1 - s;
                const engine::Vector2 p = u * u * u * right.center + 3 * s * u * u * ctrlR +
                                          3 * s * s * u * ctrlL + s * s * s * left.center;
                rowLengths[size_t(j)] = glm::length(p - previousPoint);
                cur[j + 1] = AddPoint(p, engine::Vector2(0.0f), engine::Vector3(0, 0, -1));
                previousPoint = p;
            }
            cur[m + 1] = -1;
            curLen = m + 2;
            rowLengths[size_t(m)] = glm::length(left.center - edgeL);
            float total = 0;
            for (int j = 0; j <= m; ++j) total += rowLengths[size_t(j)];
            float acc = 0;
            // Places each point by its share of the whole length. With m = 2 and lengths 1, 2, 1
            // the two points get 0.25 and 0.75 of the way from outerR to outerL, replacing the
            // zero UVs they were added with.
            for (int j = 0; j <= m - 1; ++j) {
                acc += rowLengths[size_t(j)];
                engine::Vector2 t = outerR + (outerL - outerR) * (total > 0 ? acc / total : 0.0f);
                if (li == ri) t.x += 0.03f;
                if (useTexture) uv[size_t(cur[j + 1])] = t;
            }
        }
        // Stores the UVs of the row ends in the circles, so the wedges built later use the same
        // values at the shared centres and the texture continues across the border.
        if (useTexture) {
            right.innerUV = uv[size_t(cur[1])];
            left.innerUV = uv[size_t(cur[curLen - 2])];
        }
        // The strip between the previous row and this one.
        int a = 1, b = 1;
        const int lastA = curLen - 2, lastB = prevLen - 2;
        bool alternate = false;
        while (a < lastA || b < lastB) {
            const bool oldAlternate = alternate;
            if (alternate) {
                if (a < lastA) {
                    triangles().insert(triangles().end(), {cur[a], prev[b], cur[a + 1]});
                    ++a;
                }
            } else if (b < lastB) {
                triangles().insert(triangles().end(), {prev[b], cur[a], prev[b + 1]});
                ++b;
            }
            // The new row takes the next turn if it has points left and did not just have one, or
            // whenever the previous row is used up. The second case keeps the loop moving when the
            // rows differ in length.
            alternate = (a < lastA && !oldAlternate) || b >= lastB;
            a = std::min(a, lastA);
            b = std::min(b, lastB);
        }
        // Swaps the two index buffers instead of copying; the next row overwrites the older one.
        std::swap(prev, cur);
        prevLen = curLen;
        prevLeft = li;
        prevRight = ri;
    }
}
