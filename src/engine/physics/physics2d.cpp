/*
 * Answers spatial queries against the 2D physics world and changes its global settings. Point,
 * circle, box and area queries run through Overlap and rays through CastRay; both have the world
 * prepare its shapes, then map the fixtures found to colliders and filter them. OverlapCollider
 * does the same with its own loop over the collider's shapes. Results sit in lists kept per thread
 * that the next query overwrites, so the public methods copy or pick from them before returning.
 * Overlaps come sorted by depth, ray hits by distance.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

using detail::FromB2;
using detail::QueryFilter;
using detail::ToB2;

detail::WorldState& World() {
    return PhysicsModule::Current();
}

// Layers are bit positions in 32-bit masks, and a shift by a negative amount or by 32 and more is
// undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// The longest ray the queries cast; Box2D's float precision suffers beyond it.
constexpr float kMaxRayLength = 1.0e5f;

float Depth(const Collider2D& c) {
    return c.transform().position().z;
}

// Query results are built in lists kept from query to query (one set per thread), so a query
// that fills a caller's span or returns one hit allocates nothing once they have grown.
struct QueryScratch {
    // Candidates of the latest box query, not yet filtered.
    std::vector<b2Fixture*> fixtures;
    std::vector<Collider2D*> found;
    // Two lists, because CastRay first fills hits with the colliders around the origin and then
    // merges cast into it.
    std::vector<RaycastHit2D> hits, cast;
};
QueryScratch& Scratch() {
    thread_local QueryScratch scratch;
    return scratch;
}

// Stable, without the extra buffer std::stable_sort takes: the lists are short.
template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
    // Insertion sort. With a strict less, an element stops behind its equals, so ties keep their
    // order: depths 2, 1, 1 become 1, 1, 2 with the two 1s as they were.
    for (size_t i = 1; i < v.size(); ++i) {
        T x = std::move(v[i]);
        size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
        v[j] = std::move(x);
    }
}

void SortByDepth(std::vector<Collider2D*>& found) {
    // Insertion sort takes quadratic time, so lists of more than 64 go to the library sort in
    // spite of its buffer. Ties keep their order either way.
    if (found.size() > 64) {
        std::stable_sort(found.begin(), found.end(),
                         [](Collider2D* a, Collider2D* b) { return Depth(*a) < Depth(*b); });
        return;
    }
    StableSort(found, [](Collider2D* a, Collider2D* b) { return Depth(*a) < Depth(*b); });
}

int CopyOut(const std::vector<Collider2D*>& found, std::span<Collider2D*> results) {
    // Results that do not fit are dropped: 5 found with room for 3 copies the first 3 and returns
    // 3.
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return int(n);
}

// Colliders whose fixtures pass `test`, each once, nearest the viewer first. The list is the
// thread's query list, good until the next query.
template <class Test>
const std::vector<Collider2D*>& Overlap(const b2AABB& box, const QueryFilter& filter, Test test) {
    detail::WorldState& w = World();
    // Has to come before the box query, so that the query meets the prepared shapes.
    w.PrepareShapes(filter);
    QueryScratch& scratch = Scratch();
    std::vector<Collider2D*>& found = scratch.found;
    found.clear();
    w.QueryBox(box, scratch.fixtures);
    for (b2Fixture* f : scratch.fixtures) {
        Collider2D* c = detail::WorldState::ColliderOf(f);
        // A collider can have several fixtures. It is listed when the first of them passes, and a
        // failed test still leaves the others their turn.
        if (!c || std::find(found.begin(), found.end(), c) != found.end()) continue;
        if (!filter.Accepts(*c)) continue;
        // The test must not start another query on this thread, as that would overwrite the lists
        // being walked and filled here.
        if (test(f)) found.push_back(c);
    }
    SortByDepth(found);
    return found;
}

// Whether `shape` at `xf` overlaps any child of the fixture.
bool ShapeOverlaps(const b2Shape& shape, const b2Transform& xf, b2Fixture* f) {
    const b2Shape* other = f->GetShape();
    // A chain has one child per edge, and b2TestOverlap compares one child at a time.
    for (int32 child = 0; child < other->GetChildCount(); ++child)
        if (b2TestOverlap(&shape, 0, other, child, xf, f->GetBody()->GetTransform())) return true;
    return false;
}

// Asks for child 0 alone, which covers the circles and polygons passed in, as these have a single
// child.
b2AABB BoxAround(const b2Shape& shape, const b2Transform& xf) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    return box;
}

// A tiny box gathers candidates and TestPoint decides. Box2D's edge and chain shapes contain no
// points, so a line is not found this way.
const std::vector<Collider2D*>& PointOverlap(Vector2 point, const QueryFilter& filter) {
    b2AABB box;
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    return Overlap(box, filter, [&](b2Fixture* f) { return f->TestPoint(ToB2(point)); });
}

const std::vector<Collider2D*>& ShapeOverlap(const b2Shape& shape, const b2Transform& xf,
                                             const QueryFilter& filter) {
    return Overlap(BoxAround(shape, xf), filter, [&](b2Fixture* f) { return ShapeOverlaps(shape, xf, f); });
}

b2CircleShape Circle(float radius) {
    b2CircleShape c;
    // A negative radius counts as 0, which leaves a point.
    c.m_radius = std::max(radius, 0.0f);
    return c;
}

bool MakeBox(Vector2 size, b2PolygonShape& out) {
    Vector2 h = glm::abs(size) * 0.5f;
    // The negated comparison makes NaN fail as well. Size (4, 2) gives half sizes (2, 1) and
    // passes; size (4, 0) fails, as a polygon that thin is degenerate to Box2D.
    if (!(h.x > b2_linearSlop && h.y > b2_linearSlop) || !std::isfinite(h.x) || !std::isfinite(h.y))
        return false;
    out.SetAsBox(h.x, h.y);
    return true;
}

const std::vector<Collider2D*>& BoxOverlap(Vector2 center, Vector2 size, float angle,
                                           const QueryFilter& filter) {
    b2PolygonShape box;
    // A box that cannot be made becomes a point test at its centre, so an area whose corners
    // coincide still finds what lies there.
    if (!MakeBox(size, box)) return PointOverlap(center, filter);
    return ShapeOverlap(box, b2Transform(ToB2(center), b2Rot(angle * detail::kDegToRad)), filter);
}

// The corners may come in either order: (3, 1) and (1, 5) give centre (2, 3) and size (2, 4).
const std::vector<Collider2D*>& AreaOverlap(Vector2 a, Vector2 b, const QueryFilter& filter) {
    return BoxOverlap((a + b) * 0.5f, glm::abs(b - a), 0.0f, filter);
}

// Every collider hit by the ray, each at its nearest hit, in order of distance. The list is the
// thread's ray list, good until the next ray.
const std::vector<RaycastHit2D>& CastRay(Vector2 origin, Vector2 direction, float distance,
                                         const QueryFilter& filter, bool firstOnly) {
    QueryScratch& scratch = Scratch();
    std::vector<RaycastHit2D>& hits = scratch.hits;
    hits.clear();
    detail::WorldState& w = World();
    w.PrepareShapes(filter);
    float length = glm::length(direction);
    // Without a usable direction or origin the list stays empty; the negated comparison catches a
    // NaN length too.
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return hits;
    // With a unit direction, distance counts in world units: direction (0, 5) and distance 10 end
    // 10 units up, not 50.
    Vector2 dir = direction / length;
    // An infinite distance is cut to kMaxRayLength and a negative one raised to 0.
    float maxDistance = std::min(std::max(distance, 0.0f), kMaxRayLength);

    // Colliders around the origin go in first, with a normal facing back along the ray.
    // PointOverlap works in the overlap lists, so the hits gathered here stay intact.
    if (w.queriesStartInColliders) {
        for (Collider2D* c : PointOverlap(origin, filter)) {
            RaycastHit2D hit;
            hit.colliderRef = Ref<Collider2D>(c);
            hit.point = origin;
            hit.normal = -dir;
            hits.push_back(hit);
            // Nothing lies nearer than the origin itself, and PointOverlap has already put the
            // smallest depth first.
            if (firstOnly) return hits;
        }
    }
    // Box2D's ray cast needs a ray of some length, so a zero distance ends here with just the
    // origin hits.
    if (maxDistance <= 0) return hits;

    struct Callback : b2RayCastCallback {
        const QueryFilter* filter;
        bool firstOnly;
        std::vector<RaycastHit2D>* hits;
        float length;
        // Box2D reports fixtures in no set order, and the return value steers it: -1 skips this
        // fixture, 1 goes on with the full ray, and a fraction cuts the ray there so that farther
        // hits drop out.
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = detail::WorldState::ColliderOf(f);
            if (!c || !f->GetBody()->IsEnabled() || !filter->Accepts(*c)) return -1.0f;
            for (auto& h : *hits) {
                if (h.collider() != c) continue;
                // Another fixture of a listed collider counts only when it is nearer: fraction
                // 0.25 of a length of 40 is 10, which replaces a hit at 12.
                if (fraction * length < h.distance) {
                    h.point = FromB2(point);
                    h.normal = FromB2(normal);
                    h.distance = fraction * length;
                    h.fraction = fraction;
                }
                return firstOnly ? fraction : 1.0f;
            }
            // The ray was cut at the previous hit, so this one is no farther away and takes its
            // place.
            if (firstOnly) hits->clear();
            RaycastHit2D hit;
            hit.colliderRef = Ref<Collider2D>(c);
            hit.point = FromB2(point);
            hit.normal = FromB2(normal);
            hit.distance = fraction * length;
            hit.fraction = fraction;
            hits->push_back(hit);
            return firstOnly ? fraction : 1.0f;
        }
    };
    std::vector<RaycastHit2D>& cast = scratch.cast;
    cast.clear();
    Callback callback;
    callback.filter = &filter;
    callback.firstOnly = firstOnly;
    callback.hits = &cast;
    callback.length = maxDistance;
    w.world().RayCast(&callback, ToB2(origin), ToB2(origin + dir * maxDistance));
    // A collider already listed at the origin keeps that entry, so it does not appear a second
    // time where the ray meets one of its shapes.
    for (auto& h : cast) {
        bool already = std::any_of(hits.begin(), hits.end(),
                                   [&](const RaycastHit2D& x) { return x.collider() == h.collider(); });
        if (!already) hits.push_back(h);
    }
    auto nearer = [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; };
    // The same switch of method as in SortByDepth, for the same reason.
    if (hits.size() > 64)
        std::stable_sort(hits.begin(), hits.end(), nearer);
    else
        StableSort(hits, nearer);
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

}  // namespace

Vector2 Physics2D::gravity() {
    return FromB2(World().world().GetGravity());
}

void Physics2D::setGravity(Vector2 gravity) {
    World().world().SetGravity(ToB2(gravity));
    // A sleeping body would hang where it is under the new gravity, so dynamic bodies are woken.
    // Static and kinematic ones are not moved by gravity.
    for (b2Body* b = World().world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

bool Physics2D::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics2D::setQueriesHitTriggers(bool on) {
    World().queriesHitTriggers = on;
}
bool Physics2D::queriesStartInColliders() {
    return World().queriesStartInColliders;
}
void Physics2D::setQueriesStartInColliders(bool on) {
    World().queriesStartInColliders = on;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("IgnoreLayerCollision needs layers from 0 to 31");
        return;
    }
    // A set bit means the two layers collide. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in
    // row 5, so a lookup gives the same answer whichever layer comes first.
    auto& masks = World().layerMasks();
    for (auto [x, y] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}}) {
        if (ignore)
            masks[size_t(x)] &= ~(1u << y);
        else
            masks[size_t(x)] |= 1u << y;
    }
    // Comes after both rows are changed, so that refiltering works from the finished masks.
    World().RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer counts as not ignored, and unlike the setter this logs nothing.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !((World().layerMasks()[size_t(layerA)] >> layerB) & 1u);
}

unsigned Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? World().layerMasks()[size_t(layer)] : 0u;
}

void Physics2D::SetLayerCollisionMask(int layer, unsigned mask) {
    if (!ValidLayer(layer)) {
        Log::Error("SetLayerCollisionMask needs a layer from 0 to 31");
        return;
    }
    auto& masks = World().layerMasks();
    // The matrix stays symmetric: the row and the column change together.
    for (int other = 0; other < 32; ++other) {
        // For layer 2 and mask 1, row 2 ends with bit 0 alone, row 0 gains bit 2, and the other
        // rows lose their bit 2.
        bool on = (mask >> other) & 1u;
        for (auto [x, y] : {std::pair{layer, other}, std::pair{other, layer}}) {
            if (on)
                masks[size_t(x)] |= 1u << y;
            else
                masks[size_t(x)] &= ~(1u << y);
        }
    }
    World().RefilterAll();
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    World().SetIgnore(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return World().IsIgnored(a, b);
}

void Physics2D::SyncTransforms() {
    World().SyncTransforms();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                                float minDepth, float maxDepth) {
    const auto& hits =
        CastRay(origin, direction, distance, QueryFilter::FromMask(layerMask, minDepth, maxDepth), true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, float distance) {
    const auto& hits = CastRay(origin, direction, distance, QueryFilter::From(filter), false);
    // The hits are sorted, so a short span receives the nearest ones, and the returned count never
    // exceeds its size.
    size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return int(n);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                unsigned layerMask, float minDepth, float maxDepth) {
    // Returning by value copies the thread's list, so the result outlives later queries.
    return CastRay(origin, direction, distance, QueryFilter::FromMask(layerMask, minDepth, maxDepth), false);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask, float minDepth, float maxDepth) {
    const auto& found = PointOverlap(point, QueryFilter::FromMask(layerMask, minDepth, maxDepth));
    // The front has the smallest z; among equals it is the one the box query gave first.
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, unsigned layerMask, float minDepth,
                                                    float maxDepth) {
    return PointOverlap(point, QueryFilter::FromMask(layerMask, minDepth, maxDepth));
}

int Physics2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results) {
    return CopyOut(PointOverlap(point, QueryFilter::From(filter)), results);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, unsigned layerMask) {
    b2CircleShape c = Circle(radius);
    // A circle looks the same at every angle, so the rotation is 0. The depth range is left open
    // at both ends.
    const auto& found = ShapeOverlap(c, b2Transform(ToB2(center), b2Rot(0)),
                                     QueryFilter::FromMask(layerMask, -Infinity, Infinity));
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, unsigned layerMask) {
    b2CircleShape c = Circle(radius);
    return ShapeOverlap(c, b2Transform(ToB2(center), b2Rot(0)),
                        QueryFilter::FromMask(layerMask, -Infinity, Infinity));
}

int Physics2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results) {
    b2CircleShape c = Circle(radius);
    return CopyOut(ShapeOverlap(c, b2Transform(ToB2(center), b2Rot(0)), QueryFilter::From(filter)), results);
}

// The angle is in degrees; BoxOverlap converts it to radians.
Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, unsigned layerMask) {
    const auto& found =
        BoxOverlap(center, size, angle, QueryFilter::FromMask(layerMask, -Infinity, Infinity));
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  unsigned layerMask) {
    return BoxOverlap(center, size, angle, QueryFilter::FromMask(layerMask, -Infinity, Infinity));
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                          std::span<Collider2D*> results) {
    return CopyOut(BoxOverlap(center, size, angle, QueryFilter::From(filter)), results);
}

Collider2D* Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, unsigned layerMask) {
    const auto& found = AreaOverlap(pointA, pointB, QueryFilter::FromMask(layerMask, -Infinity, Infinity));
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 pointA, Vector2 pointB, unsigned layerMask) {
    return AreaOverlap(pointA, pointB, QueryFilter::FromMask(layerMask, -Infinity, Infinity));
}

int Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, const ContactFilter2D& filter,
                           std::span<Collider2D*> results) {
    return CopyOut(AreaOverlap(pointA, pointB, QueryFilter::From(filter)), results);
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) {
    QueryFilter qf = QueryFilter::From(filter);
    // Runs before the collider's own state is read, so the fixtures walked below are the ones in
    // place after preparation.
    World().PrepareShapes(qf);
    if (!collider.isInWorld()) return 0;
    const detail::ColliderState& s = *collider.state();
    QueryScratch& scratch = Scratch();
    std::vector<Collider2D*>& found = scratch.found;
    found.clear();
    for (b2Fixture* mine : s.fixtures) {
        const b2Shape* shape = mine->GetShape();
        const b2Transform& xf = mine->GetBody()->GetTransform();
        // Each child gets its own box query, so a long chain searches around its separate edges
        // and not over its whole extent.
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, child);
            World().QueryBox(box, scratch.fixtures);
            for (b2Fixture* f : scratch.fixtures) {
                Collider2D* c = detail::WorldState::ColliderOf(f);
                // Several of the collider's shapes may meet the same neighbour, which is still
                // listed once.
                if (!c || c == &collider || std::find(found.begin(), found.end(), c) != found.end()) continue;
                // While bodyRef is set, fixtures on the same body are skipped, so colliders
                // sharing that body are not reported as overlapping each other.
                if (s.bodyRef && f->GetBody() == mine->GetBody()) continue;
                if (!qf.Accepts(*c)) continue;
                const b2Shape* other = f->GetShape();
                for (int32 oc = 0; oc < other->GetChildCount(); ++oc) {
                    if (b2TestOverlap(shape, child, other, oc, xf, f->GetBody()->GetTransform())) {
                        found.push_back(c);
                        // One overlapping child settles this collider, so its remaining children
                        // need no test.
                        break;
                    }
                }
            }
        }
    }
    SortByDepth(found);
    return CopyOut(found, results);
}

ColliderDistance2D Physics2D::Distance(const Collider2D& a, const Collider2D& b) {
    ColliderDistance2D out;
    // A collider outside the world, or one measured against itself, gives the default result.
    if (!a.isInWorld() || !b.isInWorld() || &a == &b) return out;
    float best = std::numeric_limits<float>::max();
    for (b2Fixture* fa : a.state()->fixtures) {
        for (b2Fixture* fb : b.state()->fixtures) {
            const b2Shape* sa = fa->GetShape();
            const b2Shape* sb = fb->GetShape();
            for (int32 ca = 0; ca < sa->GetChildCount(); ++ca) {
                for (int32 cb = 0; cb < sb->GetChildCount(); ++cb) {
                    b2DistanceInput input;
                    input.proxyA.Set(sa, ca);
                    input.proxyB.Set(sb, cb);
                    input.transformA = fa->GetBody()->GetTransform();
                    input.transformB = fb->GetBody()->GetTransform();
                    // Includes the shapes' radii: circles of radius 1 with centres 5 apart are 3
                    // apart, not 5.
                    input.useRadii = true;
                    b2SimplexCache cache;
                    // A count of 0 makes b2Distance start afresh; without it the function would
                    // read the uninitialised cache.
                    cache.count = 0;
                    b2DistanceOutput result;
                    b2Distance(&result, &cache, &input);
                    bool overlapped = b2TestOverlap(sa, ca, sb, cb, input.transformA, input.transformB);
                    // An overlap counts as distance 0. As the comparison below is strict, the
                    // first overlapping pair is kept and later pairs cannot replace it.
                    float d = overlapped ? 0.0f : result.distance;
                    if (d < best) {
                        best = d;
                        out.isValid = true;
                        out.isOverlapped = overlapped;
                        out.distance = d;
                        out.pointA = FromB2(result.pointA);
                        out.pointB = FromB2(result.pointB);
                        Vector2 n = out.pointB - out.pointA;
                        // A unit vector from A towards B, or zero when the two points coincide and
                        // there is no direction to divide out.
                        out.normal = glm::length(n) > 0 ? n / glm::length(n) : Vector2(0.0f);
                    }
                }
            }
        }
    }
    return out;
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    return World().IsTouching(a, b);
}

bool Physics2D::IsTouchingLayers(const Collider2D& collider, unsigned layerMask) {
    return World().IsTouchingLayers(collider, layerMask);
}

}  // namespace engine
