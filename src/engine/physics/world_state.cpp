#include "engine/physics/world_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/polygon_decomposition.h"

namespace engine::detail {

// ---- Geometry helpers -------------------------------------------------------------------------

Pose2D WorldPose(const Transform& t) {
    Vector3 p = t.position();
    Vector3 right = t.rotation() * Vector3(1, 0, 0);
    return {Vector2(p.x, p.y), std::atan2(right.y, right.x)};
}

Vector2 Scale2D(const Transform& t) {
    Vector3 s = t.lossyScale();
    return Vector2(s.x, s.y);
}

Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
}

Pose2D Relative(const Pose2D& frame, const Pose2D& pose) {
    return {Rotate(pose.position - frame.position, -frame.angle), pose.angle - frame.angle};
}

bool CheckFinite(float value, const char* what) {
    if (std::isfinite(value)) return true;
    Log::Error(std::string("Physics ignored ") + what + ": it is not a finite number");
    return false;
}

bool CheckFinite(Vector2 value, const char* what) {
    return CheckFinite(value.x, what) && CheckFinite(value.y, what);
}

PairKey MakePairKey(ObjectId x, ObjectId y) {
    uint64_t a = x.Packed(), b = y.Packed();
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

b2Joint* JointBuild::Create(b2JointDef& def) {
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = collideConnected;
    joint = world.world().CreateJoint(&def);
    return joint;
}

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

// ---- Filters ----------------------------------------------------------------------------------

bool QueryFilter::Accepts(const Collider2D& c) const {
    if (!triggers && c.isTrigger()) return false;
    int layer = c.gameObject().layer();
    if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) return false;
    if (useDepth) {
        float z = c.transform().position().z;
        if (z < minDepth || z > maxDepth) return false;
    }
    return true;
}

QueryFilter QueryFilter::FromMask(unsigned mask, float minDepth, float maxDepth) {
    QueryFilter f;
    f.layerMask = mask;
    f.triggers = PhysicsModule::Current().queriesHitTriggers;
    f.useDepth = std::isfinite(minDepth) || std::isfinite(maxDepth);
    f.minDepth = minDepth;
    f.maxDepth = maxDepth;
    return f;
}

QueryFilter QueryFilter::From(const ContactFilter2D& filter) {
    QueryFilter f;
    f.layerMask = filter.useLayerMask ? filter.layerMask : ~0u;
    f.triggers = filter.useTriggers;
    f.useDepth = filter.useDepth;
    f.minDepth = filter.minDepth;
    f.maxDepth = filter.maxDepth;
    return f;
}

// ---- World ------------------------------------------------------------------------------------

WorldState::WorldState() : world_(b2Vec2(0.0f, -9.81f)) {
    layerMasks_.fill(~0u);
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
    world_.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_.CreateBody(&def);
}

WorldState::~WorldState() {
    // Components outlive nothing here: the engine destroys objects before its modules.
    world_.SetDestructionListener(nullptr);
}

Collider2D* WorldState::ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

bool WorldState::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    int la = a->state()->layer, lb = b->state()->layer;
    if (!((layerMasks_[size_t(la)] >> lb) & 1u)) return false;
    if (!ignored_.empty() && ignored_.count(MakePairKey(a->id(), b->id()))) return false;
    return true;
}

void WorldState::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    PairKey key = MakePairKey(a->id(), b->id());
    if (impactVelocity_.count(key)) return;
    Vector2 va = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    Vector2 vb = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    // Stored as the velocity of the collider with the larger id minus the other's.
    impactVelocity_[key] = key.b == b->id().Packed() ? vb - va : va - vb;
}

void WorldState::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    if (j && j->state()) {
        j->state()->joint = nullptr;
        j->state()->dirty = true;
    }
}

void WorldState::SayGoodbye(b2Fixture* fixture) {
    Collider2D* c = ColliderOf(fixture);
    if (!c || !c->state()) return;
    auto& list = c->state()->fixtures;
    list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
    if (list.empty()) c->state()->body = nullptr;
    MarkDirty(*c);
}

// ---- Bodies -----------------------------------------------------------------------------------

