/*
 * Sizes, joins, steers and feeds the circles a microbe is built from. On waking, a segment hands
 * its own joints to the segments they connect to and registers with its microbe. Scaling changes
 * only the circle radius and, on request, the position; the next physics step notices the new
 * radius and moves the joint anchors to match. The head then reads its aim from the microbe and
 * pushes and turns its own body, while collisions pass food back to the microbe.
 */
#include "activities/microscope/microbe_segment.h"

#include <algorithm>
#include <cmath>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_food.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

// The signed angle in degrees from a to b, counter-clockwise positive.
float SignedAngle(engine::Vector2 a, engine::Vector2 b) {
    // The cross product gives the sign and the dot product the side, so neither vector needs unit
    // length: from (1, 0) to (0, 1) gives +90. A zero vector gives 0.
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

}  // namespace

MicrobeSegment::IncomingJoint::IncomingJoint(MicrobeSegment& self, MicrobeSegment& origin, engine::Joint2D& j)
    : joint(&j), originSegment(&origin), selfSegment(&self) {
    // The exact kind of the joint decides which anchor follows this segment's size.
    fixedJoint = dynamic_cast<engine::FixedJoint2D*>(&j);
    hingeJoint = dynamic_cast<engine::HingeJoint2D*>(&j);
    distanceJoint = dynamic_cast<engine::DistanceJoint2D*>(&j);
    springJoint = dynamic_cast<engine::SpringJoint2D*>(&j);
    // Both baselines are the radius at registration, so the anchor read below counts as correct
    // for that size.
    previousSelfScale = initialSelfScale = self.CurrentWorldRadius();
    if (auto* anchored = dynamic_cast<engine::AnchoredJoint2D*>(&j);
        anchored && (fixedJoint || hingeJoint || distanceJoint || springJoint))
        initialConnectedAnchor = anchored->connectedAnchor();
}

bool MicrobeSegment::IncomingJoint::Update() {
    MicrobeSegment* self = selfSegment.get();
    engine::Joint2D* j = joint.get();
    if (!self || !j) return false;
    const float r = self->CurrentWorldRadius();
    // The last applied radius stays put while the change is within the tolerance, so slow growth
    // adds up until it is worth an adjustment.
    if (std::abs(previousSelfScale - r) <= 0.0001f) return false;
    engine::AnchoredJoint2D* anchored = nullptr;
    if (engine::FixedJoint2D* f = fixedJoint.get())
        anchored = f;
    else if (engine::HingeJoint2D* h = hingeJoint.get())
        anchored = h;
    else if (engine::DistanceJoint2D* d = distanceJoint.get())
        anchored = d;
    else if (engine::SpringJoint2D* s = springJoint.get())
        anchored = s;
    // Scaling starts from the first anchor and radius, not the last ones, so rounding errors don't
    // build up. With radius 2 and anchor (1, 0) at registration, radius 3 gives (1.5, 0). A zero
    // first radius would divide by zero and leaves the anchor alone.
    if (anchored && initialSelfScale > 0) {
        anchored->setAutoConfigureConnectedAnchor(false);
        anchored->setConnectedAnchor(initialConnectedAnchor * (r / initialSelfScale));
    }
    // Switched off and on, the physics takes the new anchor.
    j->setEnabled(false);
    j->setEnabled(true);
    previousSelfScale = r;
    return true;
}

// Looked up on first use rather than in Awake, because another segment's Awake can reach this one
// through AddIncomingJoints before its own has run.
engine::CircleCollider2D* MicrobeSegment::circleCollider() const {
    if (!circleCollider_) circleCollider_ = GetComponent<engine::CircleCollider2D>();
    return circleCollider_.get();
}

engine::Rigidbody2D* MicrobeSegment::rb() const {
    if (!rb_) rb_ = GetComponent<engine::Rigidbody2D>();
    return rb_.get();
}

const std::vector<engine::Ref<engine::Joint2D>>& MicrobeSegment::joints() const {
    // The flag, not an empty list, marks the search as done, so a segment without joints isn't
    // searched again. Joints added after the first call are not picked up.
    if (!jointsFound_) {
        jointsFound_ = true;
        for (engine::Joint2D* j : gameObject().GetComponents<engine::Joint2D>()) joints_.emplace_back(j);
    }
    return joints_;
}

float MicrobeSegment::CurrentWorldRadius() const {
    const engine::CircleCollider2D* circle = circleCollider();
    // Only the x scale counts, so the circle is taken to be uniformly scaled. Without a collider
    // the radius is 0, which IncomingJoint::Update guards against.
    return circle ? circle->radius() * transform().lossyScale().x : 0;
}

