/*
 * Keeps Box2D joints in step with the joint components that describe them. Adding a joint only
 * lists it and marks it dirty; TryBuild later resolves the two bodies, hands them to the
 * component's Build in a JointBuild, and records the result in the joint's state. Length joints
 * share one tuning routine, used both when they are built and when their settings change on a live
 * joint.
 */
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

namespace {
void Tune(b2DistanceJoint& joint, const LengthTuning& t) {
    // The order matters because Box2D clamps each limit against the other. Going from a fixed
    // length of 5 to 2, a minimum still at 5 would hold the maximum at 5, so the minimum drops
    // first and is raised last.
    joint.SetMinLength(b2_linearSlop);
    if (t.frequency > 0) {
        // A spring only pulls towards its length.
        joint.SetMaxLength(b2_maxFloat);
        joint.SetLength(t.distance);
        float stiffness = 0, damper = 0;
        // The stiffness depends on the masses of both bodies, so the same frequency gives
        // different values for different pairs.
        b2LinearStiffness(stiffness, damper, t.frequency, t.dampingRatio, joint.GetBodyA(), joint.GetBodyB());
        joint.SetStiffness(stiffness);
        joint.SetDamping(damper);
    } else {
        // With a stiffness of 0 and a range of lengths Box2D only keeps the limits.
        joint.SetMaxLength(t.distance);
        joint.SetMinLength(t.maxOnly ? b2_linearSlop : t.distance);
        joint.SetLength(t.distance);
        joint.SetStiffness(0);
        joint.SetDamping(0);
    }
}
}  // namespace

// With autoDistance the length is measured between the anchors in world space and written back to
// the caller's distance. That value replaces the one in tuning.
bool BuildLengthJoint(JointBuild& build, float& distance, bool autoDistance, const LengthTuning& tuning) {
    if (autoDistance)
        distance = b2Distance(build.bodyA->GetWorldPoint(build.localAnchorA),
                              build.bodyB->GetWorldPoint(build.localAnchorB));
    b2DistanceJointDef def;
    def.localAnchorA = build.localAnchorA;
    def.localAnchorB = build.localAnchorB;
    def.length = distance;
    def.minLength = distance;
    def.maxLength = distance;
    auto* joint = static_cast<b2DistanceJoint*>(build.Create(def));
    if (!joint) return false;
    LengthTuning t = tuning;
    t.distance = distance;
    Tune(*joint, t);
    return true;
}

bool RetuneLengthJoint(JointState* state, const LengthTuning& tuning) {
    if (!state || !state->joint) return false;
    Tune(*static_cast<b2DistanceJoint*>(state->joint), tuning);
    // Sleeping bodies are not solved, so without waking them the new length would have no effect
    // yet.
    state->joint->GetBodyA()->SetAwake(true);
    state->joint->GetBodyB()->SetAwake(true);
    return true;
}

// ---- Joints -----------------------------------------------------------------------------------

void WorldState::AddJoint(Joint2D& j) {
    // Adding a listed joint again keeps its place and only asks for a rebuild.
    JointState& s = *j.state();
    if (!s.listed) {
        s.listed = true;
        s.listIndex = joints_.size();
        joints_.push_back(Ref<Joint2D>(j));
    }
    // Made before the next step, so settings given right after adding the joint count.
    s.dirty = true;
    jointsPending_ = true;
    breakLimitsKnown_ = false;
}

void WorldState::RemoveJoint(Joint2D& j) {
    JointState* s = j.state();
    if (!s || !s->listed) return;
    DestroyJoint(j);
    s->listed = false;
    // A growing body switches its joints off and on again to have them made at its new size: the
    // entry becomes a hole rather than the list closing up behind it each time. The joints left
    // keep their order, and one added again comes last.
    const Ref<Joint2D> self(j);
    if (LeaveHole(joints_, s->listIndex, jointHoles_,
                  [&self](const Ref<Joint2D>& ref) { return ref == self; }))
        for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->state()->listIndex = i;
}

void WorldState::MarkDirty(Joint2D& j) {
    if (JointState* s = j.state()) {
        s->dirty = true;
        jointsPending_ = true;
    }
}

void WorldState::DestroyJoint(Joint2D& j) {
    JointState& s = *j.state();
    if (s.joint) world_.DestroyJoint(s.joint);
    // Cleared so that a second call, as when TryBuild follows RemoveJoint, does not destroy the
    // same joint twice.
    s.joint = nullptr;
}

// Replaces any existing joint, and returns true only when a new one stands. The dirty flag is
// cleared before the checks, so a failed attempt also uses it up.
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
    // False gives up the build, while true with a null body ties the joint to the ground.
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
    // A success rearms the warning, so each run of failures logs once.
    s.warned = false;
    return true;
}

}  // namespace engine::detail