void WorldState::AddBody(Rigidbody2D& rb) {
    BodyState& s = *rb.state();
    if (s.body) return;
    Pose2D pose = WorldPose(rb.transform());
    if (!IsFinite(pose.position) || !std::isfinite(pose.angle)) {
        Log::Error("The rigid body on '" + rb.gameObject().name() +
                   "' sits at a place that is not finite; it starts at the origin");
        pose = Pose2D{};
    }
    b2BodyDef def;
    switch (rb.bodyType()) {
        case RigidbodyType2D::Dynamic:
            def.type = b2_dynamicBody;
            break;
        case RigidbodyType2D::Kinematic:
            def.type = b2_kinematicBody;
            break;
        case RigidbodyType2D::Static:
            def.type = b2_staticBody;
            break;
    }
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(rb.velocity());
    def.angularVelocity = rb.angularVelocity() * kDegToRad;
    def.linearDamping = rb.drag();
    def.angularDamping = rb.angularDrag();
    def.gravityScale = rb.gravityScale();
    def.allowSleep = rb.sleepMode() != RigidbodySleepMode2D::NeverSleep;
    def.awake = rb.sleepMode() != RigidbodySleepMode2D::StartAsleep;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
    def.enabled = rb.simulated();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    s.body = world_.CreateBody(&def);
    s.removing = false;
    s.syncedPosition = pose.position;
    s.syncedAngle = pose.angle;
    s.frozenPosition = pose.position;
    s.depth = 0;
    for (Transform* p = rb.transform().parent(); p; p = p->parent()) ++s.depth;
    bodies_.push_back(Ref<Rigidbody2D>(rb));
    bodiesSorted_ = false;

    // Colliders on this object and below now move with this body.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->state() && c->state()->listed && ResolveBody(*c) != c->state()->bodyRef.get()) RebuildNow(*c);
    ApplyMass(rb);
}

void WorldState::RemoveBody(Rigidbody2D& rb) {
    BodyState* s = rb.state();
    if (!s || !s->body) return;
    s->removing = true;
    std::vector<Collider2D*> attached;
    for (b2Fixture* f = s->body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f))
            if (std::find(attached.begin(), attached.end(), c) == attached.end()) attached.push_back(c);
    for (Collider2D* c : attached) DestroyFixtures(*c);
    world_.DestroyBody(s->body);  // its joints say goodbye and wait to be rebuilt
    s->body = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), Ref<Rigidbody2D>(rb)), bodies_.end());
    for (Collider2D* c : attached) RebuildNow(*c);
}

void WorldState::ApplyMass(Rigidbody2D& rb) {
    BodyState* s = rb.state();
    if (!s || !s->body || s->body->GetType() != b2_dynamicBody) return;
    s->body->ResetMassData();
    if (rb.useAutoMass()) return;
    b2MassData md;
    s->body->GetMassData(&md);
    float wanted = std::max(rb.mass(), 1e-4f);
    float centerInertia = md.I - md.mass * b2Dot(md.center, md.center);
    float ratio = md.mass > 0 ? wanted / md.mass : 0.0f;
    b2MassData out;
    out.mass = wanted;
    out.center = md.center;
    out.I = std::max(centerInertia * ratio, 0.0f) + wanted * b2Dot(md.center, md.center);
    // Box2D asserts that the inertia about the centre stays positive after its own subtraction;
    // a rounding loss there means the body has none to speak of.
    if (!(out.I - out.mass * b2Dot(out.center, out.center) > 0.0f)) out.I = 0.0f;
    s->body->SetMassData(&out);
}

void WorldState::SortBodies() {
    if (bodiesSorted_) return;
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Ref<Rigidbody2D>& a, const Ref<Rigidbody2D>& b) {
                         Rigidbody2D* x = a.get();
                         Rigidbody2D* y = b.get();
                         int dx = x && x->state() ? x->state()->depth : 0;
                         int dy = y && y->state() ? y->state()->depth : 0;
                         return dx < dy;
                     });
    bodiesSorted_ = true;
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
        colliders_.push_back(Ref<Collider2D>(c));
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
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), Ref<Collider2D>(c)), colliders_.end());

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
    s.bodyRef = rb ? Ref<Rigidbody2D>(rb) : Ref<Rigidbody2D>();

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

// ---- Joints -----------------------------------------------------------------------------------

void WorldState::AddJoint(Joint2D& j) {
    JointState& s = *j.state();
    if (!s.listed) {
        s.listed = true;
        joints_.push_back(Ref<Joint2D>(j));
    }
    // Made before the next step, so settings given right after adding the joint count.
    s.dirty = true;
}

