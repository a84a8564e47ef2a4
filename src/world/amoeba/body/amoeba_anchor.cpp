/*
 * Runs an anchor's two loops over shared fields. Each frame, Update ramps the fixed joint's
 * points, recomputes the size once a second, puts the anchor back inside the ring and, if the
 * scale has changed, works out the joint points again. Each physics step, FixedUpdate moves the
 * spring lengths and applies the puff force and the movement forces gathered for the frame. Start
 * has to run before the fixed joint and the controller know this anchor, while mass and drag are
 * captured on first need, before fixing overwrites them.
 */
#include "world/amoeba/body/amoeba_anchor.h"

#include <algorithm>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_maker_records.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace {

// Compares the squared length, so vectors shorter than 1e-5 count as zero; KeepInside relies on
// this before it normalises.
bool IsZero(engine::Vector2 v) {
    return glm::dot(v, v) < 1e-10f;
}

// Positive when b points to the left of a, negative when to the right: (1, 0) and (0, 1) give 1.
float Cross(engine::Vector2 a, engine::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// The component ends up enabled, even if it was disabled before the call.
void Refresh(engine::Component& component) {
    component.setEnabled(false);
    component.setEnabled(true);
}

}  // namespace

const Range::FloatRange AmoebaAnchor::oneRange(2.5f, 2.5f);

// The row index is the sphere count minus one. The first five rows are all 1, so hunger and
// pudginess change nothing up to five spheres.
const std::array<AmoebaAnchor::FullnessScale, 12> AmoebaAnchor::fullnessScales = {{
    {{1, 1}, {1, 1}, {1, 1}},
    {{1, 1}, {1, 1}, {1, 1}},
    {{1, 1}, {1, 1}, {1, 1}},
    {{1, 1}, {1, 1}, {1, 1}},
    {{1, 1}, {1, 1}, {1, 1}},
    {{0.75f, 0.9f}, {1, 1.1f}, {1.55f, 1.65f}},
    {{0.75f, 0.9f}, {1, 1.2f}, {1.7f, 1.8f}},
    {{0.75f, 0.9f}, {1.1f, 1.25f}, {1.85f, 1.95f}},
    {{0.75f, 0.9f}, {1.15f, 1.35f}, {2, 2.1f}},
    {{0.75f, 0.9f}, {1.2f, 1.45f}, {2.1f, 2.2f}},
    {{0.75f, 0.9f}, {1.25f, 1.55f}, {2.2f, 2.3f}},
    {{0.75f, 0.9f}, {1.3f, 1.65f}, {2.3f, 2.4f}},
}};

// Pudginess picks a point in each range, then hunger blends between the two: 1 gives the low
// point, 0 the high one. With six spheres and both inputs at 0.5, lo is 0.825, hi is 1.05 and the
// result is 0.9375.
float AmoebaAnchor::FullnessScale::GetScale(float hunger, float pudginess) const {
    const float h = std::clamp(hunger, 0.0f, 1.0f), p = std::clamp(pudginess, 0.0f, 1.0f);
    const float lo = scaleRange0.a + p * (scaleRange0.b - scaleRange0.a);
    const float hi = scaleRange1.a + p * (scaleRange1.b - scaleRange1.a);
    return lo + (1 - h) * (hi - lo);
}

float AmoebaAnchor::GetFullnessScale(int numberOfSpheres, float hunger, float pudginess) {
    const int row = std::clamp(numberOfSpheres - 1, 0, int(fullnessScales.size()) - 1);
    return fullnessScales[size_t(row)].GetScale(hunger, pudginess);
}

// Turns the scale into a small signed offset around zero: a scale of 1.65 gives 0.13, a scale of
// 0.75 gives -0.05.
float AmoebaAnchor::GetRealWorldMassAdjustFromFullness(int numberOfSpheres, float hunger, float pudginess) {
    return (GetFullnessScale(numberOfSpheres, hunger, pudginess) - 1) / 5;
}

// ---- Springs

AmoebaAnchor::SpringJointInfo::SpringJointInfo(engine::SpringJoint2D& springJoint)
    : joint(&springJoint), initialDistance(springJoint.distance()), distanceTarget(springJoint.distance()) {}

// Calls must alternate, on before off: the off branch writes back what the on branch saved, and a
// second "on" would save the stretched length as the one to restore.
void AmoebaAnchor::SpringJointInfo::BeginPuff(bool puff) {
    puffing = puff;
    engine::SpringJoint2D* spring = joint.get();
    if (!spring) return;
    if (puff) {
        savedFrequency = spring->frequency();
        savedDampingRatio = spring->dampingRatio();
        savedDistance = spring->distance();
        spring->setDistance(1.5f * initialDistance);
        return;
    }
    spring->setFrequency(savedFrequency);
    spring->setDampingRatio(savedDampingRatio);
    spring->setDistance(savedDistance);
}

