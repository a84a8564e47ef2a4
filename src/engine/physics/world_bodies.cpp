#include "engine/physics/world_state.h"

#include <algorithm>

#include "engine/core/isolation.h"
#include "engine/core/log.h"

namespace engine::detail {

// ---- Bodies -----------------------------------------------------------------------------------

void WorldState::AddBody(Rigidbody2D& rb) {
    BodyState& s = *rb.state();
    if (s.body) return;
    detectionModesKnown_ = false;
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
    const Vector2 velocity = rb.velocity();
    const float angularVelocity = rb.angularVelocity() * kDegToRad;
    def.linearVelocity = ToB2(velocity);
    def.angularVelocity = angularVelocity;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearDamping = rb.drag();
    def.angularDamping = rb.angularDrag();
    def.gravityScale = rb.gravityScale();
    def.allowSleep = rb.sleepMode() != RigidbodySleepMode2D::NeverSleep;
    def.awake = rb.sleepMode() != RigidbodySleepMode2D::StartAsleep;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
    // A body set apart from the game's world (engine/core/isolation.h) takes part in nothing.
    def.enabled = rb.simulated() && !IsIsolated(rb.gameObject());
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    s.body = world_.CreateBody(&def);
    ++bodyChanges_;
    s.transform = &rb.transform();
    s.scale = Scale2D(rb.transform());
    s.removing = false;
    s.syncedPosition = pose.position;
    s.syncedAngle = pose.angle;
    s.frozenPosition = pose.position;
    s.depth = 0;
    for (Transform* p = rb.transform().parent(); p; p = p->parent()) ++s.depth;
    s.constraints = rb.constraints();
    // A frozen axis, or a move asked for before the body was taken out of the world.
    if (s.movePending || s.rotatePending || (s.constraints & RigidbodyConstraints2D::FreezePosition))
        Steer(rb);
    s.listIndex = bodies_.size();
    bodies_.push_back({Ref<Rigidbody2D>(rb), &s});
    bodiesSorted_ = false;
    s.transform->AddWatcher();

    // Colliders on this object and below now move with this body.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->state() && c->state()->listed && ResolveBody(*c) != c->state()->bodyRef.get()) RebuildNow(*c);
    ApplyMass(rb);
    // Given once the shapes have moved the centre of mass: Box2D would otherwise carry a turning
    // body's velocity over to the new centre and change it.
    if (s.body->IsAwake()) {
        s.body->SetLinearVelocity(ToB2(velocity));
        s.body->SetAngularVelocity(angularVelocity);
    }
}

void WorldState::RemoveBody(Rigidbody2D& rb) {
    BodyState* s = rb.state();
    if (!s || !s->body) return;
    detectionModesKnown_ = false;
    s->removing = true;
    ++bodyChanges_;
    std::vector<Collider2D*> attached;
    for (b2Fixture* f = s->body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f))
            if (std::find(attached.begin(), attached.end(), c) == attached.end()) attached.push_back(c);
    for (Collider2D* c : attached) DestroyFixtures(*c);
    world_.DestroyBody(s->body);  // its joints say goodbye and wait to be rebuilt
    s->body = nullptr;
    s->transform->RemoveWatcher();
    if (LeaveHole(bodies_, s->listIndex, bodyHoles_, [s](const BodyEntry& e) { return e.state == s; }))
        NumberBodies(0);
    for (Collider2D* c : attached) RebuildNow(*c);
}

void WorldState::Steer(Rigidbody2D& rb) {
    BodyState* s = rb.state();
    if (!s || s->steered) return;
    s->steered = true;
    steered_.push_back(Ref<Rigidbody2D>(rb));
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
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const BodyEntry& a, const BodyEntry& b) {
        int dx = a.ref.get() ? a.state->depth : 0;
        int dy = b.ref.get() ? b.state->depth : 0;
        return dx < dy;
    });
    NumberBodies(0);
    bodiesSorted_ = true;
}

void WorldState::NumberBodies(size_t from) {
    for (size_t i = from; i < bodies_.size(); ++i)
        if (bodies_[i].ref.get()) bodies_[i].state->listIndex = i;
}

void WorldState::NumberColliders(size_t from) {
    for (size_t i = from; i < colliders_.size(); ++i)
        if (Collider2D* c = colliders_[i].get())
            if (c->state()) c->state()->listIndex = i;
}

}  // namespace engine::detail