void WorldState::RemoveJoint(Joint2D& j) {
    JointState* s = j.state();
    if (!s || !s->listed) return;
    DestroyJoint(j);
    s->listed = false;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), Ref<Joint2D>(j)), joints_.end());
}

void WorldState::MarkDirty(Joint2D& j) {
    if (JointState* s = j.state()) s->dirty = true;
}

void WorldState::DestroyJoint(Joint2D& j) {
    JointState& s = *j.state();
    if (s.joint) world_.DestroyJoint(s.joint);
    s.joint = nullptr;
}

bool WorldState::TryBuild(Joint2D& j) {
    JointState& s = *j.state();
    DestroyJoint(j);
    s.dirty = false;
    if (s.broken || !s.listed) return false;
    Rigidbody2D* own = j.attachedRigidbody();
    if (!own) {
        if (!s.warned)
            Log::Warning("The joint on '" + j.gameObject().name() + "' needs a rigid body on its object");
        s.warned = true;
        return false;
    }
    if (!own->state() || !own->state()->body) return false;
    Rigidbody2D* connected = nullptr;
    if (!j.ResolveConnectedBody(connected)) return false;
    b2Body* other = ground_;
    if (connected) {
        if (!connected->state() || !connected->state()->body) return false;
        other = connected->state()->body;
    }
    if (other == own->state()->body) {
        if (!s.warned)
            Log::Warning("The joint on '" + j.gameObject().name() + "' connects its body to itself");
        s.warned = true;
        return false;
    }
    JointBuild build{*this, *own, connected, own->state()->body, other, j.enableCollision()};
    if (!j.Build(build) || !build.joint) return false;
    build.joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
    s.joint = build.joint;
    s.ownScale = Scale2D(own->transform());
    s.connectedScale = connected ? Scale2D(connected->transform()) : Vector2(1.0f);
    s.builtOn = Ref<Rigidbody2D>(own);
    s.builtWith = connected ? Ref<Rigidbody2D>(connected) : Ref<Rigidbody2D>();
    s.warned = false;
    return true;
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

// ---- Queries ----------------------------------------------------------------------------------

std::vector<b2Fixture*> WorldState::QueryBox(const b2AABB& box) {
    struct Callback : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->IsEnabled()) found.push_back(f);
            return true;
        }
    } callback;
    world_.QueryAABB(&callback, box);
    return std::move(callback.found);
}

// ---- Stepping ---------------------------------------------------------------------------------

void WorldState::PrepareShapes() {
    std::vector<Ref<Collider2D>> dirty;
    dirty.swap(dirtyColliders_);
    for (auto& ref : dirty)
        if (Collider2D* c = ref.get())
            if (c->state() && c->state()->dirty) RebuildNow(*c);
}

void WorldState::SyncTransforms() {
    PrepareShapes();
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->state() || !rb->state()->body) continue;
        Transform& t = rb->transform();
        if (!t.hasChanged) continue;
        BodyState& s = *rb->state();
        Pose2D pose = WorldPose(t);
        if (!IsFinite(pose.position) || !std::isfinite(pose.angle)) {
            Log::Error("The object '" + rb->gameObject().name() +
                       "' was moved to a place that is not finite; it goes back to its body's place");
            PutBack(*rb);
            continue;
        }
        if (pose.position != s.syncedPosition || pose.angle != s.syncedAngle) {
            s.body->SetTransform(ToB2(pose.position), pose.angle);
            if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
            s.syncedPosition = pose.position;
            s.syncedAngle = pose.angle;
            s.frozenPosition = pose.position;
        }
    }
    for (auto& ref : colliders_) {
        Collider2D* c = ref.get();
        if (!c || !c->state()) continue;
        ColliderState& s = *c->state();
        if (s.layer != std::clamp(c->gameObject().layer(), 0, 31)) {
            s.layer = std::clamp(c->gameObject().layer(), 0, 31);
            for (b2Fixture* f : s.fixtures) f->Refilter();
        }
        if (!c->transform().hasChanged) continue;
        Rigidbody2D* rb = s.bodyRef.get();
        Pose2D rel =
            rb ? Relative(WorldPose(rb->transform()), WorldPose(c->transform())) : WorldPose(c->transform());
        Vector2 scale = Scale2D(c->transform());
        const float eps = 1e-5f;
        if (glm::length(rel.position - s.relativePose.position) > eps ||
            std::fabs(rel.angle - s.relativePose.angle) > eps || glm::length(scale - s.scale) > eps)
            RebuildNow(*c);
    }
    for (auto& ref : bodies_)
        if (Rigidbody2D* rb = ref.get()) rb->transform().hasChanged = false;
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.get()) c->transform().hasChanged = false;
}