// Does nothing during a puff, which would otherwise lose its stretched length step by step.
void AmoebaAnchor::SpringJointInfo::Breathe(float stepTime) {
    engine::SpringJoint2D* spring = joint.get();
    if (!spring || puffing) return;
    auto draw = [&] {
        return initialDistance *
               engine::Random::Shared().Range(minSpringJointMultiplier, maxSpringJointMultiplier);
    };
    // The length moves by distanceSpeed per second and is clamped on reaching the target, when a
    // new target is drawn. A spring of initial length 2 wanders between 1.9 and 2.5. When length
    // and target are equal, as at creation, the falling branch clamps at once and draws the first
    // real target.
    float d = spring->distance();
    const float t = distanceTarget;
    if (d < t) {
        d += stepTime * distanceSpeed;
        if (d > t) {
            d = t;
            distanceTarget = draw();
        }
    } else {
        d -= stepTime * distanceSpeed;
        if (d < t) {
            d = t;
            distanceTarget = draw();
        }
    }
    spring->setDistance(d);
}

void AmoebaAnchor::AddConnectedAmoebaSphere(AmoebaSphere& /*sphereToHold*/, engine::SpringJoint2D& joint) {
    springJoints.emplace_back(joint);
}

// ---- Operations

engine::Rigidbody2D* AmoebaAnchor::rb() const {
    return GetComponent<engine::Rigidbody2D>();
}

// The lookup serves calls made before Start has filled the reference.
AmoebaSphere* AmoebaAnchor::sphere() const {
    if (AmoebaSphere* own = amoebaSphere.get()) return own;
    return GetComponent<AmoebaSphere>();
}

// Both joint points drop to zero here, since the full duration remains; Update then moves them out
// to the desired points.
void AmoebaAnchor::BeginScalingFixedJointToDesiredPositions() {
    scaleFixedJointRemain = durationForFixedJointScaling;
    SetJointPoints();
}

void AmoebaAnchor::SetJointPoints() {
    engine::FixedJoint2D* joint = fixedJointToNextAnchor.get();
    if (!joint) return;
    // Grows from 0 to 1 as the remaining time runs out: with 1.5 of 3 seconds left it is 0.5, or
    // 0.1 while puffing.
    float k = 1 - scaleFixedJointRemain / durationForFixedJointScaling;
    if (puffing) k *= puffFixedJointScale;
    joint->setAnchor(desiredFixedJointSelfAnchorPosition * k);
    joint->setConnectedAnchor(desiredFixedJointConnectedAnchorPosition * k);
}

void AmoebaAnchor::CaptureOriginals() {
    engine::Rigidbody2D* body = rb();
    // A mass of 0 or more marks the values as captured. Without this guard a later call could
    // record the heavy, fixed values as the originals.
    if (!body || originalMass >= 0) return;
    originalMass = body->mass();
    originalDrag = body->drag();
    originalAngularDrag = body->angularDrag();
}

void AmoebaAnchor::FixAnchor(bool fix) {
    anchorFixed = fix;
    engine::Rigidbody2D* body = rb();
    if (!body) return;
    // Lifts any freeze set through the controller's FreezeAnchors, whether the anchor is being
    // fixed or released.
    body->setConstraints(engine::RigidbodyConstraints2D::None);
    // Must come before the mass and drag are overwritten below.
    CaptureOriginals();
    if (fix) {
        AmoebaController* controller = amoebaController();
        // A fixed anchor weighs as much as the controller's summed sphere mass, so the spheres'
        // springs can hardly drag it along.
        body->setMass(controller ? controller->totalMass : originalMass);
        body->setDrag(fixDrag);
        body->setAngularDrag(fixAngularDrag);
        ClearVelocities();
        return;
    }
    body->setMass(originalMass);
    body->setDrag(originalDrag);
    body->setAngularDrag(originalAngularDrag);
}

// Gives the unfixed mass even while the anchor is fixed, and -1 if there has been no body to read.
float AmoebaAnchor::NaturalMass() {
    CaptureOriginals();
    return originalMass;
}

