#include "engine/physics/world_state.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/isolation.h"
#include "engine/physics/polygon_decomposition.h"

namespace engine::detail {

// ---- Shapes -----------------------------------------------------------------------------------

namespace {

// The largest squared distance whose float square root is at most `limit`: glm::length(d) <= limit
// exactly when glm::dot(d, d) <= SquaredLimit(limit), so distances are compared without the root.
float SquaredLimit(float limit) {
    float squared = limit * limit;
    while (squared > 0 && std::sqrt(squared) > limit) squared = std::nextafter(squared, 0.0f);
    while (std::sqrt(std::nextafter(squared, INFINITY)) <= limit) squared = std::nextafter(squared, INFINITY);
    return squared;
}
float SquaredLength(Vector2 d) {
    return glm::dot(d, d);
}

// Corners at most this far apart are welded into one.
const float kWeldSquared = SquaredLimit(b2_linearSlop);
// Box2D merges corners closer than half the linear slop.
const float kMinGapSquared = SquaredLimit(0.5f * b2_linearSlop);
// Corners further apart than that (a usable piece's) are beyond Box2D's weld too: their squared
// distance is the same number, and the largest square whose root is the gap is no smaller than the
// gap's square.
const bool kUsableIsUnwelded = kMinGapSquared >= 0.5f * b2_linearSlop * (0.5f * b2_linearSlop);

// Box2D merges corners closer than half the linear slop and needs some area; smaller pieces would
// make it fall back to a default box, so they are left out.
bool UsablePiece(std::span<const Vector2> piece) {
    if (piece.size() < 3 || piece.size() > size_t(b2_maxPolygonVertices)) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        for (size_t j = i + 1; j < piece.size(); ++j)
            if (SquaredLength(piece[i] - piece[j]) <= kMinGapSquared) return false;
    return SignedArea(piece) > b2_epsilon * 10.0f;
}

}  // namespace

ShapeSink::Shape& ShapeSink::Next(Shape::Kind kind) {
    if (count_ == shapes_.size()) shapes_.emplace_back();
    Shape& s = shapes_[count_++];
    s.kind = kind;
    s.points.clear();
    s.center = Vector2(0.0f);
    s.radius = 0.0f;
    s.loop = false;
    return s;
}

void ShapeSink::AddCircle(Vector2 center, float radius) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) || radius <= 0) return;
    Shape& s = Next(Shape::Kind::Circle);
    s.center = center;
    s.radius = radius;
}

void ShapeSink::AddBox(Vector2 center, Vector2 size) {
    Vector2 h = glm::abs(size) * 0.5f;
    const std::array<Vector2, 4> corners = {center + Vector2(-h.x, -h.y), center + Vector2(h.x, -h.y),
                                            center + Vector2(h.x, h.y), center + Vector2(-h.x, h.y)};
    for (Vector2 p : corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!UsablePiece(corners)) return;
    Next(Shape::Kind::Polygon).points.assign(corners.begin(), corners.end());
}

void ShapeSink::AddPath(std::span<const Vector2> path, ConvexSplit* last) {
    // Corners closer than Box2D can tell apart are welded first, so no piece loses them later.
    std::vector<Vector2>& welded = kept_;
    welded.clear();
    for (Vector2 p : path)
        if (welded.empty() || SquaredLength(p - welded.back()) > kWeldSquared) welded.push_back(p);
    while (welded.size() > 1 && SquaredLength(welded.front() - welded.back()) <= kWeldSquared)
        welded.pop_back();
    if (!last) {
        DecomposeConvex(welded, size_t(b2_maxPolygonVertices), pieces_);
    } else if (DecomposeConvex(welded, size_t(b2_maxPolygonVertices), pieces_, *last)) {
        // A piece taken again that the physics cannot use would leave a hole: split afresh.
        for (size_t i = 0; i < pieces_.size(); ++i)
            if (!UsablePiece(pieces_[i])) {
                last->Forget();
                DecomposeConvex(welded, size_t(b2_maxPolygonVertices), pieces_, *last);
                break;
            }
    }
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const std::span<const Vector2> piece = pieces_[i];
        if (!UsablePiece(piece)) continue;
        Next(Shape::Kind::Polygon).points.assign(piece.begin(), piece.end());
    }
}

