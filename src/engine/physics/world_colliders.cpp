#include "engine/physics/world_state.h"

#include <algorithm>

#include "engine/physics/polygon_decomposition.h"

namespace engine::detail {

// ---- Shapes -----------------------------------------------------------------------------------

namespace {

// Box2D merges corners closer than half the linear slop and needs some area; smaller pieces would
// make it fall back to a default box, so they are left out.
bool UsablePiece(const std::vector<Vector2>& piece) {
    if (piece.size() < 3 || piece.size() > size_t(b2_maxPolygonVertices)) return false;
    const float minGap = 0.5f * b2_linearSlop;
    for (size_t i = 0; i < piece.size(); ++i)
        for (size_t j = i + 1; j < piece.size(); ++j)
            if (glm::length(piece[i] - piece[j]) <= minGap) return false;
    return SignedArea(piece) > b2_epsilon * 10.0f;
}

}  // namespace

void ShapeSink::AddCircle(Vector2 center, float radius) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) || radius <= 0) return;
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.center = center;
    s.radius = radius;
    shapes.push_back(std::move(s));
}

void ShapeSink::AddBox(Vector2 center, Vector2 size) {
    Vector2 h = glm::abs(size) * 0.5f;
    std::vector<Vector2> corners = {center + Vector2(-h.x, -h.y), center + Vector2(h.x, -h.y),
                                    center + Vector2(h.x, h.y), center + Vector2(-h.x, h.y)};
    for (Vector2 p : corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!UsablePiece(corners)) return;
    Shape s;
    s.kind = Shape::Kind::Polygon;
    s.points = std::move(corners);
    shapes.push_back(std::move(s));
}

void ShapeSink::AddPath(std::span<const Vector2> path) {
    // Corners closer than Box2D can tell apart are welded first, so no piece loses them later.
    std::vector<Vector2> welded;
    welded.reserve(path.size());
    for (Vector2 p : path)
        if (welded.empty() || glm::length(p - welded.back()) > b2_linearSlop) welded.push_back(p);
    while (welded.size() > 1 && glm::length(welded.front() - welded.back()) <= b2_linearSlop)
        welded.pop_back();
    for (auto& piece : DecomposeConvex(welded, size_t(b2_maxPolygonVertices))) {
        if (!UsablePiece(piece)) continue;
        Shape s;
        s.kind = Shape::Kind::Polygon;
        s.points = std::move(piece);
        shapes.push_back(std::move(s));
    }
}

void ShapeSink::AddChain(std::span<const Vector2> points, bool loop) {
    std::vector<Vector2> kept;
    for (Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (kept.empty() || glm::length(p - kept.back()) > b2_linearSlop) kept.push_back(p);
    }
    if (loop)
        while (kept.size() > 1 && glm::length(kept.front() - kept.back()) <= b2_linearSlop) kept.pop_back();
    if (kept.size() < (loop ? 3u : 2u)) return;
    Shape s;
    s.kind = Shape::Kind::Chain;
    s.points = std::move(kept);
    s.loop = loop;
    shapes.push_back(std::move(s));
}

// ---- Colliders --------------------------------------------------------------------------------

Rigidbody2D* WorldState::ResolveBody(const Collider2D& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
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
    RebuildNow(c);
}

void WorldState::RemoveCollider(Collider2D& c) {
    ColliderState* s = c.state();
    if (!s || !s->listed) return;
    Rigidbody2D* rb = s->bodyRef.get();
    DestroyFixtures(c);
    if (rb) ApplyMass(*rb);
    s->listed = false;
    s->transform->RemoveWatcher();
    // As with bodies, the entry becomes a hole and holes are closed now and then.
    const size_t at = s->listIndex;
    if (at < colliders_.size() && colliders_[at] == Ref<Collider2D>(c))
        colliders_[at].reset();
    else
        for (auto& ref : colliders_)
            if (ref == Ref<Collider2D>(c)) ref.reset();
    if (++colliderHoles_ >= 64 && colliderHoles_ * 4 >= colliders_.size()) {
        std::erase_if(colliders_, [](const Ref<Collider2D>& ref) { return !ref.get(); });
        NumberColliders(0);
        colliderHoles_ = 0;
    }

    // Pairs it was part of end now, while both colliders still exist.
    std::vector<Event> exits;
    for (auto it = touching_.begin(); it != touching_.end();) {
        Collider2D* a = it->second.a.get();
        Collider2D* b = it->second.b.get();
        if (a == &c || b == &c) {
            if (a && b) {
                std::swap(events_, exits);
                AddPairEvents(it->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                              it->second, false);
                std::swap(events_, exits);
            }
            it = touching_.erase(it);
        } else {
            ++it;
        }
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
    if (ignored_.empty()) return;
    uint64_t id = c.id().Packed();
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->a == id || it->b == id)
            it = ignored_.erase(it);
        else
            ++it;
    }
}

