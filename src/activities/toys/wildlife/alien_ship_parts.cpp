/*
 * Animates the saucer's decorations: lamps that jump to a random palette colour and fade back,
 * tentacles simulated as chains of damped springs and drawn as smooth curves, and a swaying force
 * for physical tentacle joints. A tentacle without a parent drives its own drawing: Update moves
 * the joints, converts them to the line's space and writes curve points for the LineRenderer. An
 * attached child skips its own Update; the parent moves it and puts the child's points ahead of
 * its own. One line thus runs from the child's tip through the root to the parent's tip.
 */
#include "activities/toys/wildlife/alien_ship_parts.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using engine::Vector3;

namespace {

constexpr float degToRad = 0.017453292f;

Vector3 Bezier(const Vector3& p0, const Vector3& h1, const Vector3& h2, const Vector3& p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * h1 + 3 * t * t * u * h2 + t * t * t * p3;
}

}  // namespace

// ---- Light

void AlienShipLight::Awake() {
    AmoebaObject::Awake();
    sprite = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* look = sprite.get()) originalColor = look->color;
}

void AlienShipLight::Start() {
    AmoebaObject::Start();
    timeToNextFlash = WildlifeRandom::InRange(timeToNextFlashDuration);
}

// The fade covers dt × 5 of the remaining gap, about 8% per frame at 60 frames a second, so it
// slows as it nears the resting colour. It runs before the countdown, so a new flash shows at full
// strength for its first frame.
void AlienShipLight::Update() {
    const float dt = engine::Time::deltaTime();
    if (engine::SpriteRenderer* look = sprite.get())
        look->color = engine::Color::Lerp(look->color, originalColor, dt * flashSpeed);
    timeToNextFlash -= dt;
    if (timeToNextFlash < 0) DoFlash();
}

void AlienShipLight::DoFlash() {
    timeToNextFlash = WildlifeRandom::InRange(timeToNextFlashDuration);
    // The pick is used as an index unchecked, so Range must leave out its upper bound: 0 to 6 for
    // the seven colours.
    const int pick = WildlifeRandom::Range(0, int(flashColors.size()));
    if (engine::SpriteRenderer* look = sprite.get()) look->color = flashColors[size_t(pick)];
}

// ---- Tentacle

engine::Transform& AlienTentacle::Frame() {
    engine::Transform* frame = frameOfReference.get();
    return frame ? *frame : transform();
}

void AlienTentacle::Awake() {
    AmoebaObject::Awake();
    SetUpJoints();
}

// May be called by the parent before this tentacle's own Awake, hence the flag: a second run would
// throw away the joints. They start in a straight row, at 0, 1.5 and 3 units from the root with
// the default values.
void AlienTentacle::SetUpJoints() {
    if (jointsSetUp) return;
    jointsSetUp = true;
    engine::Transform& frame = Frame();
    // The tentacle hangs to its own left.
    const Vector3 root = frame.InverseTransformPoint(transform().position());
    const Vector3 left = frame.InverseTransformDirection(-transform().right());
    joints.assign(size_t(std::max(numJoints, 0)), TentacleJoint{});
    for (int i = 0; i < int(joints.size()); ++i)
        joints[size_t(i)].position = root + left * (float(i) * jointDesiredDistance);
    // The child goes first because PreparePoints below adds the child's point count to the buffer
    // size. Setting the parent also makes the child prepare again, which switches off its own
    // line.
    if (AlienTentacle* child = attachedChildTentacle.get()) {
        child->SetUpJoints();
        child->setParentTentacle(this);
    }
    PreparePoints();
}

void AlienTentacle::setParentTentacle(AlienTentacle* parent) {
    _parentTentacle = parent;
    PreparePoints();
}

void AlienTentacle::Start() {
    AmoebaObject::Start();
    firstJointTargetAngle = WildlifeRandom::Range(-1.0f, 1.0f);
    NewFirstJointTarget();
}