void ShapeSink::AddChain(std::span<const Vector2> points, bool loop) {
    kept_.clear();
    for (Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (kept_.empty() || SquaredLength(p - kept_.back()) > kWeldSquared) kept_.push_back(p);
    }
    if (loop)
        while (kept_.size() > 1 && SquaredLength(kept_.front() - kept_.back()) <= kWeldSquared)
            kept_.pop_back();
    if (kept_.size() < (loop ? 3u : 2u)) return;
    Shape& s = Next(Shape::Kind::Chain);
    s.points.assign(kept_.begin(), kept_.end());
    s.loop = loop;
}

// ---- Colliders --------------------------------------------------------------------------------

Rigidbody2D* WorldState::ResolveBody(const Collider2D& c) const {
    ColliderState* s = c.state();
    if (!s) return FindBodyAbove(c);
    if (s->resolvedAtBodies == bodyChanges_ && s->resolvedAtHierarchy == Transform::hierarchyChangeCount()) {
        if (s->resolvedNone) return nullptr;
        if (Rigidbody2D* rb = s->resolved.get()) return rb;
    }
    Rigidbody2D* rb = FindBodyAbove(c);
    s->resolved = rb ? Ref<Rigidbody2D>(rb) : Ref<Rigidbody2D>();
    s->resolvedNone = !rb;
    s->resolvedAtBodies = bodyChanges_;
    s->resolvedAtHierarchy = Transform::hierarchyChangeCount();
    return rb;
}

Rigidbody2D* WorldState::FindBodyAbove(const Collider2D& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject().components()) {
            auto* rb = ComponentCast<Rigidbody2D>(comp.get());
            if (rb && rb->state() && rb->state()->body && !rb->state()->removing) return rb;
        }
    }
    return nullptr;
}

void WorldState::AddCollider(Collider2D& c) {
    ColliderState& s = *c.state();
    if (!s.listed) {
        s.listed = true;
        s.transform = &c.transform();
        s.listIndex = colliders_.size();
        colliders_.push_back(Ref<Collider2D>(c));
        layersSeen_ = ~uint64_t(0);
        s.transform->AddWatcher();
    }
    if (!s.ignoringKnown) {
        s.ignoringKnown = true;
        const uint64_t id = c.id().Packed();
        if (!ignoringUnknown_.empty() && ignoringUnknown_.erase(id) > 0) {
            std::vector<uint64_t> partners;
            for (const PairKey& key : ignored_) {
                if (key.a == id) partners.push_back(key.b);
                if (key.b == id && key.a != id) partners.push_back(key.a);
            }
            if (!partners.empty()) {
                std::sort(partners.begin(), partners.end());
                s.ignoreList = TakeIgnoreList(id);
                ignoreLists_[s.ignoreList].partners = std::move(partners);
            }
        }
    }
    RebuildNow(c);
}

void WorldState::RemoveCollider(Collider2D& c) {
    ColliderState* s = c.state();
    if (!s || !s->listed) return;
    Rigidbody2D* rb = s->bodyRef.get();
    DestroyFixtures(c);
    DestroyOwnBody(*s);
    if (s->dropListWhenRemoved) DropIgnoreList(*s);
    if (rb) ApplyMass(*rb);
    s->listed = false;
    s->transform->RemoveWatcher();
    const Ref<Collider2D> self(c);
    if (LeaveHole(colliders_, s->listIndex, colliderHoles_,
                  [&self](const Ref<Collider2D>& ref) { return ref == self; }))
        NumberColliders(0);

    // Pairs it was part of end now, while both colliders still exist.
    if (s->pairs == 0) return;
    std::vector<Event> exits;
    std::vector<std::pair<PairKey, Touch*>> ending;
    for (auto& [key, touch] : touching_)
        if (touch.a == Ref<Collider2D>(c) || touch.b == Ref<Collider2D>(c)) ending.push_back({key, &touch});
    std::sort(ending.begin(), ending.end(),
              [](const auto& x, const auto& y) { return x.second->order < y.second->order; });
    for (auto& [key, touch] : ending) {
        if (touch->reported && touch->a.get() && touch->b.get())
            AddPairEvents(touch->trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *touch, nullptr,
                          exits);
        EraseTouch(key, *touch);
    }
    if (!exits.empty()) DeliverEvents(exits);
}