void AmoebaAnchor::ClearVelocities() {
    if (engine::Rigidbody2D* body = rb()) {
        body->setVelocity(engine::Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

void AmoebaAnchor::BeginPuff(bool puff) {
    // Set before SetJointPoints runs below, which reads it to shrink or restore the joint points.
    puffing = puff;
    auto& random = engine::Random::Shared();
    const float x = random.Range(-1.0f, 1.0f), y = random.Range(-1.0f, 1.0f);
    // Stored as a world point, so it stays where it is when the anchor moves during the puff.
    puffLocation = engine::Vector2(transform().TransformPoint(engine::Vector3(x, y, 0)));
    // Each axis gets its own strength from 400 to 600 and its own random sign, so the push is
    // never close to zero at the start.
    auto component = [&] {
        const float magnitude = random.Range(minPuffForce, maxPuffForce);
        return random.Value() < 0.5f ? -magnitude : magnitude;
    };
    puffForce.x = component();
    puffForce.y = component();
    for (SpringJointInfo& spring : springJoints) spring.BeginPuff(puff);
    SetJointPoints();
}

void AmoebaAnchor::AddLocalMovementForce(engine::Vector2 force) {
    ClearLocalForcesIfStale();
    localMovementForce += force;
}

void AmoebaAnchor::AddLocalMovementTorque(float torque) {
    ClearLocalForcesIfStale();
    localMovementTorque += torque;
}

// Forces added within one frame sum up, while the first call in a new frame drops the old sum.
// Update calls this too, so a push that nobody renews ends.
void AmoebaAnchor::ClearLocalForcesIfStale() {
    const int64_t frame = engine::Time::frameCount();
    if (localMovementForceFrame == frame) return;
    localMovementForce = engine::Vector2(0.0f);
    localMovementTorque = 0;
    localMovementForceFrame = frame;
}

// ---- Engine steps

void AmoebaAnchor::Awake() {
    circleCollider = GetComponent<engine::CircleCollider2D>();
}

void AmoebaAnchor::Start() {
    SetToSkeletalLayer();
    amoebaSphere = GetComponent<AmoebaSphere>();
    // A joint assigned beforehand keeps its planned points; otherwise the joint found on the
    // object supplies its present points as the desired ones.
    if (!fixedJointToNextAnchor)
        if (engine::FixedJoint2D* joint = GetComponent<engine::FixedJoint2D>()) {
            fixedJointToNextAnchor = joint;
            desiredFixedJointSelfAnchorPosition = joint->anchor();
            desiredFixedJointConnectedAnchorPosition = joint->connectedAnchor();
        }
    if (AmoebaController* controller = amoebaController()) controller->RegisterAnchor(*this);
}

void AmoebaAnchor::Update() {
    ClearLocalForcesIfStale();
    if (scaleFixedJointRemain > 0) {
        scaleFixedJointRemain = std::max(0.0f, scaleFixedJointRemain - engine::Time::deltaTime());
        SetJointPoints();
    }
    updateFullnessScaleRemain -= engine::Time::deltaTime();
    if (updateFullnessScaleRemain <= 0) {
        updateFullnessScaleRemain = updateFullnessScaleDuration;
        UpdateFullness();
    }
    KeepInside();
    // previousScale starts at zero, so the first Update with a nonzero scale also refreshes the
    // joints.
    if (transform().localScale() != previousScale) {
        previousScale = transform().localScale();
        RefreshAfterScaleChange();
    }
}

// Without state dynamics hunger counts as 0, which means full.
void AmoebaAnchor::UpdateFullness() {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* own = sphere();
    AmoebaController* controller = amoebaController();
    const AmoebaAnchorInfo* info = amoebaAnchorCreationInfo.get();
    if (!maker || !own || !info) return;
    const float hunger = maker->stateDynamics ? maker->stateDynamics->GetStateValue("hun", false) : 0.0f;
    const float pudginess = maker->genetics ? maker->genetics->geneticsRawValues.pudginess : 0.0f;
    const float F = GetFullnessScale(maker->numberOfSpheres(), hunger, pudginess);
    const float D = 2 * info->radius;
    // With a planned diameter of 5, a fullness of 1.5 gives 5 + 0.5 * 4 = 7. The floor matters for
    // small anchors: diameter 1 at 0.75 would give 0, so it becomes 0.3.
    float size = std::max(D + (F - 1) * fullnessScaleFactor, D * minFullnessScale);
    // Applied after the floor, so the limit set by the head wins over the minimum.
    if (AmoebaSphere* head = controller ? controller->head.get() : nullptr)
        size = std::min(size, head->naturalTargetScale() * maxFullnessScaleRelativeToBodySphere);
    own->setNaturalTargetScale(size);
    // During a puff only the natural size is updated; the current target is left as it is.
    if (!puffing) own->currentTargetScale = size;
}

// Tests the anchor only against the corner at the nearest body sphere S, between its neighbours P
// and N. The ring runs clockwise, so its inside lies to the right of each edge.
void AmoebaAnchor::KeepInside() {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker || maker->bodySpheres.size() < 3) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector2 A(here);
    AmoebaSphere* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : maker->bodySpheres) {
        AmoebaSphere* s = ref.get();
        if (!s) continue;
        const engine::Vector2 d = engine::Vector2(s->transform().position()) - A;
        const float dd = glm::dot(d, d);
        if (dd < best) {
            best = dd;
            nearest = s;
        }
    }
    if (!nearest || !nearest->previousBodySphere || !nearest->nextBodySphere) return;
    const engine::Vector2 S(nearest->transform().position());
    const engine::Vector2 P(nearest->previousBodySphere->transform().position());
    const engine::Vector2 N(nearest->nextBodySphere->transform().position());
    const engine::Vector2 e1 = S - P, e2 = N - S, w1 = A - P, w2 = A - S;
    if (IsZero(e1) || IsZero(e2) || IsZero(w1) || IsZero(w2)) return;
    const float k1 = Cross(e1, w1), k2 = Cross(e2, w2), k3 = Cross(e1, e2);
    engine::Vector2 dir;
    // A right turn is an outward corner: the anchor is inside only if it is right of both edges.
    // With P (0, 10), S (10, 10), N (10, 0) and the anchor at (12, 12), k1 is 20, so it is
    // outside, and e2 - e1 = (-10, -10) points inwards.
    if (k3 < 0) {
        if (k1 < 0 && k2 < 0) return;
        dir = e2 - e1;
    } else {
        // At an inward corner being right of one edge is enough, so the anchor is moved only when
        // it is left of both.
        if (!(k1 > 0 && k2 > 0)) return;
        dir = e1 - e2;
    }
    if (IsZero(dir)) return;
    dir = glm::normalize(dir);
    // The position is set outright, not by a force. In the corner example, scales of 4 and 2 put
    // the anchor 4 + 1 = 5 from S along the inward diagonal.
    const engine::Vector2 placed =
        S + dir * (transform().localScale().x + nearest->transform().localScale().x * 0.5f);
    transform().setPosition(engine::Vector3(placed, here.z));
}

void AmoebaAnchor::RefreshAfterScaleChange() {
    for (SpringJointInfo& spring : springJoints)
        if (engine::SpringJoint2D* joint = spring.joint.get()) Refresh(*joint);
    engine::FixedJoint2D* joint = fixedJointToNextAnchor.get();
    const AmoebaAnchorInfo* info = amoebaAnchorCreationInfo.get();
    if (!joint || !info || !info->nextInfo) return;
    AmoebaAnchor* next = info->nextInfo->amoebaAnchor.get();
    AmoebaSphere* own = sphere();
    AmoebaSphere* nextSphere = next ? next->sphere() : nullptr;
    if (!next || !own || !nextSphere) return;
    engine::Vector3 self(0.0f), connected(0.0f);
    // Uses the current radii of both spheres, so the joint points follow the sizes as they change.
    info->GetAnchorPositions(self, connected, own->CurrentRadius(), nextSphere->CurrentRadius());
    desiredFixedJointSelfAnchorPosition = engine::Vector2(self);
    desiredFixedJointConnectedAnchorPosition = engine::Vector2(connected);
    // While the ramp runs, the new desired points are only stored; SetJointPoints scales them in
    // on the following frames.
    if (scaleFixedJointRemain <= 0) {
        joint->setAnchor(desiredFixedJointSelfAnchorPosition);
        joint->setConnectedAnchor(desiredFixedJointConnectedAnchorPosition);
    }
    Refresh(*joint);
}

void AmoebaAnchor::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    for (SpringJointInfo& spring : springJoints) spring.Breathe(dt);
    engine::Rigidbody2D* body = rb();
    if (!body) return;
    if (puffing) {
        // Moves each component towards zero without crossing it: at 50 per second a force of 600
        // fades in 12 seconds.
        auto fall = [&](float v) {
            const float step = puffForceReduceSpeed * dt;
            return v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
        };
        puffForce = engine::Vector2(fall(puffForce.x), fall(puffForce.y));
        body->AddForceAtPosition(puffForce, puffLocation);
    }
    if (!IsZero(localMovementForce)) {
        AmoebaMaker* maker = amoebaMaker();
        const bool lone = !maker || maker->numberOfSpheres() <= 1;
        body->AddForce(localMovementForce * (lone ? 50.0f : 40.0f));
    }
    if (localMovementTorque != 0) body->AddTorque(localMovementTorque);
}