void AlienTentacle::PreparePoints() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    // A child's points are drawn in its parent's line.
    if (engine::LineRenderer* line = lineRenderer.get()) line->setEnabled(!_parentTentacle.get());
    // Three points per curve with shared ends give 1 + 2 × (joints − 1) points: 5 for 3 joints,
    // and 10 in the buffer of a parent with such a child. The formula has pointsPerBezierCurve = 3
    // built in, so the two must change together.
    totalPoints = 2 * numJoints - 1;
    totalCurves = numJoints - 1;
    int count = std::max(totalPoints, 0);
    if (AlienTentacle* child = attachedChildTentacle.get()) count += std::max(child->totalPoints, 0);
    linePoints.assign(size_t(count), Vector3(0.0f));
    if (engine::LineRenderer* line = lineRenderer.get(); line && !_parentTentacle.get())
        line->positions.assign(size_t(count), Vector3(0.0f));
}

void AlienTentacle::NewFirstJointTarget() {
    firstJointChangeRemain = WildlifeRandom::InRange(firstJointChangeDuration);
    const float swing = WildlifeRandom::InRange(firstJointAngleRange);
    // The side alternates at each change; Start's random value settles the first one. Angle 0
    // points along the tentacle's own left, so 30 degrees at a distance of 1.5 gives about (−1.3,
    // 0.75).
    firstJointTargetAngle = firstJointTargetAngle > 0 ? -swing : swing;
    const float a = firstJointTargetAngle * degToRad;
    firstJointTarget = Vector3(-std::cos(a) * jointDesiredDistance, std::sin(a) * jointDesiredDistance, 0);
}

void AlienTentacle::UpdateJoints() {
    if (joints.empty()) return;
    engine::Transform& frame = Frame();
    joints[0].position = frame.InverseTransformPoint(transform().position());
    firstJointChangeRemain -= engine::Time::deltaTime();
    if (firstJointChangeRemain < 0) NewFirstJointTarget();
    // The cap keeps a long frame from overshooting the springs: at the top speed of 20 a joint
    // moves at most about 0.67 units per step. The swing countdown above uses the uncapped time.
    const float dt = std::min(engine::Time::deltaTime(), maxTimeStep);
    // The target is kept in the tentacle's own space but the joints in the frame's, so the
    // direction passes through world space.
    const Vector3 firstOffset =
        frame.InverseTransformDirection(transform().TransformDirection(firstJointTarget));
    // The first free joint chases the swinging target; later ones chase the straight extension of
    // the two before them. Going from root to tip, each sees its predecessors already moved in
    // this step, which passes the swing down the chain.
    for (size_t n = 1; n < joints.size(); ++n) {
        TentacleJoint& joint = joints[n];
        const Vector3 target =
            n == 1 ? joints[0].position + firstOffset
                   : joints[n - 1].position + (joints[n - 1].position - joints[n - 2].position);
        joint.accel = (target - joint.position) * targetPullForce;
        joint.velocity = joint.velocity * velocityDampen + joint.accel * dt;
        const float speed = glm::length(joint.velocity);
        if (speed > maxVelocity) joint.velocity *= maxVelocity / speed;
        joint.position += joint.velocity * dt;
    }
}

void AlienTentacle::CreateLine() {
    AlienTentacle* parent = _parentTentacle.get();
    engine::Transform& owner = parent ? parent->transform() : transform();
    // A child converts into its parent's space, not its own, because its points end up in the
    // parent's line.
    const engine::Matrix4x4 toSelf = owner.worldToLocalMatrix() * Frame().localToWorldMatrix();
    for (TentacleJoint& joint : joints) joint.positionInSelf = Vector3(toSelf * glm::vec4(joint.position, 1));
    if (parent) {
        // Written from the last slot backwards, the child's root comes last and meets the parent's
        // root, which is written next.
        WriteCurves(int(linePoints.size()) - 1, -1);
        return;
    }
    int index = 0;
    if (AlienTentacle* child = attachedChildTentacle.get()) {
        child->UpdateJoints();
        child->CreateLine();
        const std::vector<Vector3>& childPoints = child->linePoints;
        const size_t copied = std::min(childPoints.size(), linePoints.size());
        std::copy_n(childPoints.begin(), copied, linePoints.begin());
        index = int(copied);
    }
    WriteCurves(index, 1);
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositions(linePoints);
}