void WorldState::MarkDirty(Collider2D& c) {
    ColliderState* s = c.state();
    if (!s || !s->listed || s->dirty) return;
    s->dirty = true;
    dirtyColliders_.push_back(Ref<Collider2D>(c));
}

void WorldState::ForgetCollider(Collider2D& c) {
    const uint64_t id = c.id().Packed();
    if (!ignoringUnknown_.empty()) ignoringUnknown_.erase(id);
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->a == id || it->b == id) {
            // The other collider's list forgets it too.
            const uint64_t other = it->a == id ? it->b : it->a;
            const ObjectId otherId{uint32_t(other), uint32_t(other >> 32)};
            if (auto* partner = static_cast<Collider2D*>(ObjectRegistry::Find(otherId));
                partner && partner != &c)
                if (ColliderState* ps = partner->state(); ps && ps->ignoreList)
                    std::erase(ignoreLists_[ps->ignoreList].partners, id);
            it = ignored_.erase(it);
        } else {
            ++it;
        }
    }
    ColliderState* s = c.state();
    if (!s || !s->ignoreList) return;
    // Its shapes may stay until the object goes: they keep an empty list till then.
    ignoreLists_[s->ignoreList].partners.clear();
    if (s->fixtures.empty() && !s->listed)
        DropIgnoreList(*s);
    else
        s->dropListWhenRemoved = true;
}

uint32_t WorldState::TakeIgnoreList(uint64_t id) {
    uint32_t n;
    if (!freeIgnoreLists_.empty()) {
        n = freeIgnoreLists_.back();
        freeIgnoreLists_.pop_back();
    } else {
        n = uint32_t(ignoreLists_.size());
        ignoreLists_.emplace_back();
    }
    ignoreLists_[n].id = id;
    ignoreLists_[n].partners.clear();
    return n;
}

void WorldState::DropIgnoreList(ColliderState& s) {
    s.dropListWhenRemoved = false;
    if (!s.ignoreList) return;
    ignoreLists_[s.ignoreList] = IgnoreList{};
    freeIgnoreLists_.push_back(s.ignoreList);
    s.ignoreList = 0;
}

b2Filter WorldState::FilterOf(const ColliderState& s) {
    // Box2D reads none of it: the world's own filter (ShouldCollide) replaces Box2D's.
    b2Filter filter;
    filter.categoryBits = uint16(s.layer);
    filter.maskBits = uint16(s.ignoreList & 0xFFFFu);
    filter.groupIndex = int16(uint16(s.ignoreList >> 16));
    return filter;
}

void WorldState::WakeTouching(const ColliderState& s) {
    if (!s.body || s.fixtures.empty()) return;
    for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next) {
        if (e->other->GetType() == b2_staticBody || e->other->IsAwake()) continue;
        const b2Fixture* fa = e->contact->GetFixtureA();
        const b2Fixture* fb = e->contact->GetFixtureB();
        for (b2Fixture* f : s.fixtures)
            if (f == fa || f == fb) {
                e->other->SetAwake(true);
                break;
            }
    }
}

void WorldState::DestroyFixtures(Collider2D& c) {
    ColliderState& s = *c.state();
    // Bodies resting on what goes away must notice it.
    WakeTouching(s);
    if (s.body)
        for (b2Fixture* f : s.fixtures) s.body->DestroyFixture(f);
    s.fixtures.clear();
    s.body = nullptr;
    s.bodyRef.reset();
}

void WorldState::DestroyOwnBody(ColliderState& s) {
    if (!s.ownBody) return;
    if (s.body == s.ownBody) {
        for (b2Fixture* f : s.fixtures) s.ownBody->DestroyFixture(f);
        s.fixtures.clear();
        s.body = nullptr;
    }
    world_.DestroyBody(s.ownBody);
    s.ownBody = nullptr;
}

