#include "engine/physics/world_state.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::detail {

b2Joint* JointBuild::Create(b2JointDef& def) {
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = collideConnected;
    joint = world.world().CreateJoint(&def);
    return joint;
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

}  // namespace engine::detail
