/*
 * Moves an amoeba through interchangeable movement styles that push, twist or steer the spheres of
 * its body. StartMovement sets up a style's state, Update and in some styles FixedUpdate act on
 * the body, and EndMovement takes back what the style changed. Each Update begins with BaseStep,
 * which advances the clock and may end the movement, so a false result means leaving at once. The
 * body is a ring of spheres; numberOfSpheresToHead gives a sphere's rung, and the crawling and
 * backing styles let the rungs move in turn.
 */
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"

#include "world/amoeba/body/eye_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

namespace {
constexpr float kRadToDeg = 57.29577951f;

bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
engine::Vector3 Flat(engine::Vector3 v) {
    return engine::Vector3(v.x, v.y, 0.0f);
}
float Dot2(engine::Vector3 a, engine::Vector3 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross2(engine::Vector3 a, engine::Vector3 b) {
    // Positive when b lies counterclockwise of a: (1, 0) and (0, 1) give 1. The side tests and the
    // sign of SignedAngle rest on this.
    return a.x * b.y - a.y * b.x;
}
float Length2(engine::Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
engine::Vector3 Position(const AmoebaSphere& s) {
    return s.transform().position();
}
// Signed angle in degrees from a to b about (0, 0, 1); 0 for a zero vector.
float SignedAngle(engine::Vector3 a, engine::Vector3 b) {
    const float la = Length2(a), lb = Length2(b);
    // Written as a negated comparison so that a NaN length is caught along with zero, before the
    // division below.
    if (!(la > 0) || !(lb > 0)) return 0;
    // Rounding can carry the quotient just past 1 or -1, where acos would return NaN.
    const float c = std::clamp(Dot2(a, b) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(c) * kRadToDeg;
    return Cross2(a, b) < 0 ? -angle : angle;
}
// Positive degrees turn counterclockwise, so (1, 0) turned by 90 becomes (0, 1); z is kept.
engine::Vector3 Rotate(engine::Vector3 v, float degrees) {
    const float r = degrees / kRadToDeg, c = std::cos(r), s = std::sin(r);
    return engine::Vector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}
float PingPong(float t, float length) {
    const float m = std::fmod(std::fabs(t), 2 * length);
    return m <= length ? m : 2 * length - m;
}
}  // namespace

namespace movement_detail {
void LogBrokenRing() {
    static bool logged = false;
    // Movements walk the ring every frame, so without this flag one broken ring would flood the
    // log.
    if (logged) return;
    logged = true;
    engine::Log::Error("The body ring of an amoeba is broken; a movement stopped walking it.");
}
}  // namespace movement_detail

// Returns the zero vector for a zero, NaN or infinite length instead of dividing by it. Callers
// can therefore read a zero result as "no direction".
engine::Vector3 SafeNormalized(engine::Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0) || !std::isfinite(length)) return engine::Vector3(0.0f);
    return v / length;
}

void AddMovementForce(AmoebaSphere& sphere, engine::Vector3 force) {
    // A force with a NaN or infinite x or y is dropped whole, so one bad value does not reach the
    // sphere. The z part is not looked at, since it is not passed on.
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
    sphere.AddLocalMovementForce(engine::Vector2(force.x, force.y));
}

void AddMovementTorque(AmoebaSphere& sphere, float torque) {
    if (!std::isfinite(torque)) return;
    sphere.AddLocalMovementTorque(torque);
}

// ---- Base

bool AmoebaSphereMovement::ShouldContinueUpdate() {
    // Without a controller there is no pause flag to obey, and enabled() alone decides.
    AmoebaController* c = amoebaController();
    return enabled() && !(c && c->paused);
}

void AmoebaSphereMovement::Awake() {
    amoebaSphere = GetComponent<AmoebaSphere>();
}

bool AmoebaSphereMovement::BaseStep() {
    elapsed += engine::Time::deltaTime();
    if (autoEndRemain < 0) return true;
    autoEndRemain -= engine::Time::deltaTime();
    if (autoEndRemain >= 0) return true;
    if (AmoebaSphere* sphere = amoebaSphere.get())
        sphere->EndLocalMovement(*this);
    else
        EndMovement();
    return false;
}

void AmoebaSphereMovement::Update() {
    BaseStep();
}

AmoebaController* AmoebaSphereMovement::controller() {
    return amoebaController();
}
AmoebaSphere* AmoebaSphereMovement::head() {
    AmoebaController* c = controller();
    return c ? c->head.get() : nullptr;
}
int AmoebaSphereMovement::BodySphereCount() {
    AmoebaMaker* maker = amoebaMaker();
    // The maker's count comes first, then the controller's list. With neither, the answer is 1,
    // which sends callers down their single-sphere path.
    if (maker) return maker->numberOfSpheres();
    AmoebaController* c = controller();
    return c ? int(c->spheres().size()) : 1;
}

void AmoebaSphereMovement::EndAllSphereMovements(AmoebaSphere* exclude) {
    ForEachBodySphere(amoebaSphere.get(), BodySphereCount(), [&](AmoebaSphere& s) {
        // The excluded sphere keeps its own steering; a null argument excludes none.
        if (&s != exclude) s.EndMoveTo(false);
    });
}

// ---- Inch-worm crawl

int InchWormMovement::MovingRung(int tailStepsToHead, float t) {
    // A tail at rung 0 would make the cycle zero and the division below meaningless.
    if (tailStepsToHead <= 0) return 0;
    const float cycle = float(tailStepsToHead) * durationPerDistance;
    // Wraps the time into one cycle, in which rungs 0 to tailStepsToHead - 1 each get
    // durationPerDistance. With 4 steps, a time of 5.5 durations wraps to 1.5, so rung 1 moves.
    const float within = t - cycle * std::floor(t / cycle);
    return std::max(int(std::floor(within / durationPerDistance)), 0);
}

float InchWormMovement::SharpTurnSoftening(float d, bool pathPointIsTarget) {
    // The softening applies only near the real target, not near a passing path point. A NaN
    // distance fails the comparison and also gives 1.
    if (!(d * d < rapidSharpTurnDist * rapidSharpTurnDist) || !pathPointIsTarget) return 1;
    // Cubed closeness: halfway into the range f is 0.5 and the result 0.125, and on the target it
    // is 1. Update uses the result in a divisor, so a smaller value means a stronger turning
    // force.
    const float f = 1 - std::min(d, rapidSharpTurnDist) / rapidSharpTurnDist;
    return f * f * f;
}

// The head drives the whole crawl. It steers itself to the target first, then each sphere of the
// ring gets one of three roles: swinging round in a sharp turn, pulling because its rung has its
// turn, or resting. Masses are set again every frame along with the roles, so the moving rung has
// its natural mass while the others take the resting multipliers.
void InchWormMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaSphere* own = amoebaSphere.get();
    AmoebaController* c = controller();
    if (!own || !own->isHead() || !c) {
        engine::Log::Error("ERROR: Only the head should have inch-worm movement style in Update.");
        return;
    }
    AmoebaSphere* tail = c->tail.get();
    const int n = BodySphereCount();
    // The head's target point: the path finder's next point, or the target itself.
    const engine::Vector3 target = own->TargetPosition();
    if (n <= 1 || !tail) {
        // A lone sphere steers itself straight at its target.
        own->UpdateMoveToTargetDirect(target, false, false);
        return;
    }
    AmoebaMaker* maker = amoebaMaker();
    const float g =
        maker && maker->genetics ? maker->genetics->geneticsRawValues.lumberingMovementsFactor : 0.0f;
    const int k = MovingRung(tail->numberOfSpheresToHead, own->currentTargetElapsed);
    const float force = c->movementToTargetForce();
    // The head pulls with one multiplier while rung 0, its own, has the turn and with another
    // while it rests. The override outlives the frame, so EndMovement has to take it back.
    own->overrideMovementToTargetForce =
        force * (k == 0
                     ? Blend(headMovingForceMultiplierLumber0, headMovingForceMultiplierLumber1, n, g)
                     : Blend(headNotMovingForceMultiplierLumber0, headNotMovingForceMultiplierLumber1, n, g));
    own->UpdateMoveToTargetDirect(target, true, false);