void WorldState::RebuildNow(Collider2D& c) {
    ColliderState& s = *c.state();
    s.dirty = false;
    if (!s.listed) return;
    Rigidbody2D* old = s.bodyRef.get();
    Rigidbody2D* rb = ResolveBody(c);
    // Set apart from the game's world: a collider without a body puts no shapes on the world's
    // ground (one with a body has them on that body, which is disabled).
    if (!rb && IsIsolated(c.gameObject())) {
        DestroyFixtures(c);
        if (s.ownBody) DestroyOwnBody(s);
        return;
    }
    if (rb && s.ownBody) {
        DestroyFixtures(c);
        DestroyOwnBody(s);
    }
    if (!rb && s.body && !s.ownBody && s.body == ground_ && !old) {
        // A static collider made before that changes now will likely change again.
        DestroyFixtures(c);
        b2BodyDef def;
        def.type = b2_staticBody;
        s.ownBody = world_.CreateBody(&def);
    }
    b2Body* target = rb ? rb->state()->body : (s.ownBody ? s.ownBody : ground_);
    if (s.body && s.body == target && rb == old && !sinkInUse_) {
        // Same body: the fixtures are changed in place, so their contacts stay.
        Pose2D rel;
        if (rb) {
            rel = Relative(WorldPose(rb->transform()), WorldPose(c.transform()));
        } else {
            rel = WorldPose(c.transform());
        }
        s.scale = Scale2D(c.transform());
        const int layer = std::clamp(c.gameObject().layer(), 0, 31);
        const bool layerChanged = layer != s.layer;
        s.layer = layer;
        sinkInUse_ = true;
        sink_.Clear();
        c.AppendShapes(sink_, s.scale);
        ReshapeFixtures(c, sink_, rel);
        sinkInUse_ = false;
        if (layerChanged)
            for (b2Fixture* f : s.fixtures) f->SetFilterData(FilterOf(s));
    } else {
        DestroyFixtures(c);
        BuildFixtures(c, rb);
    }
    Rigidbody2D* now = s.bodyRef.get();
    if (old && old != now) ApplyMass(*old);
    if (now) ApplyMass(*now);
    // A sleeping body would not look at the new shapes' contacts at all.
    if (s.body && s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
}

namespace {

struct ShapePlacer {
    const Pose2D& rel;
    bool identity;
    b2Vec2 operator()(Vector2 p) const {
        return identity ? ToB2(p) : ToB2(rel.position + Rotate(p, rel.angle));
    }
};

// A corner whose turn from the line through its neighbours is below this sine lies on that line.
constexpr double kStraightSine = 2e-3;

int HullCorners(const b2Vec2* in, int count, b2Vec2* out) {
    count = std::clamp(count, 0, int(b2_maxPolygonVertices));
    // The corners from left to right (bottom to top where they stand one above another).
    std::array<int, b2_maxPolygonVertices> order{};
    for (int i = 0; i < count; ++i) {
        int j = i;
        const b2Vec2 p = in[i];
        for (; j > 0; --j) {
            const b2Vec2 q = in[order[size_t(j - 1)]];
            if (q.x < p.x || (q.x == p.x && q.y <= p.y)) break;
            order[size_t(j)] = order[size_t(j - 1)];
        }
        order[size_t(j)] = i;
    }
    const double weld = 0.5 * double(b2_linearSlop);
    // Whether b turns left from the line o -> a, clearly.
    const auto left = [in, weld](int o, int a, int b) {
        const double ax = double(in[a].x) - double(in[o].x), ay = double(in[a].y) - double(in[o].y);
        const double bx = double(in[b].x) - double(in[o].x), by = double(in[b].y) - double(in[o].y);
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la <= weld || lb <= weld) return false;
        return ax * by - ay * bx > kStraightSine * la * lb;
    };
    std::array<int, 2 * b2_maxPolygonVertices> hull{};
    int k = 0;
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && !left(hull[size_t(k - 2)], hull[size_t(k - 1)], order[size_t(i)])) --k;
        hull[size_t(k++)] = order[size_t(i)];
    }
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && !left(hull[size_t(k - 2)], hull[size_t(k - 1)], order[size_t(i)])) --k;
        hull[size_t(k++)] = order[size_t(i)];
    }
    const int corners = std::max(k - 1, 0);
    // Corners nearly on one another are one corner.
    int kept = 0;
    for (int i = 0; i < corners; ++i) {
        const b2Vec2 p = in[hull[size_t(i)]];
        if (kept > 0 && b2Distance(p, out[kept - 1]) <= 2 * b2_linearSlop) continue;
        out[kept++] = p;
    }
    while (kept > 1 && b2Distance(out[kept - 1], out[0]) <= 2 * b2_linearSlop) --kept;
    return kept;
}

