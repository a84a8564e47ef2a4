// The circle ring of the outline: records from the gathered circles, hidden and repeated circles
// removed, a crossing order repaired, and each circle's tangent point and Bezier handles.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/geometry/geometry_2d.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_maker_records.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

// The smallest positive float, so "< kEpsilon" on a squared length or an absolute value asks for
// exactly zero and ">= kEpsilon" for anything above it. It gives no tolerance for rounding.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

engine::Vector2 LeftPerp(const engine::Vector2& v) {
    return {-v.y, v.x};
}
engine::Vector2 RightPerp(const engine::Vector2& v) {
    return {v.y, -v.x};
}
engine::Vector3 V3(const engine::Vector2& v) {
    return {v.x, v.y, 0};
}
engine::Vector2 V2(const engine::Vector3& v) {
    return {v.x, v.y};
}
// A vector no longer than 0.00001 gives the zero vector instead of a division by almost nothing,
// so callers can't count on unit length.
engine::Vector2 Normalized(const engine::Vector2& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : engine::Vector2(0.0f);
}
float SqLength(const engine::Vector2& v) {
    return glm::dot(v, v);
}
bool LeftOf(const engine::Vector2& point, const engine::Vector2& origin, const engine::Vector2& direction) {
    return Geometry2D::PointIsOnLeftOfLine(V3(point), V3(origin), V3(direction));
}
// Counter-clockwise angle in degrees from a to b, in (-180, 180].
float SignedAngle(const engine::Vector2& a, const engine::Vector2& b) {
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
}

}  // namespace

bool AmoebaMeshWrapper::CircleInfo::Equals(const CircleInfo& other) const {
    return SqLength(center - other.center) < kEpsilon && std::fabs(radius - other.radius) < kEpsilon;
}

// Treats the list as a closed ring: the step after the last node lands on the first. The node must
// not be end().
std::list<AmoebaMeshWrapper::CircleInfo>::iterator AmoebaMeshWrapper::GraphLoopedNext(
    std::list<CircleInfo>& graph, std::list<CircleInfo>::iterator node) {
    ++node;
    return node == graph.end() ? graph.begin() : node;
}

std::list<AmoebaMeshWrapper::CircleInfo>::iterator AmoebaMeshWrapper::GraphLoopedPrev(
    std::list<CircleInfo>& graph, std::list<CircleInfo>::iterator node) {
    if (node == graph.begin()) node = graph.end();
    return --node;
}