    const engine::Vector3 headPos = Position(*own), tailPos = Position(*tail);
    const engine::Vector3 axis = Flat(headPos - tailPos);
    // The turn is sharp when the target lies behind the head along the tail-to-head axis. With the
    // tail at (0, 0), the head at (2, 0) and the target at (1, 3), the product is -2, so it is
    // sharp.
    const bool sharp = Dot2(target - headPos, axis) < 0;
    // True when the target is clockwise of the axis, to the right of the crawl. For the tail at
    // (0, 0) and axis (2, 0), a target at (1, -3) gives 6 and one at (1, 3) gives -6.
    const bool side = Cross2(target - tailPos, axis) > 0;
    PathFinder* finder = maker ? maker->pathFinder() : nullptr;
    const float a = sharp ? SharpTurnSoftening(Length2(target - headPos),
                                               !finder || finder->CalculatedPathPointIsTarget())
                          : 1.0f;
    const float restMass = Blend(nonMovingMassMultiplierLumber0, nonMovingMassMultiplierLumber1, n, g);
    const float restHeadMass =
        Blend(nonMovingHeadMassMultiplierLumber0, nonMovingHeadMassMultiplierLumber1, n, g);
    const float bodyForce = force * Blend(nonHeadTargetForceLumber0, nonHeadTargetForceLumber1, n, g);

    ForEachBodySphere(own, n, [&](AmoebaSphere& s) {
        // The rung comes from the creation layout when there is one and from the live count
        // otherwise. A negative count is treated as rung 0.
        const int i = std::max(s.amoebaSphereCreationInfo ? s.amoebaSphereCreationInfo->numberOfSpheresToHead
                                                          : s.numberOfSpheresToHead,
                               0);
        float m = i == k ? 1.0f : restMass;
        if (&s == own) {
            m = i == k ? 1.0f : restHeadMass;
            if (sharp) own->forceToTarget = own->forceToTarget * sharpTurnHeadForceMultiplier;
        } else {
            AmoebaSphere* previous = s.previousBodySphere.get();
            const engine::Vector3 link =
                previous ? Flat(Position(s) - Position(*previous)) : engine::Vector3(0.0f);
            const float layoutY = s.amoebaSphereCreationInfo ? s.amoebaSphereCreationInfo->position.y : 0.0f;
            // Selects by the sign of the layout's y: below 0 when side is true, above 0 when it is
            // false. Spheres lying exactly on y = 0 never take part in the swing.
            const bool farSide = side ? layoutY < 0 : layoutY > 0;
            if (sharp && farSide) {
                const float steps =
                    float(s.amoebaSphereCreationInfo ? s.amoebaSphereCreationInfo->numberOfSpheresToHead
                                                     : s.numberOfSpheresToHead);
                // The push is the link from the previous sphere turned 90 degrees clockwise. Its
                // force falls with distance from the head, but the divisor never drops below 1: at
                // 4 steps a softening of 1 leaves a quarter of the force, while 0.125 gives 0.5,
                // is raised to 1 and leaves it all.
                s.MoveToTargetDirection(engine::Vector3(link.y, -link.x, 0.0f),
                                        AmoebaSphere::LocomotionStyle::Direct,
                                        force / std::max(a * steps, 1.0f));
            } else if (i == k) {
                // The moving rung normally closes up on the head. When the head was scrunched it
                // goes towards the tail instead, with a unit sidestep across the link added, so
                // that it does not press further into the head.
                engine::Vector3 direction = Flat(headPos - Position(s));
                if (own->directMovementHeadWasScrunched) {
                    const engine::Vector3 turn = SafeNormalized(engine::Vector3(-link.y, link.x, 0.0f));
                    direction = Flat(tailPos - Position(s)) + turn;
                }
                if (Finite(direction))
                    s.MoveToTargetDirection(direction, AmoebaSphere::LocomotionStyle::Direct, bodyForce);
            } else {
                s.EndMoveTo(false);
            }
        }
        s.ResetToNaturalMassAndDrag(m, 1);
    });
}

void InchWormMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    AmoebaSphere* own = amoebaSphere.get();
    if (!own || !own->isHead()) {
        engine::Log::Error("ERROR: Only the head should have inch-worm movement style in EndMovement.");
        return;
    }
    // Takes back the override that Update renewed every frame; the loops below do the same for the
    // directions and resting masses it gave the other spheres.
    own->overrideMovementToTargetForce = -1;
    EndAllSphereMovements(own);
    ForEachBodySphere(own, BodySphereCount(), [&](AmoebaSphere& s) {
        if (&s != own) s.ResetToNaturalMassAndDrag(1, 1);
    });
}

// ---- Backing up

void BackupMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    movementElapsed = 0;
    targetReached_ = false;
    // A finish still waiting from an earlier run would otherwise end the new one at its first
    // physics step.
    endInFixedUpdate = false;
}

void BackupMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    if (AmoebaSphere* h = head())
        ForEachBodySphere(h, BodySphereCount(), [](AmoebaSphere& s) { s.EndMoveTo(false); });
}

// Backs the body up with the tail leading. While head and tail are not in line with the target,
// only the tail's rung is pushed, to swing the rear round. Once they are in line, the rungs take
// turns, from the head's to the tail's. On arrival the spheres are stopped here, but the end
// itself is left to FixedUpdate, which can place the bodies.
void BackupMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaController* c = controller();
    AmoebaSphere* h = head();
    AmoebaSphere* tail = c ? c->tail.get() : nullptr;
    if (!h || !tail) return;
    const int n = BodySphereCount();
    const engine::Vector3 target = targetPosition_;
    const engine::Vector3 toTarget = Flat(target - Position(*tail));
    // Squared distance is compared with a squared limit, which saves the root.
    if (toTarget.x * toTarget.x + toTarget.y * toTarget.y < minSqrDistanceToTarget) {
        ForEachBodySphere(h, n, [](AmoebaSphere& s) { s.EndMoveTo(false); });
        endInFixedUpdate = true;
        return;
    }
    movementElapsed += engine::Time::deltaTime();
    if (n <= 1) {
        h->MoveToTargetPosition(target, AmoebaSphere::LocomotionStyle::Direct);
        const engine::Vector3 u = SafeNormalized(Flat(Position(*h) - target));
        float angle = std::acos(std::clamp(u.x, 0.0f, 1.0f)) * kRadToDeg;
        if (u.y < 0) angle = -angle;
        if (engine::Rigidbody2D* body = h->rb.get()) body->MoveRotation(angle);
        return;
    }
    const int L = tail->numberOfSpheresToHead;
    // Each rung from 0 to L gets 0.1 s. With L = 4 the cycle lasts 0.5 s, so an elapsed 0.73 s
    // wraps to 0.23 s and rung 2 moves.
    const float cycle = float(L + 1) * 0.1f;
    const int k =
        std::max(int(std::floor((movementElapsed - cycle * std::floor(movementElapsed / cycle)) / 0.1f)), 0);
    const engine::Vector3 n1 = SafeNormalized(toTarget);
    const engine::Vector3 n2 = SafeNormalized(Flat(Position(*tail) - Position(*h)));
    const float alignment = Dot2(n1, n2);
    // Both vectors are unit length, so this compares cosines, not degrees, whatever the name of
    // the limit says: 1 is a straight line from head through tail to target, and 0 a right angle.
    // A higher limit demands a straighter body.
    const bool outOfLine = alignment < headToTailFixAngle;
    const float force = c->movementToTargetForce();
    ForEachBodySphere(h, n, [&](AmoebaSphere& s) {
        engine::Vector3 direction = Flat(target - Position(s));
        const bool isTail = &s == tail;
        // A sphere already past the target would be drawn back against the travel of the others,
        // so its direction is turned round. With travel (-1, 0), a sphere at x = -3 and the target
        // at x = -2, the direction (1, 0) becomes (-1, 0).
        if (!isTail && Dot2(direction, n1) < 0) direction = direction * -1.0f;
        if (!isTail && s.numberOfSpheresToHead != tail->numberOfSpheresToHead && outOfLine) {
            s.EndMoveTo(false);
            return;
        }
        if (outOfLine || s.numberOfSpheresToHead == k)
            s.MoveToTargetDirection(direction, AmoebaSphere::LocomotionStyle::Direct,
                                    force * (outOfLine ? fixAngleTailForceMul : 1.0f));
        else
            s.EndMoveTo(false);
    });
}