void WorldState::BeforeStep(float dt) {
    SyncTransforms();
    for (auto& ref : joints_) {
        Joint2D* j = ref.get();
        if (!j || !j->state()) continue;
        JointState& s = *j->state();
        if (s.broken) continue;
        if (s.joint) {
            Rigidbody2D* own = s.builtOn.get();
            Rigidbody2D* connected = s.builtWith.get();
            bool scaled = own && glm::length(Scale2D(own->transform()) - s.ownScale) > 1e-6f;
            if (connected)
                scaled = scaled || glm::length(Scale2D(connected->transform()) - s.connectedScale) > 1e-6f;
            if (scaled) s.dirty = true;
        }
        if (s.dirty || !s.joint) TryBuild(*j);
    }
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->state() || !rb->state()->body) continue;
        BodyState& s = *rb->state();
        b2Body* body = s.body;
        if (body->GetType() == b2_staticBody) {
            s.movePending = s.rotatePending = false;
            continue;
        }
        if (s.movePending || s.rotatePending) {
            s.velocityBeforeMove = body->GetLinearVelocity();
            s.angularVelocityBeforeMove = body->GetAngularVelocity();
            if (s.movePending)
                body->SetLinearVelocity(ToB2((s.moveTarget - FromB2(body->GetPosition())) / dt));
            if (s.rotatePending) body->SetAngularVelocity((s.rotateTarget - body->GetAngle()) / dt);
            body->SetAwake(true);
        }
        unsigned frozen = rb->constraints();
        if (frozen & RigidbodyConstraints2D::FreezePosition) {
            b2Vec2 v = body->GetLinearVelocity();
            if (frozen & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
            if (frozen & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
            if (!s.movePending) s.frozenPosition = FromB2(body->GetPosition());
        }
    }
}

void WorldState::AfterStep(float) {
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->state() || !rb->state()->body) continue;
        BodyState& s = *rb->state();
        b2Body* body = s.body;
        if (body->GetType() == b2_staticBody) continue;
        unsigned frozen = rb->constraints();
        if (s.movePending || s.rotatePending) {
            // A kinematic body lands on the target exactly; a dynamic one got there as far as
            // gravity and contacts let it.
            if (body->GetType() == b2_kinematicBody) {
                b2Vec2 p = s.movePending ? ToB2(s.moveTarget) : body->GetPosition();
                float a = s.rotatePending ? s.rotateTarget : body->GetAngle();
                body->SetTransform(p, a);
            }
            body->SetLinearVelocity(s.movePending ? s.velocityBeforeMove : body->GetLinearVelocity());
            body->SetAngularVelocity(s.rotatePending ? s.angularVelocityBeforeMove
                                                     : body->GetAngularVelocity());
            if (s.movePending) s.frozenPosition = FromB2(body->GetPosition());
            s.movePending = s.rotatePending = false;
        }
        if (frozen & RigidbodyConstraints2D::FreezePosition) {
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (frozen & RigidbodyConstraints2D::FreezePositionX) p.x = s.frozenPosition.x, v.x = 0;
            if (frozen & RigidbodyConstraints2D::FreezePositionY) p.y = s.frozenPosition.y, v.y = 0;
            if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
    }
}

void WorldState::PutBack(Rigidbody2D& rb) {
    BodyState& s = *rb.state();
    Transform& t = rb.transform();
    float z = std::isfinite(t.position().z) ? t.position().z : 0.0f;
    b2Vec2 p = s.body->GetPosition();
    t.SetPositionAndRotation(Vector3(p.x, p.y, z),
                             QuaternionAngleAxis(s.body->GetAngle() * kRadToDeg, Vector3(0, 0, 1)));
    s.syncedPosition = FromB2(p);
    s.syncedAngle = s.body->GetAngle();
}