// Two handles meet at each inner joint, and the second is the exact opposite of the first, so the
// line passes through without a kink. The end curves have no neighbour on one side: their handle
// there is half the chord, plus a sixth of the span over three joints when there are that many.
// With two joints the curve is a straight line.
void AlienTentacle::WriteCurves(int index, int step) {
    const int n = int(joints.size());
    auto P = [this](int j) { return joints[size_t(j)].positionInSelf; };
    Vector3 previousEndOffset(0.0f);
    for (int k = 0; k < n - 1; ++k) {
        const Vector3 p0 = P(k), p3 = P(k + 1);
        Vector3 startOffset;
        if (k > 0) {
            startOffset = -previousEndOffset;
        } else {
            startOffset = (p3 - p0) * bezierHandleLengthFrac;
            if (n > 2) startOffset += (p0 - P(2)) * bezierHandlePullOutwardFrac;
        }
        Vector3 endOffset;
        if (k == n - 2) {
            endOffset = (p0 - p3) * bezierHandleLengthFrac;
            if (k > 0) endOffset += (p3 - P(k - 1)) * bezierHandlePullOutwardFrac;
        } else {
            endOffset = (P(k) - P(k + 2)) * 0.25f;
        }
        previousEndOffset = endOffset;
        const Vector3 h1 = p0 + startOffset, h2 = p3 + endOffset;
        // The curves share their end points: only the first writes its start.
        for (int i = k == 0 ? 0 : 1; i < pointsPerBezierCurve; ++i) {
            if (index < 0 || index >= int(linePoints.size())) return;
            const float t = float(i) / float(pointsPerBezierCurve - 1);
            linePoints[size_t(index)] = Bezier(p0, h1, h2, p3, t);
            index += step;
        }
    }
}

const std::vector<Vector3>& AlienTentacle::UpdateAndGetLinePoints() {
    UpdateJoints();
    CreateLine();
    return linePoints;
}

void AlienTentacle::Update() {
    // A child is moved and drawn by its parent.
    if (_parentTentacle.get()) return;
    UpdateAndGetLinePoints();
}

// ---- Joint wobble driver

Vector3 AlienTentacleJoint::OffsetInHead() const {
    engine::Rigidbody2D* head = alienHead.get();
    engine::Rigidbody2D* base = baseJoint.get();
    if (!head || !base) return Vector3(0.0f);
    const engine::Transform& space = head->transform();
    const Vector3 offset = space.InverseTransformPoint(transform().position()) -
                           space.InverseTransformPoint(base->transform().position());
    // Multiplying by the head's local scale undoes the shrinking or stretching that its local
    // space applies, so the deviation limit doesn't depend on that scale.
    return offset * space.localScale();
}

float AlienTentacleJoint::CurrentXOffset() const {
    return OffsetInHead().x;
}

float AlienTentacleJoint::CurrentYOffset() const {
    return OffsetInHead().y;
}

void AlienTentacleJoint::Start() {
    AmoebaObject::Start();
    body = GetComponent<engine::Rigidbody2D>();
    startingXOffset = CurrentXOffset();
    localAcceleration =
        engine::Vector2(0, WildlifeRandom::InRange(localYAccelerationRange) * WildlifeRandom::RandomSign());
    if (engine::Transform* parent = transform().parent()) previousParentPosition = parent->position();
}

// Across, the force is a spring back to the starting offset: 0.5 units too far right gives −10.
// Along y it ramps by the acceleration, reaching the limit of 100 from zero in a third of a second
// at 300. Past 0.1 units the acceleration reverses, while the force itself takes time to change
// sign. The sign test stops a new draw on every frame spent outside the limit.
void AlienTentacleJoint::Update() {
    localForce += localAcceleration * engine::Time::deltaTime();
    localForce.y = std::clamp(localForce.y, -maxLocalForce, maxLocalForce);
    localForce.x = (startingXOffset - CurrentXOffset()) * localXForce;
    const float y = CurrentYOffset();
    if (y > maxJointDeviation && localAcceleration.y > 0)
        localAcceleration.y = -WildlifeRandom::InRange(localYAccelerationRange);
    else if (y < -maxJointDeviation && localAcceleration.y < 0)
        localAcceleration.y = WildlifeRandom::InRange(localYAccelerationRange);
}

// Without a head body the local force is taken as already in world space.
void AlienTentacleJoint::FixedUpdate() {
    const Vector3 local(localForce.x * localForceScale, localForce.y * yForceMultiplier * localForceScale, 0);
    engine::Rigidbody2D* head = alienHead.get();
    worldForce = head ? head->transform().TransformDirection(local) : local;
    if (engine::Transform* parent = transform().parent()) previousParentPosition = parent->position();
}