// Whether Box2D's own wrap of these corners closes: its weld, then its gift wrap from the
// rightmost corner, step for step in the same single precision.
bool BoxTwoDWrapCloses(const b2Vec2* corners, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    std::array<b2Vec2, b2_maxPolygonVertices> ps;
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(corners[i], ps[size_t(j)]) >= weld * weld;
        if (unique) ps[size_t(n++)] = corners[i];
    }
    if (n < 3) return false;
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[size_t(i)].x;
        if (x > x0 || (x == x0 && ps[size_t(i)].y < ps[size_t(i0)].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int m = 0, ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return false;
        const b2Vec2 from = ps[size_t(ih)];
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[size_t(ie)] - from;
            const b2Vec2 v = ps[size_t(j)] - from;
            const float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    return m >= 3;
}

// Whether Box2D's wrap surely closes, found with less work than repeating it: Box2D welds none of
// the corners, and each corner lies strictly left of every edge of their ring as Box2D's own cross
// products find it. From each corner its wrap then takes the next one (a cross product turned
// round is the same number negated), so it comes round after as many corners as there are.
// `apart`: no two corners are as close as Box2D welds, known already.
bool RingWrapsAsItIs(const b2Vec2* corners, int count, bool apart) {
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count && !apart; ++i)
        for (int j = i + 1; j < count; ++j)
            if (b2DistanceSquared(corners[i], corners[j]) < weld * weld) return false;
    for (int i = 0; i < count; ++i) {
        const int next = i + 1 < count ? i + 1 : 0;
        const b2Vec2 edge = corners[next] - corners[i];
        for (int j = 0; j < count; ++j)
            if (j != i && j != next && !(b2Cross(edge, corners[j] - corners[i]) > 0.0f)) return false;
    }
    return true;
}

}  // namespace

void SetConvexPolygon(b2PolygonShape& polygon, const b2Vec2* corners, int count, bool usable) {
    // Corners Box2D wraps as they are go to it unchanged.
    if (RingWrapsAsItIs(corners, count, usable && kUsableIsUnwelded) || BoxTwoDWrapCloses(corners, count)) {
        polygon.Set(corners, count);
        return;
    }
    std::array<b2Vec2, b2_maxPolygonVertices> hull;
    const int n = HullCorners(corners, count, hull.data());
    if (n >= 3) {
        polygon.Set(hull.data(), n);
        return;
    }
    b2Vec2 low = corners[0], high = corners[0];
    for (int i = 1; i < count; ++i) {
        low = b2Min(low, corners[i]);
        high = b2Max(high, corners[i]);
    }
    const float half = 2 * b2_linearSlop;
    polygon.SetAsBox(std::max(0.5f * (high.x - low.x), half), std::max(0.5f * (high.y - low.y), half),
                     0.5f * (low + high), 0.0f);
}