void WorldState::WriteTransform(Rigidbody2D& rb) {
    BodyState& s = *rb.state();
    b2Body* body = s.body;
    Transform& t = rb.transform();
    Pose2D now = WorldPose(t);
    Vector2 p = FromB2(body->GetPosition());
    float angle = body->GetAngle();
    if (p == now.position && std::fabs(std::remainder(angle - now.angle, 2.0f * b2_pi)) < 1e-7f) {
        s.syncedPosition = now.position;
        s.syncedAngle = now.angle;
        return;
    }
    // Only the turn about z changes; a tilt about x or y that the object has is kept.
    Quaternion tilt = QuaternionAngleAxis(-now.angle * kRadToDeg, Vector3(0, 0, 1)) * t.rotation();
    Quaternion rotation = QuaternionAngleAxis(angle * kRadToDeg, Vector3(0, 0, 1)) * tilt;
    t.SetPositionAndRotation(Vector3(p.x, p.y, t.position().z), glm::normalize(rotation));
    Pose2D written = WorldPose(t);
    s.syncedPosition = written.position;
    s.syncedAngle = written.angle;
}

void WorldState::WriteBack() {
    SortBodies();
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->state() || !rb->state()->body) continue;
        b2Body* body = rb->state()->body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled() || !body->IsAwake()) continue;
        WriteTransform(*rb);
    }
}

void WorldState::Step(float dt) {
    if (dt <= 0) return;
    BeforeStep(dt);
    world_.Step(dt, 8, 3);
    lastStep_ = dt;
    ++steps_;
    AfterStep(dt);
    WriteBack();
    CheckJointBreaks(dt);
    CollectContacts();
    DeliverJointBreaks();
    std::vector<Event> events;
    events.swap(events_);
    DeliverEvents(events);
}

void WorldState::CheckJointBreaks(float dt) {
    float invDt = 1.0f / dt;
    for (auto& ref : joints_) {
        Joint2D* j = ref.get();
        if (!j || !j->state() || !j->state()->joint) continue;
        if (!std::isfinite(j->breakForce()) && !std::isfinite(j->breakTorque())) continue;
        b2Joint* joint = j->state()->joint;
        float force = joint->GetReactionForce(invDt).Length();
        float torque = std::fabs(joint->GetReactionTorque(invDt));
        if (force >= j->breakForce() || torque >= j->breakTorque()) {
            DestroyJoint(*j);
            j->state()->broken = true;
            brokenJoints_.push_back(ref);
        }
    }
}

void WorldState::DeliverJointBreaks() {
    std::vector<Ref<Joint2D>> broken;
    broken.swap(brokenJoints_);
    for (auto& ref : broken) {
        Joint2D* j = ref.get();
        if (!j) continue;
        Ref<GameObject> go(j->gameObject());
        std::vector<Ref<Component>> targets;
        for (auto& c : j->gameObject().components()) targets.push_back(Ref<Component>(c.get()));
        for (auto& t : targets) {
            Component* c = t.get();
            Joint2D* joint = ref.get();
            if (!c || !joint) break;
            c->OnJointBreak2D(*joint);
        }
        if (Joint2D* joint = ref.get()) Destroy(*joint);
    }
}

// ---- Contacts ---------------------------------------------------------------------------------

Collision2D WorldState::MakeCollision(Collider2D& own, Collider2D& other, b2Contact* contact,
                                      bool ownIsA) const {
    Collision2D col;
    col.ownColliderRef = Ref<Collider2D>(own);
    col.otherColliderRef = Ref<Collider2D>(other);
    col.ownBodyRef = own.state() ? own.state()->bodyRef : Ref<Rigidbody2D>();
    col.otherBodyRef = other.state() ? other.state()->bodyRef : Ref<Rigidbody2D>();
    if (own.state() && own.state()->body && other.state() && other.state()->body)
        col.relativeVelocity =
            FromB2(other.state()->body->GetLinearVelocity()) - FromB2(own.state()->body->GetLinearVelocity());
    if (!contact) return col;
    const b2Manifold* m = contact->GetManifold();
    if (m->pointCount == 0) return col;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vector2 normal = FromB2(wm.normal) * (ownIsA ? -1.0f : 1.0f);
    col.contactCount = std::min(int(m->pointCount), 2);
    for (int i = 0; i < col.contactCount; ++i) {
        ContactPoint2D& p = col.contacts[size_t(i)];
        p.point = FromB2(wm.points[i]);
        p.normal = normal;
        p.separation = wm.separations[i];
        p.normalImpulse = m->points[i].normalImpulse;
    }
    return col;
}

