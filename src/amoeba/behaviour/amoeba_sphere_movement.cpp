#include "amoeba/behaviour/amoeba_sphere_movement.h"

#include <algorithm>
#include <cmath>

#include "amoeba/behaviour/path_finder.h"
#include "amoeba/body/amoeba_anchor.h"
#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_sphere.h"
#include "amoeba/life/amoeba_genetics.h"
#include "amoeba/life/scene/amoeba_sounds.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"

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
    if (!(la > 0) || !(lb > 0)) return 0;
    const float c = std::clamp(Dot2(a, b) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(c) * kRadToDeg;
    return Cross2(a, b) < 0 ? -angle : angle;
}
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
    if (logged) return;
    logged = true;
    engine::Log::Error("The body ring of an amoeba is broken; a movement stopped walking it.");
}
}  // namespace movement_detail

engine::Vector3 SafeNormalized(engine::Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0) || !std::isfinite(length)) return engine::Vector3(0.0f);
    return v / length;
}

void AddMovementForce(AmoebaSphere& sphere, engine::Vector3 force) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
    sphere.AddLocalMovementForce(engine::Vector2(force.x, force.y));
}

void AddMovementTorque(AmoebaSphere& sphere, float torque) {
    if (!std::isfinite(torque)) return;
    sphere.AddLocalMovementTorque(torque);
}

// ---- Base

bool AmoebaSphereMovement::ShouldContinueUpdate() {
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
    if (maker) return maker->numberOfSpheres();
    AmoebaController* c = controller();
    return c ? int(c->spheres().size()) : 1;
}

void AmoebaSphereMovement::EndAllSphereMovements(AmoebaSphere* exclude) {
    ForEachBodySphere(amoebaSphere.get(), BodySphereCount(), [&](AmoebaSphere& s) {
        if (&s != exclude) s.EndMoveTo(false);
    });
}

// ---- Inch-worm crawl

int InchWormMovement::MovingRung(int tailStepsToHead, float t) {
    if (tailStepsToHead <= 0) return 0;
    const float cycle = float(tailStepsToHead) * durationPerDistance;
    const float within = t - cycle * std::floor(t / cycle);
    return std::max(int(std::floor(within / durationPerDistance)), 0);
}

float InchWormMovement::SharpTurnSoftening(float d, bool pathPointIsTarget) {
    if (!(d * d < rapidSharpTurnDist * rapidSharpTurnDist) || !pathPointIsTarget) return 1;
    const float f = 1 - std::min(d, rapidSharpTurnDist) / rapidSharpTurnDist;
    return f * f * f;
}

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
    if (n <= 1 || !tail) return;  // a lone sphere steers itself straight at its target
    AmoebaMaker* maker = amoebaMaker();
    const float g =
        maker && maker->genetics ? maker->genetics->geneticsRawValues.lumberingMovementsFactor : 0.0f;
    const int k = MovingRung(tail->numberOfSpheresToHead, own->currentTargetElapsed);
    const float force = c->movementToTargetForce();
    own->overrideMovementToTargetForce =
        force * (k == 0
                     ? Blend(headMovingForceMultiplierLumber0, headMovingForceMultiplierLumber1, n, g)
                     : Blend(headNotMovingForceMultiplierLumber0, headNotMovingForceMultiplierLumber1, n, g));

    engine::Vector3 target = own->targetPosition;
    if (own->movementTargetMode == AmoebaSphere::MovementTargetMode::TargetObject)
        if (engine::GameObject* t = own->targetObject.get())
            target = t->transform().TransformPoint(own->targetObjectOffset);
    const engine::Vector3 headPos = Position(*own), tailPos = Position(*tail);
    const engine::Vector3 axis = Flat(headPos - tailPos);
    const bool sharp = own->movementTargetMode != AmoebaSphere::MovementTargetMode::TargetDirection &&
                       Dot2(target - headPos, axis) < 0;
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
            const bool farSide = side ? layoutY < 0 : layoutY > 0;
            if (sharp && farSide) {
                const float steps =
                    float(s.amoebaSphereCreationInfo ? s.amoebaSphereCreationInfo->numberOfSpheresToHead
                                                     : s.numberOfSpheresToHead);
                s.MoveToTargetDirection(engine::Vector3(link.y, -link.x, 0.0f),
                                        AmoebaSphere::LocomotionStyle::Direct,
                                        force / std::max(a * steps, 1.0f));
            } else if (i == k) {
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
    endInFixedUpdate = false;
}

void BackupMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    if (AmoebaSphere* h = head())
        ForEachBodySphere(h, BodySphereCount(), [](AmoebaSphere& s) { s.EndMoveTo(false); });
}

void BackupMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    AmoebaController* c = controller();
    AmoebaSphere* h = head();
    AmoebaSphere* tail = c ? c->tail.get() : nullptr;
    if (!h || !tail) return;
    const int n = BodySphereCount();
    const engine::Vector3 target = targetPosition_;
    const engine::Vector3 toTarget = Flat(target - Position(*tail));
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
    const float cycle = float(L + 1) * 0.1f;
    const int k =
        std::max(int(std::floor((movementElapsed - cycle * std::floor(movementElapsed / cycle)) / 0.1f)), 0);
    const engine::Vector3 n1 = SafeNormalized(toTarget);
    const engine::Vector3 n2 = SafeNormalized(Flat(Position(*tail) - Position(*h)));
    const float alignment = Dot2(n1, n2);
    const bool outOfLine = alignment < headToTailFixAngle;
    const float force = c->movementToTargetForce();
    ForEachBodySphere(h, n, [&](AmoebaSphere& s) {
        engine::Vector3 direction = Flat(target - Position(s));
        const bool isTail = &s == tail;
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
    endInFixedUpdate = false;
    AmoebaController* c = controller();
    if (AmoebaSphere* tail = c ? c->tail.get() : nullptr)
        if (engine::Rigidbody2D* body = tail->rb.get())
            body->MovePosition(engine::Vector2(targetPosition_.x, targetPosition_.y));
    if (AmoebaSphere* h = amoebaSphere.get())
        h->EndLocalMovement(*this);
    else
        EndMovement();
}

// ---- Stretching

void StretchMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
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
    stretchDirection = SafeNormalized(Flat(axis));
    float angle = std::acos(std::clamp(stretchDirection.x, -1.0f, 1.0f)) * kRadToDeg;
    if (stretchDirection.y < 0) angle = -angle;
    stretchAxisAngle = angle;
}

void StretchMovement::EndMovement() {
    AmoebaSphereMovement::EndMovement();
    stretchLengthWise = true;
}

void StretchMovement::Update() {
    if (!BaseStep() || !enabled()) return;
    if (stretchDirection.x == 0 && stretchDirection.y == 0 && stretchDirection.z == 0) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* h = head();
    if (!maker || !h) return;
    const engine::Vector3 centre = maker->GetAnchorWorldCenter();
    ForEachBodySphere(h, BodySphereCount(), [&](AmoebaSphere& s) {
        if (!s.amoebaSphereCreationInfo) return;
        const engine::Vector3 r = s.amoebaSphereCreationInfo->position;
        const engine::Vector3 local = stretchLengthWise ? engine::Vector3(r.x * 1.25f, r.y * 0.5f, 0.0f)
                                                        : engine::Vector3(r.x * 0.5f, r.y * 1.5f, 0.0f);
        const engine::Vector3 v = Flat(centre + Rotate(local, stretchAxisAngle) - Position(s));
        const float length = Length2(v);
        if (!(length > 0)) return;
        AddMovementForce(s, v / length * distForceRange.FracInRange(length, true) * maxForce);
    });
}

// ---- Centre shifting

void ShiftCenterMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    sphereMovementForce = defaultSphereMovementForce;
    anchorMovementForce = defaultAnchorMovementForce;
}

void ShiftCenterMovement::Update() {
    if (!BaseStep() || !ShouldContinueUpdate()) return;
    if (!(sphereMovementForce > 0) && !(anchorMovementForce > 0)) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* c = controller();
    if (!maker || !c) return;
    engine::Vector3 delta = Flat(targetPosition - maker->GetAnchorWorldCenter());
    const float length = Length2(delta);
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
    if (!h) return;
    const engine::Vector3 body = SafeNormalized(
        BodySphereCount() <= 1 || !tail ? c->HeadUnitForward() : Flat(Position(*h) - Position(*tail)));
    if (Dot2(body, axis_) > angleThreshold) {
        reachedAxis_ = true;
        h->EndMoveTo(false);
        h->EndLocalMovement(*this);
        return;
    }
    if (!reachedAxis_ && tail && Finite(axis_))
        h->MoveToTargetPosition(Position(*tail) + axis_, AmoebaSphere::LocomotionStyle::InchWorm);
}

// ---- Aligning with an axis