void BackupMovement::FixedUpdate() {
    if (!endInFixedUpdate) return;
    targetReached_ = true;
    // Cleared before the end is carried out, so the snap to the target happens once per arrival.
    endInFixedUpdate = false;
    AmoebaController* c = controller();
    // The tail is put on the target and the body comes to rest there: the rest of the body is
    // carried by the same step and stopped. A tail moved alone, or steered there through the
    // step, is pulled most of the way back by the joints to its neighbours and anchor, and a body
    // still backing carries it past, before the step ends.
    AmoebaSphere* tail = c ? c->tail.get() : nullptr;
    // A tail body can only come from a controller, so c needs no further test inside.
    if (engine::Rigidbody2D* tailBody = tail ? tail->rb.get() : nullptr) {
        // One shift serves all spheres and keeps their spacing: a tail at (3, 1) with the target
        // at (5, 1) moves each body by (2, 0).
        const engine::Vector2 shift =
            engine::Vector2(targetPosition_.x, targetPosition_.y) - tailBody->position();
        for (AmoebaSphere* s : c->LiveSpheres())
            if (engine::Rigidbody2D* body = s->rb.get()) {
                body->setPosition(body->position() + shift);
                body->setVelocity(engine::Vector2(0.0f));
            }
    }
    if (AmoebaSphere* h = amoebaSphere.get())
        h->EndLocalMovement(*this);
    else
        EndMovement();
}

// ---- Stretching

void StretchMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    // The stretch axis is measured once, here, and stays fixed for the run even if the body turns.
    // A lone sphere uses its facing, a body with fewer than two anchors the line from tail to
    // head, and others the line from first to last anchor.
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    AmoebaController* c = controller();
    AmoebaMaker* maker = amoebaMaker();
    engine::Vector3 axis(0.0f);
    if (c) {
        AmoebaSphere* h = c->head.get();
        AmoebaSphere* t = c->tail.get();
        if (BodySphereCount() <= 1) {
            axis = c->HeadUnitForward();
        } else if (!maker || maker->anchorSpheres.size() < 2) {
            if (h && t) axis = Position(*h) - Position(*t);
        } else {
            AmoebaAnchor* first = maker->anchorSpheres.front().get();
            AmoebaAnchor* last = maker->anchorSpheres.back().get();
            if (first && last) axis = last->transform().position() - first->transform().position();
        }
    }
    // If no axis could be found this stays zero, and Update then applies no force at all.
    stretchDirection = SafeNormalized(Flat(axis));
    // The arc cosine covers only 0 to 180 degrees, so the sign is taken from y: (0, -1) gives 90
    // and becomes -90.
    float angle = std::acos(std::clamp(stretchDirection.x, -1.0f, 1.0f)) * kRadToDeg;
    if (stretchDirection.y < 0) angle = -angle;
    stretchAxisAngle = angle;
}

void StretchMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    // A widthwise choice holds for one run; the next starts lengthwise again unless it is set
    // anew.
    stretchLengthWise = true;
}

void StretchMovement::Update() {
    // Tests enabled() rather than ShouldContinueUpdate(), so stretching goes on while the
    // controller is paused.
    if (!BaseStep() || !enabled()) return;
    if (stretchDirection.x == 0 && stretchDirection.y == 0 && stretchDirection.z == 0) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* h = head();
    if (!maker || !h) return;
    const engine::Vector3 centre = maker->GetAnchorWorldCenter();
    ForEachBodySphere(h, BodySphereCount(), [&](AmoebaSphere& s) {
        if (!s.amoebaSphereCreationInfo) return;
        const engine::Vector3 r = s.amoebaSphereCreationInfo->position;
        // Target shape in layout space, before it is turned to the stretch axis. A layout point
        // (4, 2) goes to (5, 1) lengthwise and to (2, 3) widthwise.
        const engine::Vector3 local = stretchLengthWise ? engine::Vector3(r.x * 1.25f, r.y * 0.5f, 0.0f)
                                                        : engine::Vector3(r.x * 0.5f, r.y * 1.5f, 0.0f);
        const engine::Vector3 v = Flat(centre + Rotate(local, stretchAxisAngle) - Position(s));
        const float length = Length2(v);
        // A sphere exactly on its point has no direction to be pushed in, and dividing by its
        // distance would give NaN.
        if (!(length > 0)) return;
        AddMovementForce(s, v / length * distForceRange.FracInRange(length, true) * maxForce);
    });
}

// ---- Centre shifting

void ShiftCenterMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    // Both strengths go back to their defaults at each start, so a caller that wants others must
    // set them after this call.
    sphereMovementForce = defaultSphereMovementForce;
    anchorMovementForce = defaultAnchorMovementForce;
}

void ShiftCenterMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    // A strength of zero or less switches its group off; with both off there is nothing to do.
    if (!(sphereMovementForce > 0) && !(anchorMovementForce > 0)) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* c = controller();
    if (!maker || !c) return;
    engine::Vector3 delta = Flat(targetPosition - maker->GetAnchorWorldCenter());
    const float length = Length2(delta);
    // Caps the offset at maxDeltaLen and keeps its direction: (6, 8) with a cap of 5 becomes (3,
    // 4). Shorter offsets keep their length, so the push fades as the centre nears its target.
    if (length > 0) delta = delta * (std::min(maxDeltaLen, length) / length);
    const engine::Vector3 push = delta * c->defaultMovementToTargetForce();
    if (sphereMovementForce > 0)
        ForEachBodySphere(head(), BodySphereCount(),
                          [&](AmoebaSphere& s) { AddMovementForce(s, push * sphereMovementForce); });
    if (anchorMovementForce > 0)
        for (AmoebaAnchor* anchor : c->LiveAnchors())
            if (AmoebaSphere* s = anchor->sphere()) AddMovementForce(*s, push * anchorMovementForce);
}

// ---- Spinning to align

void SpinToAlignMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    reachedAxis_ = false;
}

void SpinToAlignMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaController* c = controller();
    AmoebaSphere* h = head();
    AmoebaSphere* tail = c ? c->tail.get() : nullptr;
    // head() is null without a controller, so passing this test also proves that c can be used
    // below.
    if (!h) return;
    const engine::Vector3 body = SafeNormalized(
        BodySphereCount() <= 1 || !tail ? c->HeadUnitForward() : Flat(Position(*h) - Position(*tail)));
    // The body's direction is a unit vector, so for a unit axis the threshold is a cosine: the
    // closer to 1, the stricter the match.
    if (Dot2(body, axis_) > angleThreshold) {
        reachedAxis_ = true;
        h->EndMoveTo(false);
        h->EndLocalMovement(*this);
        return;
    }
    // The goal is one axis vector away from the tail, so the head is led round the tail until the
    // body points along the axis.
    if (!reachedAxis_ && tail && Finite(axis_))
        h->MoveToTargetPosition(Position(*tail) + axis_, AmoebaSphere::LocomotionStyle::InchWorm);
}