// Circles pass through three containers: tempCircleInfo takes a record for each live collider,
// workingGraph the survivors as a list that can be reordered by relinking, and circleInfo the
// final ring that the tangent methods index. A negative radius in tempCircleInfo marks a circle as
// dropped.
void AmoebaMeshWrapper::SetupWrapCircles() {
    tempCircleInfo.clear();
    circleInfo.clear();
    engine::Transform* owner = owningTransform.get();
    if (!owner) owner = &transform();
    const float s = owner->lossyScale().x;
    const engine::Vector3 p0 = owner->position();
    const engine::Quaternion qInverse = glm::inverse(owner->rotation());

    AmoebaMaker* maker = IsTexturedMain() ? amoebaMaker() : nullptr;
    engine::Vector2 textureFrameCenter(0.0f);
    float w = 0;
    if (maker) {
        float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
        for (const auto& ref : maker->bodySpheres) {
            AmoebaSphere* sphere = ref.get();
            if (!sphere || !sphere->amoebaSphereCreationInfo) continue;
            const engine::Vector3& p = sphere->amoebaSphereCreationInfo->position;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // When no sphere had creation info, minX is still +infinity and maxX -infinity, so the
        // test fails and the centre and half-width stay zero.
        if (minX <= maxX) {
            textureFrameCenter = {(minX + maxX) / 2, (minY + maxY) / 2};
            w = std::max(maxY - minY, maxX - minX) / 2;
        }
    }
    const size_t ringSize = maker ? maker->bodySpheres.size() : 0;
    // The index k pairs allCircles[k] with bodySpheres[k], so a missing collider is skipped
    // without shifting the later pairs. Colliders past the ring's size get no sphere and take the
    // blank UV.
    for (size_t k = 0; k < allCircles.size(); ++k) {
        engine::CircleCollider2D* collider = allCircles[k].get();
        if (!collider) continue;
        CircleInfo info;
        // The position relative to the owner, with its rotation undone and its x scale divided
        // out. A scale of 0 counts as 1 to avoid dividing by zero.
        const engine::Vector3 local =
            qInverse * (collider->transform().position() - p0) / (s != 0 ? s : 1.0f);
        info.center = V2(local);
        info.radius = collider->radius() * collider->transform().lossyScale().y / (s != 0 ? s : 1.0f);
        AmoebaSphere* sphere = maker && k < ringSize ? maker->bodySpheres[k].get() : nullptr;
        if (sphere && sphere->amoebaSphereCreationInfo) {
            auto design = [&](size_t index) -> engine::Vector2 {
                AmoebaSphere* other = maker->bodySpheres[index % ringSize].get();
                return other && other->amoebaSphereCreationInfo
                           ? V2(other->amoebaSphereCreationInfo->position)
                           : engine::Vector2(0.0f);
            };
            const engine::Vector2 pn = design(k + 1);
            // Adding ringSize before taking 1 away keeps the unsigned index from wrapping: in a
            // ring of 10, k = 0 asks for index 9, the last sphere.
            const engine::Vector2 pp = design(k + ringSize - 1);
            const engine::Vector2 own = V2(sphere->amoebaSphereCreationInfo->position);
            const float designRadius = sphere->amoebaSphereCreationInfo->radius;
            if (designedRims.size() < ringSize) designedRims.resize(ringSize);
            DesignedRim& rim = designedRims[k];
            const std::array<float, 12> inputs{pn.x,
                                               pn.y,
                                               pp.x,
                                               pp.y,
                                               own.x,
                                               own.y,
                                               designRadius,
                                               textureFrameCenter.x,
                                               textureFrameCenter.y,
                                               w,
                                               textureCenter.x,
                                               textureCenter.y};
            // The rim comes from the design and not from the moving colliders, so it is reworked
            // only when the bytes of these inputs differ from the stored ones.
            if (!rim.made || std::memcmp(inputs.data(), rim.inputs.data(), sizeof inputs) != 0) {
                // In a clockwise ring, the left of the line from the previous to the next
                // neighbour points outward, so n leads from the sphere's centre to its outer rim.
                const engine::Vector2 n = Normalized(LeftPerp(pn - pp));
                const engine::Vector2 a =
                    Normalized((own - textureFrameCenter) + n * designRadius) * textureRadius;
                // Measured from a to the x axis, so the angle grows clockwise: a along (0, 1)
                // gives -90, stored as 270, and a along (0, -1) gives 90.
                float angle = SignedAngle(a, engine::Vector2(1, 0));
                if (angle < 0) angle += 360;
                // The inner point's share of the way to the outer one: a half-width of 3 and a
                // radius of 1 give 3 / 4 = 0.75.
                const float frac = w + designRadius != 0 ? w / (w + designRadius) : 0.0f;
                rim.angle = angle;
                rim.outerUV = textureCenter + a;
                rim.innerUV = textureCenter + a * frac;
                rim.innerLengthFrac = frac;
                rim.inputs = inputs;
                rim.made = true;
            }
            info.angle = rim.angle;
            info.outerUV = rim.outerUV;
            info.innerUV = rim.innerUV;
            info.innerLengthFrac = rim.innerLengthFrac;
            info.sphere = sphere;
        } else {
            info.outerUV = info.innerUV = blankUV;
        }
        tempCircleInfo.push_back(info);
    }
    // A single record skips the filters and the reordering, so even a radius of 0 reaches
    // circleInfo here.
    if (tempCircleInfo.size() == 1) {
        circleInfo.push_back(tempCircleInfo.front());
        return;
    }
    // Circles wholly inside another.
    for (size_t i = 0; i < tempCircleInfo.size(); ++i) {
        for (size_t j = i + 1; j < tempCircleInfo.size(); ++j) {
            // Tested on each step because the loop itself may mark a; its negative radius would
            // spoil the later comparisons.
            if (tempCircleInfo[i].radius < 0) break;
            CircleInfo& a = tempCircleInfo[i];
            CircleInfo& b = tempCircleInfo[j];
            if (b.radius < 0) continue;
            const float dr = a.radius - b.radius;
            // One circle is inside the other when the centres are closer than the radii differ:
            // radii 5 and 2 with centres 2 apart give 4 < 9, so the smaller is marked. Equal
            // circles give 0 < 0 and are left to the next pass.
            if (SqLength(a.center - b.center) < dr * dr) {
                if (a.radius < b.radius)
                    a.radius = -a.radius;
                else
                    b.radius = -b.radius;
            }
        }
    }
    // Repeated circles.
    CircleInfo* lastKept = nullptr;
    CircleInfo* firstKept = nullptr;
    // Compares each unmarked circle with the last kept one, and afterwards the last with the
    // first, as the ring closes there. A, A, B, A leaves A, B, but in A, B, A, C both A's stay.
    for (CircleInfo& info : tempCircleInfo) {
        if (info.radius < 0) continue;
        if (lastKept && info == *lastKept) {
            info.radius = -info.radius;
            continue;
        }
        lastKept = &info;
        if (!firstKept) firstKept = &info;
    }
    if (lastKept && firstKept && lastKept != firstKept && *lastKept == *firstKept)
        lastKept->radius = -lastKept->radius;

    // The ring's nodes are kept between passes (moved to and from a spare list), so a pass makes
    // no new ones once the ring has had its size.
    spareGraphNodes.splice(spareGraphNodes.end(), workingGraph);
    for (const CircleInfo& info : tempCircleInfo) {
        if (info.radius <= 0) continue;
        if (spareGraphNodes.empty()) {
            workingGraph.push_back(info);
        } else {
            // The reused node still holds an old record, which the assignment below overwrites
            // whole.
            workingGraph.splice(workingGraph.end(), spareGraphNodes, spareGraphNodes.begin());
            workingGraph.back() = info;
        }
    }
    // The result is ignored: a ring that could not be untangled is still copied to circleInfo in
    // the order reached.
    MakeNonIntersectingGraph(workingGraph);
    circleInfo.assign(workingGraph.begin(), workingGraph.end());
    spareGraphNodes.splice(spareGraphNodes.end(), workingGraph);
}

// Walks edge a-b round the ring and tests it against each edge that shares no circle with it. The
// ring is done after n edges in a row without a crossing; i counts them and starts again at each
// move. A false return leaves the moves made so far in place.
bool AmoebaMeshWrapper::MakeNonIntersectingGraph(std::list<CircleInfo>& graph) {
    const int n = int(graph.size());
    // With three circles or fewer, any two edges share a circle, so there is no crossing to
    // repair.
    if (n < 4) return true;
    // Of the n edges, a-b itself and its two neighbours are left out: a ring of 5 has 2 edges to
    // test against each a-b.
    const int m = n - 3;
    // Each move puts one circle straight after A; a tangle that keeps moving circles round past
    // n² moves is left as it stands rather than spinning for ever.
    const int maxMoves = n * n;
    int moves = 0;
    auto a = graph.begin();
    auto b = GraphLoopedNext(graph, a);
    int i = 0;
    while (i < n) {
        auto c = GraphLoopedNext(graph, b);
        auto d = GraphLoopedNext(graph, c);
        bool crossed = false;
        for (int j = 0; j < m; ++j) {
            engine::Vector3 x;
            if (Geometry2D::LineLineIntersection(x, V3(a->center), V3(b->center), V3(c->center),
                                                 V3(d->center), true)) {
                if (++moves > maxMoves) {
                    static bool logged = false;
                    if (!logged) {
                        logged = true;
                        engine::Log::Error(
                            "Could not untangle the outline's circle order; it is drawn as it stands");
                    }
                    return false;
                }
                const engine::Vector2 ab = b->center - a->center;
                const engine::Vector2 ac = c->center - a->center;
                // Takes whichever end of the crossed edge lies left of a-b, which puts the bulge
                // on the outer side of a clockwise ring. For (0,0), (1,1), (1,0), (0,1) the
                // product is -1, so d moves and the order becomes (0,0), (0,1), (1,1), (1,0).
                auto moved = ab.x * ac.y - ab.y * ac.x > 0 ? c : d;
                // Relinking keeps all iterators valid. If a is the last node, std::next(a) is
                // end(), and the node placed there still follows a.
                graph.splice(std::next(a), graph, moved);
                b = GraphLoopedNext(graph, a);
                c = GraphLoopedNext(graph, b);
                d = GraphLoopedNext(graph, c);
                i = 0;
                // The loop's increment turns this into 0, so the new edge a-b is tested against
                // all its edges afresh.
                j = -1;
                crossed = true;
                continue;
            }
            c = d;
            d = GraphLoopedNext(graph, d);
        }
        (void)crossed;
        a = b;
        b = GraphLoopedNext(graph, b);
        ++i;
    }
    return true;
}

// The first step reads only centres and radii of the neighbours, so the order of k doesn't matter.
// The fix must come second, since it corrects the points that step writes.
void AmoebaMeshWrapper::CalculateTangents() {
    if (circleInfo.size() < 2) return;
    for (int k = 0; k < int(circleInfo.size()); ++k) CalculateTangentsAtIndex(k);
    FixInternalTangentPoints();
}

// The index may run past the end (n means 0) but must not be negative. The direction d follows the
// ring's order and the tangent point lies on its left, which is outward in a clockwise ring.
void AmoebaMeshWrapper::CalculateTangentsAtIndex(int curIndex) {
    const int n = int(circleInfo.size());
    if (n < 2) return;
    const CircleInfo& prevInfo = circleInfo[size_t((curIndex - 1 + n) % n)];
    CircleInfo& cur = circleInfo[size_t(curIndex % n)];
    const CircleInfo& nextInfo = circleInfo[size_t((curIndex + 1) % n)];
    const engine::Vector2 p = prevInfo.center, c = cur.center, q = nextInfo.center;
    const float r = cur.radius;
    engine::Vector2 u = p - c;
    const float dP = glm::length(u);
    if (dP > 0) u /= dP;
    engine::Vector2 v = q - c;
    const float dN = glm::length(v);
    if (dN > 0) v /= dN;
    const bool chain = isSubWrapper && SqLength(q - p) > kEpsilon;
    engine::Vector2 d(0.0f);
    if (chain) {
        engine::Vector3 t1On1, t1On2, t1Vec, t2On1, t2On2, t2Vec;
        Geometry2D::CircleCircleTangents(t1On1, t1On2, t1Vec, t2On1, t2On2, t2Vec, V3(c), r, V3(q),
                                         nextInfo.radius);
        // Of the two tangents to the next circle, takes the one that touches this circle on the
        // left of the line to it.
        d = glm::dot(V2(t1On1) - c, LeftPerp(q - c)) > 0 ? V2(t1Vec) : V2(t2Vec);
    }
    // v - u follows the chord between the neighbours' directions. With two circles u equals v, so
    // d falls back to LeftPerp(v) and the point lands on the far side: centre (0,0), radius 1 and
    // the other circle at (4,0) give (-1,0).
    if (SqLength(d) < 0.001f) d = v - u;
    if (SqLength(d) >= kEpsilon)
        d = d / glm::length(d);
    else
        d = LeftPerp(v);
    const engine::Vector2 t = c + LeftPerp(d) * r;
    const float cosine = glm::dot(u, v);
    float length = wrappingCurvature * r;
    // 0 when the ring runs straight through, 0.5 at a right angle and 1 when it folds back on
    // itself.
    const float bend = cosine / 2 + 0.5f;
    // A circle that is not left of the line between its neighbours sits in a dent, and its handles
    // shrink: a right angle leaves 0.5³ = 0.125 of the length. Otherwise they grow, by 1.25 at a
    // right angle, except in a chain.
    if (!LeftOf(c, p, q - p) && SqLength(q - p) >= kEpsilon) {
        length *= std::pow(1 - bend, 3.0f);
    } else if (!chain) {
        length *= 1 + bend / 2;
    }
    float lengthNext = length, lengthPrev = length;
    const float fN = glm::dot(d * length, v);
    // Limits the handle's reach towards the neighbour to 0.667 of the distance: with a distance of
    // 3 and a handle of 4 straight along v, the length becomes 2.001. The test for fN > 0 keeps
    // zero out of the divisor.
    if (fN >= 0.667f * dN && fN > 0) lengthNext = 0.667f * dN / (fN / length);
    const float fP = glm::dot(-d * length, u);
    if (fP >= 0.667f * dP && fP > 0) lengthPrev = 0.667f * dP / (fP / length);
    cur.tangentPointFromPrev = cur.tangentPointToNext = t;
    // Both handles point along the ring's order; only their lengths can differ.
    cur.tangentDirFromPrev = d * lengthPrev;
    cur.tangentDirToNext = d * lengthNext;
}

// A tangent point inside a neighbour would be hidden, so it moves to where the two rims meet, on
// the outer side. The two points of a circle may differ afterwards; the handles are not changed.
void AmoebaMeshWrapper::FixInternalTangentPoints() {
    const int n = int(circleInfo.size());
    if (n < 3) return;
    for (int k = 0; k < n; ++k) {
        const CircleInfo& prevInfo = circleInfo[size_t((k - 1 + n) % n)];
        CircleInfo& cur = circleInfo[size_t(k)];
        const CircleInfo& nextInfo = circleInfo[size_t((k + 1) % n)];
        const engine::Vector2 p = prevInfo.center, c = cur.center, q = nextInfo.center;
        const float rP = prevInfo.radius, r = cur.radius, rR = nextInfo.radius;
        engine::Vector2 tn = cur.tangentPointToNext, tp = cur.tangentPointFromPrev;
        engine::Vector3 x1, x2;
        auto pick = [&](engine::Vector2& point, engine::Vector2 ca, float ra, engine::Vector2 cb, float rb,
                        engine::Vector2 origin, engine::Vector2 direction) {
            // Rims that don't meet leave the point where it was.
            if (!Geometry2D::CircleCircleIntersection(x1, x2, V3(ca), ra, V3(cb), rb)) return;
            point = LeftOf(V2(x1), origin, direction) ? V2(x1) : V2(x2);
        };
        const bool a1 = SqLength(tn - p) < rP * rP;
        if (a1) pick(tn, p, rP, c, r, c, q - c);
        // Tests the point as the step above may have moved it, so the order of these checks
        // matters.
        const bool a2 = SqLength(tn - q) < rR * rR;
        if (a2) pick(tn, q, rR, c, r, c, q - c);
        const bool a3 = SqLength(tp - p) < rP * rP;
        if (a3) pick(tp, c, r, p, rP, c, c - p);
        const bool a4 = SqLength(tp - q) < rR * rR;
        if (a4) pick(tp, c, r, q, rR, c, c - p);
        // Inside both neighbours, this circle's own rim is covered there, so the point goes to
        // where the neighbours' rims meet.
        if (a1 && a2) pick(tn, p, rP, q, rR, p, q - p);
        if (a3 && a4) pick(tp, p, rP, q, rR, p, q - p);
        if (a1 || a2 || a3 || a4) {
            cur.tangentPointFromPrev = tp;
            cur.tangentPointToNext = tn;
        }
    }
}

// Needs the tangent points already set. Where the line into a circle crosses the line out of it,
// both points collapse onto the crossing, and later circles read the moved points.
void AmoebaMeshWrapper::FixCrossingTangents() {
    const int n = int(circleInfo.size());
    if (n < 3) return;
    for (int k = 0; k < n; ++k) {
        const CircleInfo& prevInfo = circleInfo[size_t((k - 1 + n) % n)];
        CircleInfo& cur = circleInfo[size_t(k)];
        const CircleInfo& nextInfo = circleInfo[size_t((k + 1) % n)];
        engine::Vector3 x;
        if (Geometry2D::LineLineIntersection2D(x, prevInfo.tangentPointToNext, cur.tangentPointFromPrev,
                                               cur.tangentPointToNext, nextInfo.tangentPointFromPrev, true)) {
            cur.tangentPointFromPrev = cur.tangentPointToNext = V2(x);
            // The right perpendicular of the outward direction restores the ring's direction.
            // These handles have unit length, or zero if the crossing is at the centre, and lose
            // the curvature length.
            cur.tangentDirFromPrev = cur.tangentDirToNext = Normalized(RightPerp(V2(x) - cur.center));
        }
    }
}