void AlignAxisMovement::setTargetAxis(engine::Vector3 a) {
    const engine::Vector3 d = a - targetAxis_;
    const bool recompute = d.x * d.x + d.y * d.y + d.z * d.z > 0.01f;
    targetAxis_ = a;
    if (recompute)
        if (AmoebaMaker* maker = amoebaMaker()) lastAngleToAxis_ = maker->BodyAxisAngle(targetAxis_);
}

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
    AddMovementTorque(*own, 100 * SignedAngle(forward, targetAxis_));
    AddMovementForce(*own, forward * totalMass);

    const engine::Vector3 p = Position(*own);
    AmoebaSphere* left = own->previousBodySphere.get();
    AmoebaSphere* right = own->nextBodySphere.get();
    if (left && right && left != right) {
        // Pairs from the head outwards, until they meet at the tail or pass each other.
        int j = 0;
        bool met = false;
        for (int guard = 0; guard < n; ++guard) {
            const engine::Vector3 mid = (Position(*left) + Position(*right)) * 0.5f;
            PushPair(left, right, Flat(p - mid), float(j) / (float(n) * 0.5f), totalMass);
            left = left->previousBodySphere.get();
            right = right->nextBodySphere.get();
            if (!left || !right) break;
            if (left == right || left->nextBodySphere.get() == right) {
                met = true;
                break;
            }
            ++j;
        }
        if (!met) movement_detail::LogBrokenRing();
        if (met && left == right && left == c->tail.get())
            PushPair(left, nullptr, Flat(p - Position(*left)), float(j + 1) / (float(n) * 0.5f), totalMass);
    }
    const auto anchors = c->LiveAnchors();
    if (anchors.size() == 1) {
        // One anchor: nothing to spread the pushes over; it holds still at four times its mass.
        if (AmoebaSphere* s = anchors.front()->sphere()) s->ResetToNaturalMassAndDrag(4, 1);
    } else {
        for (AmoebaAnchor* anchor : anchors)
            if (AmoebaSphere* s = anchor->sphere())
                PushPair(s, nullptr, Flat(p - Position(*s)), 0.0f, totalMass);
    }
}

void AlignAxisMovement::PushPair(AmoebaSphere* left, AmoebaSphere* right, engine::Vector3 a, float f,
                                 float totalMass) {
    const float phi = -SignedAngle(a, targetAxis_);
    const float on = PingPong((2 * f + elapsed) / forcePingPongTime, 1) > 0.5f ? 1.0f : 0.0f;
    engine::Vector3 d;
    AmoebaSphere *first, *second;
    if (phi > 0) {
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
    ForEachBodySphere(own, BodySphereCount(), [](AmoebaSphere& s) { s.ResetToNaturalMassAndDrag(1, 1); });
    if (AmoebaController* c = controller())
        for (AmoebaAnchor* anchor : c->LiveAnchors())
            if (AmoebaSphere* s = anchor->sphere()) s->ResetToNaturalMassAndDrag(1, 1);
}

// ---- Looking at an object

float HeadLookAtMovement::TurnToward(float rotation, float goal, float dt) {
    const float step = lookSpeed * dt;
    return rotation < goal ? std::min(rotation + step, goal) : std::max(rotation - step, goal);
}

void HeadLookAtMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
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
    if (Dot2(to, to) <= 0.1f || Dot2(forward, forward) <= 0.1f) return;
    engine::Rigidbody2D* body = h->rb.get();
    if (!body) return;
    const float theta = SignedAngle(forward, to);
    const float rotation = body->rotation();
    body->MoveRotation(TurnToward(rotation, rotation + theta, engine::Time::deltaTime()));
}

// ---- Curious glances

const Range::FloatRange& CuriousHeadMovement::CurrentLookDurationRange() {
    return BodySphereCount() > 1 ? lookDurationRange : lookDurationTadpoleRange;
}

void CuriousHeadMovement::StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement::StartMovement(scriptParam, gameObjectParam);
    currentLookTorqueSign = -1;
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
        AddMovementForce(
            *h, currentLookRemain > 0.5f ? currentLookDirection * mass : c->HeadUnitForward() * -mass);
        AddMovementTorque(*h, currentLookTorqueSign >= 0 ? 100 * mass : -100 * mass);
    }
    currentLookRemain -= engine::Time::deltaTime();
    if (currentLookRemain < 0) {
        currentLookRemain = CurrentLookDurationRange().RandomValueInRange();
        // About (0, 0, -1): a positive draw turns clockwise.
        currentLookDirection = Rotate(c->HeadUnitForward(), -engine::Random::Range(-80.0f, 80.0f));
        currentLookTorqueSign = -currentLookTorqueSign;
    }
}