void MicrobeSegment::ScaleSegments(float scaleBy, std::optional<engine::Vector3> repositionAround) {
    if (engine::CircleCollider2D* circle = circleCollider()) circle->setRadius(circle->radius() * scaleBy);
    if (repositionAround) {
        const engine::Vector3 p = transform().position();
        const engine::Vector3& c = *repositionAround;
        // Distances from the centre grow by the same factor as the radius: centre x 10, own x 14
        // and factor 1.5 give 16. The z comes from the centre, not from the segment.
        transform().setPosition({c.x + (p.x - c.x) * scaleBy, c.y + (p.y - c.y) * scaleBy, c.z});
    }
    for (const auto& ref : flagella)
        if (Flagellum* flagellum = ref.get()) flagellum->ScaleSegments(scaleBy, repositionAround);
}

void MicrobeSegment::AddIncomingJoints(MicrobeSegment& segment) {
    engine::Rigidbody2D* own = rb();
    if (!own) return;
    for (const auto& ref : segment.joints()) {
        engine::Joint2D* j = ref.get();
        // The other segment may hold on to several bodies; only joints that end at this one's body
        // matter here.
        if (!j || j->connectedBody() != own) continue;
        // Registering the same segment twice must not add a second entry, so a joint is recognised
        // by its address.
        const bool known = std::any_of(incomingJoints.begin(), incomingJoints.end(),
                                       [&](const IncomingJoint& e) { return e.joint.get() == j; });
        if (!known) incomingJoints.emplace_back(*this, segment, *j);
    }
}

void MicrobeSegment::Awake() {
    microbe_ = GetComponentInParent<Microbe>(true);
    for (Flagellum* flagellum : gameObject().GetComponents<Flagellum>()) flagella.emplace_back(flagellum);
    for (const auto& ref : joints())
        if (engine::Joint2D* j = ref.get())
            if (engine::Rigidbody2D* other = j->connectedBody())
                if (auto* target = other->GetComponent<MicrobeSegment>()) target->AddIncomingJoints(*this);
    if (Microbe* owner = microbe_.get()) owner->AddSegment(*this);
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->setEnabled(false);
}

void MicrobeSegment::FixedUpdate() {
    // Anchors are brought up to date before the head is pushed, so the force acts on joints that
    // fit the current size.
    for (IncomingJoint& entry : incomingJoints) entry.Update();
    if (isHead) SteerHead();
}

void MicrobeSegment::SteerHead() {
    Microbe* owner = microbe_.get();
    engine::Rigidbody2D* body = rb();
    if (!owner || !body || owner->isDead()) return;
    MicrobeFood* food = owner->targetObject();
    // Active food wins over the plain target point; food that has been deactivated is ignored even
    // while the microbe still refers to it.
    const engine::Vector2 aim = food && food->gameObject().activeInHierarchy()
                                    ? engine::Vector2(food->transform().position())
                                    : owner->target();
    const engine::Vector2 position(transform().position());
    engine::Vector2 dir = aim - position;
    // Normalizing a zero vector would give NaN. Left at zero when the head is on its aim, it
    // yields no force and an angle of 0, hence no turn.
    if (glm::dot(dir, dir) > 0) dir = glm::normalize(dir);
    const engine::Vector2 facing(transform().up());
    const float angle = SignedAngle(dir, facing);
    // A head with a direction pushes only when it faces within 45 degrees of the aim; otherwise it
    // turns on the spot first.
    if (!headHasDirection || std::abs(angle) < headPushMaxAngle)
        body->AddForce(dir * owner->ForwardForceMultiplier() * headPushForce * owner->microbeSqrRootMass());
    // Facing up with the aim to the right gives an angle of +90; at a 0.02 s step and multiplier 1
    // that is a turn of 18 degrees, subtracted below to rotate clockwise towards the aim. The
    // clamp needs a maxHeadTurnAngle that isn't negative.
    const float turn = std::clamp(
        angle * headRotateToTargetSpeed * engine::Time::fixedDeltaTime() * owner->TurnForceMultiplier(),
        -owner->maxHeadTurnAngle, owner->maxHeadTurnAngle);
    body->MoveRotation(body->rotation() - turn);
}

void MicrobeSegment::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!canEat) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || other->tag() != "Food") return;
    MicrobeFood* food = other->GetComponent<MicrobeFood>();
    if (!food || !food->CanEat()) return;
    if (Microbe* owner = microbe_.get()) owner->EatFood(this, food);
}