void WorldState::AddPairEvents(EventKind kind, const Touch& touch, bool withContacts) {
    Collider2D* a = touch.a.get();
    Collider2D* b = touch.b.get();
    if (!a || !b) return;
    b2Contact* contact = withContacts ? touch.contact : nullptr;
    bool aIsFixtureA = contact && ColliderOf(contact->GetFixtureA()) == a;
    Collision2D ofA = MakeCollision(*a, *b, contact, aIsFixtureA);
    Collision2D ofB = MakeCollision(*b, *a, contact, !aIsFixtureA);
    if (kind == EventKind::CollisionEnter) {
        // The velocities before the contact was solved tell how hard the two met.
        PairKey key = MakePairKey(a->id(), b->id());
        auto it = impactVelocity_.find(key);
        if (it != impactVelocity_.end()) {
            Vector2 largerMinusSmaller = it->second;
            bool aIsLarger = key.b == a->id().Packed();
            ofA.relativeVelocity = aIsLarger ? -largerMinusSmaller : largerMinusSmaller;
            ofB.relativeVelocity = -ofA.relativeVelocity;
        }
    }
    events_.push_back({kind, ofA});
    events_.push_back({kind, ofB});
}

void WorldState::CollectContacts() {
    current_.clear();
    for (b2Contact* contact = world_.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) continue;
        auto [it, added] = current_.try_emplace(MakePairKey(a->id(), b->id()));
        if (!added) continue;
        it->second.a = Ref<Collider2D>(a);
        it->second.b = Ref<Collider2D>(b);
        it->second.contact = contact;
        it->second.trigger = a->isTrigger() || b->isTrigger();
    }
    for (auto& [key, touch] : current_) {
        auto before = touching_.find(key);
        if (before == touching_.end()) {
            AddPairEvents(touch.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, touch, true);
            continue;
        }
        // A pair that turned from trigger to solid (or back) ends and begins again.
        if (before->second.trigger != touch.trigger) {
            AddPairEvents(before->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                          before->second, false);
            AddPairEvents(touch.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, touch, true);
            continue;
        }
        b2Body* ba = touch.contact->GetFixtureA()->GetBody();
        b2Body* bb = touch.contact->GetFixtureB()->GetBody();
        if (!ba->IsAwake() && !bb->IsAwake()) continue;
        AddPairEvents(touch.trigger ? EventKind::TriggerStay : EventKind::CollisionStay, touch, true);
    }
    for (auto& [key, touch] : touching_)
        if (!current_.count(key))
            AddPairEvents(touch.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, touch, false);
    touching_.swap(current_);
    impactVelocity_.clear();
    // The contacts belong to this step only.
    for (auto& [key, touch] : touching_) touch.contact = nullptr;
}

void WorldState::DeliverEvents(std::vector<Event>& events) {
    std::vector<Ref<Component>> targets;
    for (Event& e : events) {
        Collider2D* own = e.collision.ownCollider();
        if (!own || !e.collision.otherCollider()) continue;
        std::array<Ref<GameObject>, 2> receivers{Ref<GameObject>(own->gameObject()), Ref<GameObject>()};
        if (Rigidbody2D* rb = e.collision.ownRigidbody())
            if (&rb->gameObject() != &own->gameObject()) receivers[1] = Ref<GameObject>(rb->gameObject());
        for (auto& receiver : receivers) {
            GameObject* go = receiver.get();
            if (!go || !go->activeInHierarchy()) continue;
            targets.clear();
            for (auto& c : go->components()) targets.push_back(Ref<Component>(c.get()));
            for (auto& t : targets) {
                Component* c = t.get();
                Collider2D* other = e.collision.otherCollider();
                if (!other || !e.collision.ownCollider()) break;
                if (!c) continue;
                switch (e.kind) {
                    case EventKind::CollisionEnter:
                        c->OnCollisionEnter2D(e.collision);
                        break;
                    case EventKind::CollisionStay:
                        c->OnCollisionStay2D(e.collision);
                        break;
                    case EventKind::CollisionExit:
                        c->OnCollisionExit2D(e.collision);
                        break;
                    case EventKind::TriggerEnter:
                        c->OnTriggerEnter2D(*other);
                        break;
                    case EventKind::TriggerStay:
                        c->OnTriggerStay2D(*other);
                        break;
                    case EventKind::TriggerExit:
                        c->OnTriggerExit2D(*other);
                        break;
                }
            }
        }
    }
}

}  // namespace engine::detail