namespace {

// Sets a Box2D shape of the right type from one of the sink's shapes; for a chain, only its
// segment `segment`.
void SetShape(b2Shape* shape, const ShapeSink::Shape& from, size_t segment, const ShapePlacer& place) {
    switch (from.kind) {
        case ShapeSink::Shape::Kind::Circle: {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p = place(from.center);
            circle->m_radius = from.radius;
            break;
        }
        case ShapeSink::Shape::Kind::Polygon: {
            std::array<b2Vec2, b2_maxPolygonVertices> pts;
            for (size_t i = 0; i < from.points.size(); ++i) pts[i] = place(from.points[i]);
            // Every polygon of the sink is a usable piece; placed as it is, its corners are too.
            SetConvexPolygon(*static_cast<b2PolygonShape*>(shape), pts.data(), int(from.points.size()),
                             place.identity);
            break;
        }
        case ShapeSink::Shape::Kind::Chain: {
            const size_t n = from.points.size();
            static_cast<b2EdgeShape*>(shape)->SetTwoSided(place(from.points[segment]),
                                                          place(from.points[(segment + 1) % n]));
            break;
        }
    }
}

b2Shape::Type TypeOf(ShapeSink::Shape::Kind kind) {
    switch (kind) {
        case ShapeSink::Shape::Kind::Circle:
            return b2Shape::e_circle;
        case ShapeSink::Shape::Kind::Polygon:
            return b2Shape::e_polygon;
        case ShapeSink::Shape::Kind::Chain:
            return b2Shape::e_edge;
    }
    return b2Shape::e_circle;
}

size_t Segments(const ShapeSink::Shape& shape) {
    if (shape.kind != ShapeSink::Shape::Kind::Chain) return 1;
    return shape.loop ? shape.points.size() : shape.points.size() - 1;
}

// Makes one fixture of a shape (a chain's segment) on `body`.
b2Fixture* MakeFixture(b2Body* body, b2FixtureDef& def, const ShapeSink::Shape& from, size_t segment,
                       const ShapePlacer& place) {
    switch (from.kind) {
        case ShapeSink::Shape::Kind::Circle: {
            b2CircleShape circle;
            SetShape(&circle, from, segment, place);
            def.shape = &circle;
            return body->CreateFixture(&def);
        }
        case ShapeSink::Shape::Kind::Polygon: {
            b2PolygonShape polygon;
            SetShape(&polygon, from, segment, place);
            def.shape = &polygon;
            return body->CreateFixture(&def);
        }
        case ShapeSink::Shape::Kind::Chain: {
            // Box2D's chains collide from one side only; single two-sided edges stop things from
            // both sides, as a wall or an outline should.
            b2EdgeShape edge;
            SetShape(&edge, from, segment, place);
            def.shape = &edge;
            return body->CreateFixture(&def);
        }
    }
    return nullptr;
}

b2FixtureDef FixtureDef(const Collider2D& c, const b2Filter& filter) {
    b2FixtureDef def;
    def.filter = filter;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.density = 0.0f;  // set after, so the body's mass is worked out once rather than per shape
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return def;
}

}  // namespace

void WorldState::ReshapeFixtures(Collider2D& c, const ShapeSink& sink, const Pose2D& rel) {
    ColliderState& s = *c.state();
    b2Body* body = s.body;
    s.relativePose = rel;
    // Resting bodies notice the change.
    WakeTouching(s);
    const bool own = body == s.ownBody && body != nullptr;
    const ShapePlacer place{rel, own};
    // Fixtures are matched to shapes in order while their kinds agree; the rest are made again.
    size_t used = 0;
    bool matching = true;
    b2FixtureDef def = FixtureDef(c, FilterOf(s));
    for (const ShapeSink::Shape& shape : sink.shapes()) {
        for (size_t seg = 0; seg < Segments(shape); ++seg, ++used) {
            if (matching && used < s.fixtures.size() && s.fixtures[used]->GetType() == TypeOf(shape.kind)) {
                b2Fixture* f = s.fixtures[used];
                SetShape(f->GetShape(), shape, seg, place);
                f->SetFriction(def.friction);
                f->SetRestitution(def.restitution);
                if (f->IsSensor() != def.isSensor) f->SetSensor(def.isSensor);
                continue;
            }
            if (matching) {
                matching = false;
                for (size_t i = used; i < s.fixtures.size(); ++i) body->DestroyFixture(s.fixtures[i]);
                s.fixtures.resize(used);
            }
            s.fixtures.push_back(MakeFixture(body, def, shape, seg, place));
        }
    }
    if (matching && used < s.fixtures.size()) {
        for (size_t i = used; i < s.fixtures.size(); ++i) body->DestroyFixture(s.fixtures[i]);
        s.fixtures.resize(used);
    }
    for (b2Fixture* f : s.fixtures) f->SetDensity(c.density());
    // Placing the body again tells the broad phase the kept shapes' new boxes.
    if (own)
        body->SetTransform(ToB2(rel.position), rel.angle);
    else
        body->SetTransform(body->GetPosition(), body->GetAngle());
}