// ---- Aligning with an axis

void AlignAxisMovement::setTargetAxis(engine::Vector3 a) {
    const engine::Vector3 d = a - targetAxis_;
    // Squared length of the change, so only a step of more than 0.1 refreshes the angle at once.
    // The axis itself is stored either way, and Update measures the angle again each frame while a
    // maker exists.
    const bool recompute = d.x * d.x + d.y * d.y + d.z * d.z > 0.01f;
    targetAxis_ = a;
    if (recompute)
        if (AmoebaMaker* maker = amoebaMaker()) lastAngleToAxis_ = maker->BodyAxisAngle(targetAxis_);
}

// Turns the head to the axis by torque and brings the body in behind it by sideways pushes. The
// ring is walked in pairs from the head's two neighbours towards the tail, and PushPair lets the
// two sides of each pair take turns. Anchors are pushed singly with the same rule.
void AlignAxisMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaSphere* own = amoebaSphere.get();
    AmoebaController* c = controller();
    AmoebaMaker* maker = amoebaMaker();
    if (!own || !own->isHead() || !c) {
        engine::Log::Error("ERROR: Only the head should have a movement style in Update.");
        return;
    }
    if (maker) lastAngleToAxis_ = maker->BodyAxisAngle(targetAxis_);
    const int n = BodySphereCount();
    if (n > 1) own->ResetToNaturalMassAndDrag(headMassMultiplier, headDragMultiplier);
    const engine::Vector3 forward = c->HeadUnitForward();
    const float totalMass = c->totalMass;
    // The torque grows with the remaining angle and changes sign with it, so it fades as the head
    // comes round.
    AddMovementTorque(*own, 100 * SignedAngle(forward, targetAxis_));
    AddMovementForce(*own, forward * totalMass);

    const engine::Vector3 p = Position(*own);
    AmoebaSphere* left = own->previousBodySphere.get();
    AmoebaSphere* right = own->nextBodySphere.get();
    if (left && right && left != right) {
        // Pairs from the head outwards, until they meet at the tail or pass each other.
        int j = 0;
        bool met = false;
        // The count bounds the walk, so a damaged ring cannot keep the loop running forever.
        for (int guard = 0; guard < n; ++guard) {
            const engine::Vector3 mid = (Position(*left) + Position(*right)) * 0.5f;
            PushPair(left, right, Flat(p - mid), float(j) / (float(n) * 0.5f), totalMass);
            left = left->previousBodySphere.get();
            right = right->nextBodySphere.get();
            if (!left || !right) break;
            // An even ring ends with both sides on one sphere, an odd ring with the sides having
            // just crossed. With 6 spheres the pairs are (5, 1) and (4, 2), then both reach 3.
            // With 5 they are (4, 1) and (3, 2), then left is 2 and right is 3.
            if (left == right || left->nextBodySphere.get() == right) {
                met = true;
                break;
            }
            ++j;
        }
        if (!met) movement_detail::LogBrokenRing();
        // Only a shared last sphere is still unpushed, and only if it is the tail. In the ring of
        // 6, j is 1 here, so the tail's phase is 2 / 3, following 0 and 1 / 3 for the pairs.
        if (met && left == right && left == c->tail.get())
            PushPair(left, nullptr, Flat(p - Position(*left)), float(j + 1) / (float(n) * 0.5f), totalMass);
    }
    const auto& anchors = c->LiveAnchors();
    if (anchors.size() == 1) {
        // One anchor: nothing to spread the pushes over; it holds still at four times its mass.
        if (AmoebaSphere* s = anchors.front()->sphere()) s->ResetToNaturalMassAndDrag(4, 1);
    } else {
        for (AmoebaAnchor* anchor : anchors)
            if (AmoebaSphere* s = anchor->sphere())
                PushPair(s, nullptr, Flat(p - Position(*s)), 0.0f, totalMass);
    }
}

// Pushes one side of a pair while the other is held heavy, and swaps them with time. The vector a
// runs from the pair to the head, f shifts the phase along the body, and a null right means a
// single sphere that is pushed on and off.
void AlignAxisMovement::PushPair(AmoebaSphere* left, AmoebaSphere* right, engine::Vector3 a, float f,
                                 float totalMass) {
    const float phi = -SignedAngle(a, targetAxis_);
    // The wave passes 0.5 once in every forcePingPongTime, so the sides swap at that interval.
    // Adding 2 * f staggers the swaps from pair to pair.
    const float on = PingPong((2 * f + elapsed) / forcePingPongTime, 1) > 0.5f ? 1.0f : 0.0f;
    engine::Vector3 d;
    AmoebaSphere *first, *second;
    if (phi > 0) {
        // The push is across a, to the side that turns the line to the head towards the axis. With
        // a = (1, 0) and axis (0, -1), phi is 90 and d is (0, 1): the rear goes up, so the line to
        // the head tilts down.
        d = SafeNormalized(engine::Vector3(-a.y, a.x, 0.0f));
        first = right ? right : left;
        second = right ? left : nullptr;
    } else {
        d = SafeNormalized(engine::Vector3(a.y, -a.x, 0.0f));
        first = left;
        second = right;
    }
    if (first) {
        AddMovementForce(*first, d * totalMass * on);
        // The pushed side has its natural mass and the waiting side four times that, which gives
        // the moving one something to pull against. The second sphere below uses the opposite
        // phase.
        first->ResetToNaturalMassAndDrag((1 - on) * 3 + 1, 1);
    }
    if (second) {
        AddMovementForce(*second, d * totalMass * (1 - on));
        second->ResetToNaturalMassAndDrag(on * 3 + 1, 1);
    }
}

void AlignAxisMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    AmoebaSphere* own = amoebaSphere.get();
    if (!own || !own->isHead()) {
        engine::Log::Error("ERROR: Only the head should have inch-worm movement style in EndMovement.");
        return;
    }
    own->overrideMovementToTargetForce = -1;
    EndAllSphereMovements(own);
    // The head is left out of the stop above but not out of this reset, since Update changed its
    // mass and drag as well.
    ForEachBodySphere(own, BodySphereCount(), [](AmoebaSphere& s) { s.ResetToNaturalMassAndDrag(1, 1); });
    if (AmoebaController* c = controller())
        for (AmoebaAnchor* anchor : c->LiveAnchors())
            if (AmoebaSphere* s = anchor->sphere()) s->ResetToNaturalMassAndDrag(1, 1);
}

// ---- Looking at an object

float HeadLookAtMovement::TurnToward(float rotation, float goal, float dt) {
    // Limits the turn to lookSpeed and stops at the goal without overshooting: with a step of 4, a
    // rotation of 10 and a goal of 16 give 14, then 16.
    const float step = lookSpeed * dt;
    return rotation < goal ? std::min(rotation + step, goal) : std::max(rotation - step, goal);
}

void HeadLookAtMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    // The script's object has priority over the plain object parameter. The head gets the same
    // reference below, and EndMovement clears both.
    lookAtObject = scriptParam ? &scriptParam->gameObject() : gameObjectParam;
    if (AmoebaSphere* h = amoebaSphere.get()) h->headLookObject = lookAtObject.get();
}

void HeadLookAtMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    lookAtObject.reset();
    if (AmoebaSphere* h = amoebaSphere.get()) h->headLookObject.reset();
}

void HeadLookAtMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaSphere* h = amoebaSphere.get();
    engine::GameObject* object = lookAtObject.get();
    AmoebaController* c = controller();
    if (!h || !object || !c) return;  // a destroyed object: nothing to look at this frame
    const engine::Vector3 to = SafeNormalized(Flat(object->transform().position() - Position(*h)));
    const engine::Vector3 forward = Flat(c->HeadUnitForward());
    // An object right on top of the head normalizes to zero, which gives no direction to turn to,
    // so the rotation is left alone.
    if (Dot2(to, to) <= 0.1f || Dot2(forward, forward) <= 0.1f) return;
    engine::Rigidbody2D* body = h->rb.get();
    if (!body) return;
    const float theta = SignedAngle(forward, to);
    const float rotation = body->rotation();
    // The goal is the present rotation plus the signed difference, not an absolute heading, so the
    // head takes the shorter way: 350 with a difference of 20 aims at 370 and does not spin back
    // to 10.
    body->MoveRotation(TurnToward(rotation, rotation + theta, engine::Time::deltaTime()));
}

// ---- Curious glances

const Range::FloatRange& CuriousHeadMovement::CurrentLookDurationRange() {
    return BodySphereCount() > 1 ? lookDurationRange : lookDurationTadpoleRange;
}

void CuriousHeadMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    currentLookTorqueSign = -1;
    // A zero direction means no push, so the movement opens with a pause that lasts until the
    // first interval runs out.
    currentLookDirection = engine::Vector3(0.0f);
    currentLookRemain = CurrentLookDurationRange().RandomValueInRange();
    if (AmoebaMaker* maker = amoebaMaker())
        if (AmoebaSounds* sounds = maker->Sounds()) sounds->StartAmoebaSound(AmoebaSounds::Sounds::Curious);
}

void CuriousHeadMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    if (AmoebaSphere* h = amoebaSphere.get()) h->EndLocalMovement(AmoebaSphere::LocalMovement::WagTail);
    if (AmoebaMaker* maker = amoebaMaker())
        if (AmoebaSounds* sounds = maker->Sounds()) sounds->StopAmoebaSound(AmoebaSounds::Sounds::Curious);
}

void CuriousHeadMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaSphere* h = amoebaSphere.get();
    AmoebaController* c = controller();
    if (!h || !c) return;
    const float mass = c->totalMass;
    if (currentLookDirection.x != 0 || currentLookDirection.y != 0 || currentLookDirection.z != 0) {
        // Each glance leans towards its direction until half a second is left, then the head is
        // pushed backwards from where it now faces. Forces scale with the total mass, so heavy
        // bodies react as light ones do.
        AddMovementForce(
            *h, currentLookRemain > 0.5f ? currentLookDirection * mass : c->HeadUnitForward() * -mass);
        AddMovementTorque(*h, currentLookTorqueSign >= 0 ? 100 * mass : -100 * mass);
    }
    currentLookRemain -= engine::Time::deltaTime();
    if (currentLookRemain < 0) {
        currentLookRemain = CurrentLookDurationRange().RandomValueInRange();
        // About (0, 0, -1): a positive draw turns clockwise.
        currentLookDirection = Rotate(c->HeadUnitForward(), -engine::Random::Range(-80.0f, 80.0f));
        // The twist changes side at each glance, independently of the direction just drawn.
        currentLookTorqueSign = -currentLookTorqueSign;
    }
}

// ---- Shared pieces of the expressive movements

namespace {
AmoebaSounds* SoundsOf(AmoebaSphereMovement& m) {
    // Sounds are optional: a missing maker or sound set gives null, and the two helpers below then
    // do nothing.
    AmoebaMaker* maker = m.amoebaMaker();
    return maker ? maker->Sounds() : nullptr;
}
void StartSound(AmoebaSphereMovement& m, AmoebaSounds::Sounds sound) {
    if (AmoebaSounds* sounds = SoundsOf(m)) sounds->StartAmoebaSound(sound);
}
void StopSound(AmoebaSphereMovement& m, AmoebaSounds::Sounds sound) {
    if (AmoebaSounds* sounds = SoundsOf(m)) sounds->StopAmoebaSound(sound);
}
// The sphere's local left (its rear) in world space.
engine::Vector3 RearOf(const AmoebaSphere& s) {
    return Flat(s.transform().right() * -1.0f);
}
}  // namespace

// ---- Head bob

void HeadBobMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    currentMoveRemain = moveDurationRange.RandomValueInRange();
    currentDirection = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    StartSound(*this, AmoebaSounds::Sounds::Happy);
}

void HeadBobMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    StopSound(*this, AmoebaSounds::Sounds::Happy);
}

void HeadBobMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    currentMoveRemain -= engine::Time::deltaTime();
    if (currentMoveRemain <= 0) {
        currentMoveRemain = moveDurationRange.RandomValueInRange();
        // Each interval reverses the push, so the head nods forward and back along its own facing.
        currentDirection = -currentDirection;
    }
    AmoebaController* c = controller();
    if (AmoebaSphere* h = amoebaSphere.get(); h && c)
        AddMovementForce(*h, c->HeadUnitForward() * currentDirection * c->totalMass * forceMultiplier);
}

// ---- Head shake

void ShakeHeadMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    currentRemain = shakeHeadDirectionDuration.RandomValueInRange();
    currentTorque = shakeHeadDirectionTorque.RandomValueInRange();
    if (engine::Random::value() < 0.5f) currentTorque = -currentTorque;
}

void ShakeHeadMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    currentRemain -= engine::Time::deltaTime();
    if (currentRemain <= 0) {
        currentRemain = shakeHeadDirectionDuration.RandomValueInRange();
        // Keeps only the side of the old torque, draws a new strength and flips it: an old torque
        // of -3 and a draw of 4 give +4.
        const float sign = currentTorque < 0 ? -1.0f : 1.0f;
        currentTorque = -(shakeHeadDirectionTorque.RandomValueInRange() * sign);
    }
    if (AmoebaSphere* h = amoebaSphere.get())
        AddMovementTorque(*h, currentTorque * (BodySphereCount() <= 1 ? singleSphereMultiplier : 1.0f));
}

// ---- Tail wag and vibration

void WagTailMovement::SetPushDirection() {
    AmoebaController* c = controller();
    AmoebaSphere* tail = c ? c->tail.get() : nullptr;
    // Read again at each swing, so the wag follows a body that turns meanwhile. Without a tail the
    // last known direction stays.
    if (tail) initialBackward = RearOf(*tail);
    // About (0, 0, -1): a positive swing turns clockwise.
    movementDirection = Rotate(initialBackward, directionPositive ? -wagAngle : wagAngle);
}

void WagTailMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    // The head is excluded, so it may go on to its target while the rest of the body stops
    // steering.
    EndAllSphereMovements(head());
    directionPositive = true;
    // The tail starts from the middle, so the first swing gets half the time of a full one from
    // side to side.
    directionRemain = directionDuration * 0.5f;
    SetPushDirection();
    // A negative wagSound means a silent wag; other values are used as the sound's number.
    if (wagSound >= 0) StartSound(*this, AmoebaSounds::Sounds(wagSound));
}

void WagTailMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    if (wagSound >= 0) StopSound(*this, AmoebaSounds::Sounds(wagSound));
}

void WagTailMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate() || BodySphereCount() <= 1) return;
    directionRemain -= engine::Time::deltaTime();
    if (directionRemain <= 0) {
        directionRemain = directionDuration;
        directionPositive = !directionPositive;
        SetPushDirection();
    }
    AmoebaController* c = controller();
    // The push weakens in proportion to the time left in the swing, from full strength at the
    // start of a full swing down to nothing. The shortened first swing therefore starts at half
    // strength.
    if (AmoebaSphere* tail = c ? c->tail.get() : nullptr)
        AddMovementForce(*tail, movementDirection * c->movementToTargetForce() * forceMul * directionRemain /
                                    directionDuration);
}

// ---- Breathing