void WorldState::DestroyFixtures(Collider2D& c) {
    ColliderState& s = *c.state();
    // Bodies resting on what goes away must notice it.
    if (s.body && !s.fixtures.empty())
        for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next)
            if (ColliderOf(e->contact->GetFixtureA()) == &c || ColliderOf(e->contact->GetFixtureB()) == &c)
                if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    if (s.body)
        for (b2Fixture* f : s.fixtures) s.body->DestroyFixture(f);
    s.fixtures.clear();
    s.body = nullptr;
    s.bodyRef.reset();
}

void WorldState::RebuildNow(Collider2D& c) {
    ColliderState& s = *c.state();
    s.dirty = false;
    if (!s.listed) return;
    Rigidbody2D* old = s.bodyRef.get();
    DestroyFixtures(c);
    BuildFixtures(c);
    Rigidbody2D* now = s.bodyRef.get();
    if (old && old != now) ApplyMass(*old);
    if (now) ApplyMass(*now);
    // A sleeping body would not look at the new shapes' contacts at all.
    if (s.body && s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
}

void WorldState::BuildFixtures(Collider2D& c) {
    ColliderState& s = *c.state();
    Rigidbody2D* rb = ResolveBody(c);
    b2Body* body = rb ? rb->state()->body : ground_;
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

    ShapeSink sink;
    c.AppendShapes(sink, s.scale);
    auto toBody = [&](Vector2 p) { return ToB2(rel.position + Rotate(p, rel.angle)); };

    b2FixtureDef def;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.density = 0.0f;  // set below, so the body's mass is worked out once rather than per shape
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (auto& shape : sink.shapes) {
        switch (shape.kind) {
            case ShapeSink::Shape::Kind::Circle: {
                b2CircleShape circle;
                circle.m_p = toBody(shape.center);
                circle.m_radius = shape.radius;
                def.shape = &circle;
                s.fixtures.push_back(body->CreateFixture(&def));
                break;
            }
            case ShapeSink::Shape::Kind::Polygon: {
                std::array<b2Vec2, b2_maxPolygonVertices> pts;
                for (size_t i = 0; i < shape.points.size(); ++i) pts[i] = toBody(shape.points[i]);
                b2PolygonShape polygon;
                polygon.Set(pts.data(), int32(shape.points.size()));
                def.shape = &polygon;
                s.fixtures.push_back(body->CreateFixture(&def));
                break;
            }
            case ShapeSink::Shape::Kind::Chain: {
                // Box2D's chains collide from one side only; single two-sided edges stop things from
                // both sides, as a wall or an outline should.
                size_t n = shape.points.size();
                size_t segments = shape.loop ? n : n - 1;
                for (size_t i = 0; i < segments; ++i) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(toBody(shape.points[i]), toBody(shape.points[(i + 1) % n]));
                    def.shape = &edge;
                    s.fixtures.push_back(body->CreateFixture(&def));
                }
                break;
            }
        }
    }
    for (b2Fixture* f : s.fixtures) f->SetDensity(c.density());
}

// ---- Layers and pairs -------------------------------------------------------------------------

void WorldState::RefilterAll() {
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.get())
            for (b2Fixture* f : c->state()->fixtures) f->Refilter();
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) b->SetAwake(b->GetType() != b2_staticBody);
}

void WorldState::SetIgnore(Collider2D& a, Collider2D& b, bool ignore) {
    PairKey key = MakePairKey(a.id(), b.id());
    bool changed = ignore ? ignored_.insert(key).second : ignored_.erase(key) > 0;
    if (!changed) return;
    for (Collider2D* c : {&a, &b}) {
        ColliderState* s = c->state();
        if (!s) continue;
        for (b2Fixture* f : s->fixtures) f->Refilter();
        if (s->body && s->body->GetType() != b2_staticBody) s->body->SetAwake(true);
    }
}

bool WorldState::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return ignored_.count(MakePairKey(a.id(), b.id())) > 0;
}

bool WorldState::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return touching_.count(MakePairKey(a.id(), b.id())) > 0;
}

bool WorldState::IsTouchingLayers(const Collider2D& c, unsigned mask) const {
    for (auto& [key, touch] : touching_) {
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