void WorldState::BuildFixtures(Collider2D& c, Rigidbody2D* rb) {
    ColliderState& s = *c.state();
    b2Body* body = rb ? rb->state()->body : (s.ownBody ? s.ownBody : ground_);
    // Shapes live in the body's frame (the ground's frame is the world's).
    Pose2D rel =
        rb ? Relative(WorldPose(rb->transform()), WorldPose(c.transform())) : WorldPose(c.transform());
    s.relativePose = rel;
    s.scale = Scale2D(c.transform());
    s.layer = std::clamp(c.gameObject().layer(), 0, 31);
    s.body = body;
    Ref<Rigidbody2D> bodyRef = rb ? Ref<Rigidbody2D>(rb) : Ref<Rigidbody2D>();
    if (!(bodyRef == s.bodyRef)) ++bodyLinks_;  // who listens for its pairs may change
    s.bodyRef = bodyRef;

    const bool own = !rb && s.ownBody;
    if (own) body->SetTransform(ToB2(rel.position), rel.angle);
    const ShapePlacer place{rel, own};
    ShapeSink local;
    ShapeSink& sink = sinkInUse_ ? local : sink_;
    const bool wasInUse = sinkInUse_;
    sinkInUse_ = true;
    sink.Clear();
    c.AppendShapes(sink, s.scale);
    b2FixtureDef def = FixtureDef(c, FilterOf(s));
    for (const ShapeSink::Shape& shape : sink.shapes())
        for (size_t seg = 0; seg < Segments(shape); ++seg)
            s.fixtures.push_back(MakeFixture(body, def, shape, seg, place));
    sinkInUse_ = wasInUse;
    for (b2Fixture* f : s.fixtures) f->SetDensity(c.density());
}

// ---- Layers and pairs -------------------------------------------------------------------------

void WorldState::RefilterAll() {
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.get())
            for (b2Fixture* f : c->state()->fixtures) f->Refilter();
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) b->SetAwake(b->GetType() != b2_staticBody);
}

void WorldState::NoteIgnore(Collider2D& c, uint64_t other, bool ignore) {
    ColliderState* s = c.state();
    if (!s || !s->ignoringKnown) {
        // Its list is made from the world's pairs when it comes into the world.
        ignoringUnknown_.insert(c.id().Packed());
        return;
    }
    if (!s->ignoreList) {
        if (!ignore) return;
        s->ignoreList = TakeIgnoreList(c.id().Packed());  // its fixtures are given it right after
    }
    std::vector<uint64_t>& partners = ignoreLists_[s->ignoreList].partners;
    auto at = std::lower_bound(partners.begin(), partners.end(), other);
    const bool listed = at != partners.end() && *at == other;
    if (ignore && !listed) partners.insert(at, other);
    if (!ignore && listed) partners.erase(at);
}

void WorldState::SetIgnore(Collider2D& a, Collider2D& b, bool ignore) {
    PairKey key = MakePairKey(a.id(), b.id());
    bool changed = ignore ? ignored_.insert(key).second : ignored_.erase(key) > 0;
    if (!changed) return;
    NoteIgnore(a, b.id().Packed(), ignore);
    if (&b != &a) NoteIgnore(b, a.id().Packed(), ignore);
    for (Collider2D* c : {&a, &b}) {
        ColliderState* s = c->state();
        if (!s) continue;
        for (b2Fixture* f : s->fixtures) f->SetFilterData(FilterOf(*s));
        if (s->body && s->body->GetType() != b2_staticBody) s->body->SetAwake(true);
    }
}

bool WorldState::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return ignored_.count(MakePairKey(a.id(), b.id())) > 0;
}

bool WorldState::IsTouching(const Collider2D& a, const Collider2D& b) const {
    auto it = touching_.find(MakePairKey(a.id(), b.id()));
    return it != touching_.end() && it->second.reported;
}

bool WorldState::IsTouchingLayers(const Collider2D& c, unsigned mask) const {
    for (auto& [key, touch] : touching_) {
        if (!touch.reported) continue;
        Collider2D* a = touch.a.get();
        Collider2D* b = touch.b.get();
        if (!a || !b) continue;
        Collider2D* other = a == &c ? b : (b == &c ? a : nullptr);
        if (!other) continue;
        int layer = other->gameObject().layer();
        if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u)) return true;
    }
    return false;
}

}  // namespace engine::detail