float BreatheMovement::ColliderRadius(float s, int toHead, int toTail, float H, float T) {
    // How far along its half of the body the sphere lies, from 0 at either end to 1 in the middle.
    // The inner tests keep a body without length from dividing by zero.
    const float b =
        float(toHead) < T ? (T > 0 ? float(toHead) / T : 0.0f) : (H > 0 ? float(toTail) / H : 0.0f);
    const float c = 1 - b;
    // Swells the middle more than the ends. With s = 1.4 and both halves 4, an end keeps 0.5, a
    // sphere 2 from the head gets b = 0.5 and radius 0.675, and the middle gets 0.7. A scale of 1
    // gives 0.5 everywhere.
    return (s - 1) * (1 - c * c * c) * 0.5f + 0.5f;
}

void BreatheMovement::ApplyScale(float s) {
    AmoebaController* c = controller();
    AmoebaSphere* h = head();
    if (!c || !h) return;
    const int n = BodySphereCount();
    if (n <= 1) {
        // A lone sphere has no ring whose colliders could swell, so it grows as a whole, measured
        // from its natural scale.
        h->currentTargetScale = h->naturalTargetScale() * s;
        return;
    }
    AmoebaSphere* tail = c->tail.get();
    const float H = float(h->numberOfSpheresToTail) * 0.5f;
    const float T = tail ? float(tail->numberOfSpheresToHead) * 0.5f : 0.0f;
    ForEachBodySphere(h, n, [&](AmoebaSphere& sphere) {
        // The head keeps its own radius; only the rest of the ring breathes.
        if (&sphere == h) return;
        if (engine::CircleCollider2D* collider = sphere.circleCollider())
            collider->setRadius(
                ColliderRadius(s, sphere.numberOfSpheresToHead, sphere.numberOfSpheresToTail, H, T));
    });
}

// Draws a new speed and target scale only for the two moving states. The holds keep the previous
// ones, so the scale goes on easing towards the last target while they last.
void BreatheMovement::Enter(BreatheState state) {
    currentState = state;
    const Range::FloatRange* duration = &breatheInDuration;
    switch (state) {
        case BreatheState::BreatheIn:
            currentSpeed = breatheInSpeed.RandomValueInRange();
            currentTargetScale = breatheInTargetScale.RandomValueInRange();
            break;
        case BreatheState::HoldIn:
            duration = &holdInDuration;
            break;
        case BreatheState::BreatheOut:
            currentSpeed = breatheOutSpeed.RandomValueInRange();
            currentTargetScale = breatheOutTargetScale.RandomValueInRange();
            duration = &breatheOutDuration;
            break;
        case BreatheState::HoldOut:
            duration = &holdOutDuration;
            break;
    }
    currentRemain = currentTotal = duration->RandomValueInRange();
}

void BreatheMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    Enter(BreatheState::BreatheIn);
}

void BreatheMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    // A scale of 1 puts the colliders back to their resting radius, or a lone sphere to its
    // natural scale.
    ApplyScale(1);
    currentScale = currentTargetScale = 1;
}

void BreatheMovement::Update() {
    if (!BaseStep() || !enabled()) return;
    // The share of the remaining gap closed this frame. Speed 2 at 0.1 s gives 0.2, which takes a
    // scale of 1 towards 1.5 to 1.1. The upper bound makes a long frame land on the target and not
    // beyond it.
    const float t = std::clamp(currentSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    currentScale += (currentTargetScale - currentScale) * t;
    ApplyScale(currentScale);
    currentRemain -= engine::Time::deltaTime();
    // Steps to the next state by number and wraps after the fourth, so the order of the
    // enumerators is the order of the breath and must not be changed on its own.
    if (currentRemain <= 0) Enter(BreatheState((int(currentState) + 1) % 4));
}

// ---- Sniffing

float SniffAirMovement::SwipeAngle(float q) {
    // One full swipe out to 90 degrees, back through 0 to -90 and home again, in four equal
    // quarters: q = 0.125 gives 45, 0.25 gives 90, 0.5 gives 0 and 0.75 gives -90.
    if (q < 0.25f) return 360 * q;
    if (q < 0.5f) return 90 - 360 * (q - 0.25f);
    if (q < 0.75f) return -360 * (q - 0.5f);
    return 360 * (q - 0.75f) - 90;
}

void SniffAirMovement::StartWag() {
    wagTailRemain = wagTailRange.RandomValueInRange();
    // At most one of the two timers runs, and -1 marks the other as off; StopWag sets them the
    // other way round.
    waitWagTailRemain = -1;
    if (AmoebaSphere* h = amoebaSphere.get()) h->StartLocalMovement(AmoebaSphere::LocalMovement::WagTail);
}

void SniffAirMovement::StopWag() {
    wagTailRemain = -1;
    waitWagTailRemain = waitWagTailRange.RandomValueInRange();
    if (AmoebaSphere* h = amoebaSphere.get()) h->EndLocalMovement(AmoebaSphere::LocalMovement::WagTail);
}

void SniffAirMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    // With no time left in State::None, the first Update makes this negative and picks the opening
    // state.
    currentStateRemain = 0;
    currentState = State::None;
    targetObject = scriptParam ? &scriptParam->gameObject() : gameObjectParam;
    if (AmoebaController* c = controller()) c->FixAnchors(true);
    EndAllSphereMovements(head());
    if (engine::Random::value() < 0.5f)
        StartWag();
    else
        StopWag();
}

void SniffAirMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    if (AmoebaSphere* h = amoebaSphere.get()) h->EndLocalMovement(AmoebaSphere::LocalMovement::WagTail);
}

void SniffAirMovement::ChangeState() {
    const float draw = engine::Random::value();
    State next = State::PullBack;
    switch (currentState) {
        case State::None:
            // From the start, half of the draws pull back. The other half is split by a second
            // draw, so 32.5 percent poke and 17.5 percent stretch.
            next = draw < 0.5f
                       ? (engine::Random::value() < 0.65f ? State::PokeForward : State::StretchForward)
                       : State::PullBack;
            break;
        case State::StretchForward:
            next = draw < 0.75f ? State::SwipeHead : State::PullBack;
            break;
        case State::PokeForward:
            next = draw < 0.3f ? State::SwipeHead : State::PullBack;
            break;
        case State::PullBack:
            next = draw < 0.6f ? State::PokeForward : State::StretchForward;
            break;
        case State::RotateHead:
        case State::SwipeHead:
            next = draw < 0.8f ? State::SwipeHead : State::PullBack;
            break;
    }
    currentState = next;
    // This default length serves PullBack; the other states replace it below.
    Range::FloatRange length{1, 1.5f};
    if (next == State::StretchForward) length = {0.5f, 1};
    if (next == State::PokeForward) length = {0.1f, 0.3f};
    if (next == State::SwipeHead) {
        length = {1, 3};
        // A fractional count is allowed, so the last swipe may be cut off partway. It is at least
        // 1, which keeps the division in Update valid.
        numHeadSwipes = engine::Random::Range(1.0f, 3.0f);
    }
    currentStateTotal = currentStateRemain = length.RandomValueInRange();
}

void SniffAirMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    const float dt = engine::Time::deltaTime();
    if (wagTailRemain >= 0) {
        wagTailRemain -= dt;
        if (wagTailRemain < 0) StopWag();
    } else if (waitWagTailRemain >= 0) {
        waitWagTailRemain -= dt;
        if (waitWagTailRemain < 0) StartWag();
    }
    currentStateRemain -= dt;
    if (currentStateRemain < 0) ChangeState();

    AmoebaSphere* h = amoebaSphere.get();
    AmoebaController* c = controller();
    engine::GameObject* target = targetObject.get();
    // Without a target the timers above still run, but the head is not pushed.
    if (!h || !c || !target) return;
    const engine::Vector3 dir = SafeNormalized(Flat(target->transform().position() - Position(*h)));
    const float F = c->movementToTargetForce();
    engine::Vector3 force(0.0f);
    float torque = 0;
    switch (currentState) {
        case State::StretchForward:
            force = dir * F * 0.5f;
            break;
        case State::PokeForward:
            force = dir * F * 3.0f;
            break;
        case State::PullBack:
            force = dir * F * -0.1f;
            break;
        case State::SwipeHead: {
            const float p = currentStateTotal > 0 ? 1 - currentStateRemain / currentStateTotal : 0.0f;
            const float e = 1 / numHeadSwipes;
            // Progress within the current swipe. With 2 swipes and p = 0.6, one swipe takes e =
            // 0.5, so q is 0.2 and the angle is 72 degrees.
            const float q = (p - e * std::floor(p / e)) / e;
            const float alpha = SwipeAngle(q);
            // The push is swung by the opposite of alpha while the torque below takes its sign, so
            // the head turns one way as it is pulled the other.
            force = Rotate(dir, -alpha) * F * 0.8f;
            torque = alpha * F * swipeHeadTorqueMul;
            break;
        }
        default:
            break;
    }
    if (force.x != 0 || force.y != 0) AddMovementForce(*h, force);
    if (torque != 0) AddMovementTorque(*h, torque);
}

// ---- Petting

const std::map<std::string, float, std::less<>>& PetMovement::awardUnitsPerSecond() {
    static const std::map<std::string, float, std::less<>> units{{"moo", 1.33f}, {"str", -2.0f}};
    return units;
}

void PetMovement::ForceEyesClosed(bool closed) {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return;
    for (const auto& ref : maker->amoebaEyes)
        if (EyeScript* eye = ref.get()) eye->ForceClose(closed);
}

bool PetMovement::IsForceEyesClosed() {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return false;
    for (const auto& ref : maker->amoebaEyes)
        if (EyeScript* eye = ref.get(); eye && eye->IsMasterEye()) return eye->IsForceClosed();
    // The first master eye speaks for them all; a body without one counts as not forced shut.
    return false;
}

void PetMovement::ExtendDuration(bool longDuration) {
    // Replaces the time left and does not add to it. Once the closing wait has begun, this no
    // longer delays the end.
    totalRemain = (longDuration ? totalDuration : totalShortDuration).RandomValueInRange();
}

void PetMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    // Read before the base call, which starts the movement. On a restart the eyes and anchors are
    // already in petting state, and recording them then would lose the values that EndMovement
    // must restore.
    const bool wasRunning = enabled();
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    AmoebaSounds* sounds = SoundsOf(*this);
    if (sounds) sounds->disableStartSounds = true;
    AmoebaController* c = controller();
    // Halts the styles that test ShouldContinueUpdate. This one tests only enabled(), so it goes
    // on under its own pause.
    if (c) c->paused = true;
    totalRemain = totalDuration.RandomValueInRange();
    if (!wasRunning) {
        initialForceEyesClose = IsForceEyesClosed();
        initialAnchorsFixed = c && c->IsAnchorsFixed();
        if (sounds) sounds->StopAllSounds();
    }
    if (c) c->FixAnchors(true);
    EnterState(PetState::Still);
}

void PetMovement::EnterState(PetState state) {
    AmoebaSounds* sounds = SoundsOf(*this);
    if (state == PetState::StretchLengthwise || state == PetState::StretchWidthwise) {
        if (sounds) {
            // The block on new sounds, set at the start, would refuse the purr as well, so it is
            // lifted for this one call and then put back as it was.
            const bool refused = sounds->disableStartSounds;
            sounds->disableStartSounds = false;
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Purr);
            sounds->disableStartSounds = refused;
        }
    }
    currentState = state;
    switch (state) {
        case PetState::Still:
            ForceEyesClosed(false);
            currentRemain = stillDuration.RandomValueInRange();
            break;
        case PetState::StretchLengthwise:
        case PetState::StretchWidthwise: {
            currentMoveForce = moveForce.RandomValueInRange();
            ForceEyesClosed(engine::Random::value() < forceEyesClosedProb);
            if (AmoebaController* c = controller()) {
                for (AmoebaAnchor* anchor : c->LiveAnchors())
                    if (AmoebaSphere* s = anchor->sphere()) s->currentTargetScale = s->naturalTargetScale();
                ForEachBodySphere(head(), BodySphereCount(),
                                  [](AmoebaSphere& s) { s.currentTargetScale = s.naturalTargetScale(); });
            }
            currentRemain = stateDuration.RandomValueInRange();
            break;
        }
        case PetState::WaitToEnd:
            currentRemain = waitToEndDuration.RandomValueInRange();
            // A second, separate timer: when it runs out, Update opens the eyes and stops the
            // purr, while currentRemain decides when the movement ends.
            waitToEndRestoreRemain = waitToEndRestoreDuration.RandomValueInRange();
            break;
        case PetState::Flatten:
            break;
    }
}

void PetMovement::Update() {
    if (!BaseStep() || !enabled()) return;
    const float dt = engine::Time::deltaTime();
    if (AmoebaMaker* maker = amoebaMaker())
        if (maker->stateDynamics) maker->stateDynamics->AddStateUnits(awardUnitsPerSecond(), dt, dt);
    currentRemain -= dt;
    if (currentRemain < 0) {
        if (currentState == PetState::WaitToEnd) {
            if (AmoebaSphere* h = amoebaSphere.get())
                h->EndLocalMovement(*this);
            else
                EndMovement();
            // The movement has been ended and its changes restored, so nothing below may enter a
            // new state.
            return;
        }
        if (currentState == PetState::Still) {
            // Lengthwise is listed twice, so it follows stillness in two of three cases; later
            // changes choose evenly between the two stretches.
            static constexpr PetState afterStill[] = {
                PetState::StretchLengthwise, PetState::StretchLengthwise, PetState::StretchWidthwise};
            EnterState(afterStill[engine::Random::Range(0, 3)]);
        } else {
            static constexpr PetState general[] = {PetState::StretchLengthwise, PetState::StretchWidthwise};
            EnterState(general[engine::Random::Range(0, 2)]);
        }
    }
    totalRemain -= dt;
    // The state test matters: entering the wait again each frame would draw its timer anew, and
    // the petting would not end.
    if (totalRemain < 0 && currentState != PetState::WaitToEnd) EnterState(PetState::WaitToEnd);
    // The timer is left negative once it has run out, so the eyes and the purr are released only
    // once per wait.
    if (currentState == PetState::WaitToEnd && waitToEndRestoreRemain >= 0) {
        waitToEndRestoreRemain -= dt;
        if (waitToEndRestoreRemain < 0) {
            ForceEyesClosed(false);
            StopSound(*this, AmoebaSounds::Sounds::Purr);
        }
    }
}

void PetMovement::FixedUpdate() {
    if (!enabled()) return;
    if (currentState == PetState::StretchLengthwise) Squeeze(true);
    if (currentState == PetState::StretchWidthwise) Squeeze(false);
}

// Presses the body towards a line through its centre, so that it lengthens along that line. All
// forces go straight to the rigid bodies, once per physics step, with their own check for finite
// values. A single sphere has no shape to squeeze and is skipped.
void PetMovement::Squeeze(bool lengthwise) {
    const int n = BodySphereCount();
    AmoebaController* c = controller();
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* h = head();
    if (n < 2 || !c || !maker || !h) return;
    const engine::Vector3 f = Flat(c->HeadUnitForward());
    const engine::Vector3 s = lengthwise ? f : engine::Vector3(-f.y, f.x, 0.0f);
    const engine::Vector3 centre = maker->AnchorCenter();
    const engine::Vector3 p(-s.y, s.x, 0.0f);
    auto push = [](AmoebaSphere& sphere, engine::Vector3 force) {
        if (engine::Rigidbody2D* body = sphere.rb.get();
            body && std::isfinite(force.x) && std::isfinite(force.y))
            body->AddForce(engine::Vector2(force.x, force.y));
    };
    ForEachBodySphere(h, n, [&](AmoebaSphere& sphere) {
        const engine::Vector3 r = Flat(Position(sphere) - centre);
        // Points from the sphere back to the line along s. Facing (1, 0) and lengthwise, p is (0,
        // 1), so a sphere at (2, 1) is pushed by (0, -1). Widthwise, p is (-1, 0), and the same
        // sphere is pushed by (-1, 0).
        const engine::Vector3 d = Dot2(r, p) > 0 ? p * -1.0f : p;
        push(sphere, d * currentMoveForce - r * stretchToCenterForce);
    });
    if (AmoebaSphere* tail = c->tail.get()) {
        const float extra = currentMoveForce * headTailExtraMoveForceFactor;
        if (lengthwise) {
            // Lengthwise the head is drawn forward and the tail back; widthwise both are pressed
            // inwards.
            push(*h, s * extra);
            push(*tail, s * -extra);
        } else {
            push(*h, f * -extra);
            push(*tail, f * extra);
        }
    }
    randomForcesRemain -= engine::Time::fixedDeltaTime();
    if (randomForcesRemain < 0) {
        randomForcesRemain = randomForcesDuration.RandomValueInRange();
        randomForcesAngle = engine::Random::Range(0.0f, 6.2831853f);
    }
    // One angle is kept until its timer runs out, and each sphere along the ring adds
    // randomForcesDelta to it, so the small pushes differ round the body but do not jitter from
    // step to step.
    float theta = randomForcesAngle;
    ForEachBodySphere(h, n, [&](AmoebaSphere& sphere) {
        push(sphere, engine::Vector3(std::cos(theta), std::sin(theta), 0.0f) * randomForce);
        theta += randomForcesDelta;
    });
}

void PetMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    AmoebaSounds* sounds = SoundsOf(*this);
    if (sounds) sounds->disableStartSounds = false;
    AmoebaController* c = controller();
    if (c) c->paused = false;
    currentState = PetState::Still;
    StopSound(*this, AmoebaSounds::Sounds::Purr);
    if (c)
        for (AmoebaAnchor* anchor : c->LiveAnchors())
            if (AmoebaSphere* s = anchor->sphere()) s->currentTargetScale = s->naturalTargetScale();
    // Restores the eyes and anchors as they were before the first start, not as the last petting
    // state left them.
    ForceEyesClosed(initialForceEyesClose);
    if (c) c->FixAnchors(initialAnchorsFixed);
}

// ---- Dancing

void DanceMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    danceForce = 0;
    beats = 0;
    danceMusicTorqueDirection = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
    volumeInMovementRange = false;
    noMusicDanceCycleRemain = noMusicDanceCycleDuration.RandomValueInRange();
    // A script that is not a music source gives null, and the dance then keeps time by its own
    // cycle.
    musicItem = dynamic_cast<DanceMusicSource*>(scriptParam);
    musicComponent = musicItem ? scriptParam : nullptr;
    volumeForMovement = (musicItem ? musicItem->VolumeForMovementRange() : defaultVolumeForMovementRange)
                            .RandomValueInRange();
    if (AmoebaSphere* h = head())
        ForEachBodySphere(h, BodySphereCount(), [](AmoebaSphere& s) { s.EndMoveTo(false); });
}

// Finds beats at the turns of the loudness. Despite their names, the slope counters hold seconds.
// A rise of more than 0.08 s without a break counts if more than 0.08 s of falling was gathered
// since the last such beat, and the reverse for a fall. At 60 frames a second that takes five
// frames. Clearing the opposite counter keeps one long rise from counting twice.
bool DanceMovement::FastTest(float l) {
    const float dt = engine::Time::deltaTime();
    averageRunningVolume = l * currentVolumeWeight + averageRunningVolume * (1 - currentVolumeWeight);
    // Compares with the value stored by FixedUpdate, so the reference is the last physics step and
    // not the last frame. An unchanged loudness counts as falling.
    if (l > previousVolume) {
        framesPositiveSlope += dt;
        framesConsecPositiveSlope += dt;
        framesConsecNegativeSlope = 0;
    } else {
        framesNegativeSlope += dt;
        framesConsecNegativeSlope += dt;
        framesConsecPositiveSlope = 0;
    }
    if (framesConsecPositiveSlope > 0.08f && framesNegativeSlope > 0.08f) {
        framesNegativeSlope = 0;
        return true;
    }
    if (framesConsecNegativeSlope > 0.08f && framesPositiveSlope > 0.08f) {
        framesPositiveSlope = 0;
        return true;
    }
    return !volumeInMovementRange && l >= 0.27f;
}

void DanceMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    const float dt = engine::Time::deltaTime();
    // The force of a beat fades at a steady rate and stops at zero, so late beats find the body at
    // rest.
    if (danceForce > 0) danceForce = std::max(danceForce - dt * danceForceSpeed, 0.0f);
    DanceMusicSource* music = Music();
    bool beat = false;
    float loudness = 0;
    if (!music) {
        noMusicDanceCycleRemain -= dt;
        if (noMusicDanceCycleRemain < 0) {
            noMusicDanceCycleRemain = noMusicDanceCycleDuration.RandomValueInRange();
            beat = true;
        }
    } else {
        loudness = music->CurrentRMSVolume();
        // Dropping below the threshold arms the next beat. While the music stays loud the flag
        // remains set, so one loud passage counts once.
        if (loudness < volumeForMovement) volumeInMovementRange = false;
        if (volumeForMovement > 0)
            beat = beat || (!volumeInMovementRange && loudness >= volumeForMovement);
        else
            beat = FastTest(loudness) || beat;
    }
    if (beat) {
        danceForce = musicStartingTorque;
        volumeInMovementRange = true;
        danceMusicTorqueDirection = -danceMusicTorqueDirection;
        // Each beat also turns the twist to the other side, so the body sways left and right in
        // time.
        ++beats;
    }
    AmoebaController* c = controller();
    AmoebaSphere* h = head();
    if (!c || !h) return;
    if (music && music->IsAfterFinalEmphasis() && BodySphereCount() > 3) {
        // After the final emphasis the head is twisted at full strength and its two neighbours
        // against it, on top of the normal dance torque.
        const float torque = danceMusicTorqueDirection * musicStartingTorque;
        if (engine::Rigidbody2D* body = h->rb.get()) body->AddTorque(torque);
        for (AmoebaSphere* n : {h->previousBodySphere.get(), h->nextBodySphere.get()})
            if (n)
                if (engine::Rigidbody2D* body = n->rb.get()) body->AddTorque(-torque);
    }
    AmoebaMaker* maker = amoebaMaker();
    const float rigidity = maker && maker->genetics ? maker->genetics->appendageRigidityFrac() : 0.0f;
    // Worked out once per frame and kept in a member, because FixedUpdate applies it to the whole
    // ring at the physics rate.
    applyForce = TwistTorque(rigidity, c->totalMass, danceForce, danceMusicTorqueDirection);
    AddMovementForce(*h, c->HeadUnitForward() * applyForce * musicAdditionalDirectionalForceMultiplier);
}

void DanceMovement::FixedUpdate() {
    if (!enabled()) return;
    if (AmoebaSphere* h = head())
        ForEachBodySphere(h, BodySphereCount(), [&](AmoebaSphere& s) {
            // Spheres with growths take the full twist and the others half of it the opposite way,
            // so the body writhes and does not spin as one.
            if (engine::Rigidbody2D* body = s.rb.get(); body && std::isfinite(applyForce))
                body->AddTorque(s.HasGrowths() ? applyForce : applyForce * -0.5f);
        });
    DanceMusicSource* music = Music();
    // Stored after each physics step as the reference for FastTest; without music it falls to 0.
    previousVolume = music ? music->CurrentRMSVolume() : 0.0f;
}
