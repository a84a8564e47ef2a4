#pragma once
// The head movements and locomotions of an amoeba: components on the head sphere that the sphere
// starts and ends. A movement runs while its component is enabled; the base keeps the time since
// the start and an optional automatic end, which count on while the amoeba is paused.
// Forces given by movements are per-frame amounts that the spheres apply at their physics steps.

#include <algorithm>

#include "amoeba/body/amoeba_object.h"
#include "amoeba/body/amoeba_sphere.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "geometry/float_range.h"
#include "geometry/int_range.h"

class AmoebaController;

class AmoebaSphereMovement : public AmoebaObject {
public:
    engine::Ref<AmoebaSphere> amoebaSphere;
    float elapsed = 0;
    float autoEndRemain = -1;

    void PreStartMovement(engine::Component*, engine::GameObject*) { autoEndRemain = -1; }
    virtual void StartMovement(engine::Component*, engine::GameObject*) {
        setEnabled(true);
        elapsed = 0;
    }
    virtual void EndMovement() { setEnabled(false); }
    virtual bool ShouldContinueUpdate();
    void SetAutoEndDuration(float duration) { autoEndRemain = duration; }
    // Ends the move-to of every sphere of the body ring but `exclude`, walking from the carrying
    // sphere; a broken ring stops the walk (logged once).
    void EndAllSphereMovements(AmoebaSphere* exclude);

    void Awake() override;
    void Update() override;

protected:
    // The base's per-frame step; false when the movement ended itself in it.
    bool BaseStep();
    AmoebaController* controller();
    AmoebaSphere* head();
    int BodySphereCount();
};

// Walks the body ring from the head along each sphere's next body sphere, once around; a missing
// link or more steps than the body has spheres stops the walk (logged once).
template <class Fn>
void ForEachBodySphere(AmoebaSphere* head, int numberOfSpheres, Fn&& fn);
// The vector made unit length; zero for a zero (or not finite) vector.
engine::Vector3 SafeNormalized(engine::Vector3 v);
// Adds a per-frame force or torque to a sphere unless it is not finite.
void AddMovementForce(AmoebaSphere& sphere, engine::Vector3 force);
void AddMovementTorque(AmoebaSphere& sphere, float torque);

// ---- Crawling, backing up, stretching and centre shifting

class InchWormMovement : public AmoebaSphereMovement {
public:
    InchWormMovement() = default;
    InchWormMovement(const InchWormMovement&) = default;

    static constexpr float durationPerDistance = 0.08f;
    static constexpr float sharpTurnHeadForceMultiplier = 2;
    static constexpr float rapidSharpTurnDist = 15;
    Range::IntRange spheresRange{4, 10};
    Range::FloatRange nonMovingMassMultiplierLumber0{3, 1.3f}, nonMovingMassMultiplierLumber1{4, 2};
    Range::FloatRange nonMovingHeadMassMultiplierLumber0{3, 1.3f}, nonMovingHeadMassMultiplierLumber1{4, 2};
    Range::FloatRange headNotMovingForceMultiplierLumber0{2, 2},
        headNotMovingForceMultiplierLumber1{1.6f, 1.6f};
    Range::FloatRange headMovingForceMultiplierLumber0{4, 2.2f}, headMovingForceMultiplierLumber1{7, 6};
    Range::FloatRange nonHeadTargetForceLumber0{4, 1}, nonHeadTargetForceLumber1{4, 2};

    // The value of a tuning pair for a body of n spheres and lumbering gene g.
    float Blend(const Range::FloatRange& lumber0, const Range::FloatRange& lumber1, int n, float g) const {
        return Range::FloatRange::JoinedInterpolate(n, spheresRange, 1 - g, lumber0, lumber1);
    }
    // The rung that moves at time t of the wave, the tail `tailStepsToHead` steps from the head.
    static int MovingRung(int tailStepsToHead, float t);
    // How much the sideways pushes of a sharp turn are softened near the final target.
    static float SharpTurnSoftening(float distanceToTarget, bool pathPointIsTarget);

    void Update() override;
    void EndMovement() override;
};

class BackupMovement : public AmoebaSphereMovement {
public:
    BackupMovement() = default;
    BackupMovement(const BackupMovement&) = default;

    static constexpr float minSqrDistanceToTarget = 9;
    static constexpr float fixAngleTailForceMul = 2;
    float headToTailFixAngle = 0.17364822f;
    float movementElapsed = 0;
    bool endInFixedUpdate = false;

    engine::Vector3 targetPosition() const { return targetPosition_; }
    void setTargetPosition(engine::Vector3 p) { targetPosition_ = engine::Vector3(p.x, p.y, 0.0f); }
    bool targetReached() const { return targetReached_; }

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector3 targetPosition_{0.0f};
    bool targetReached_ = false;
};

class StretchMovement : public AmoebaSphereMovement {
public:
    StretchMovement() = default;
    StretchMovement(const StretchMovement&) = default;

    bool stretchLengthWise = true;
    float maxForce = 100;
    engine::Vector3 stretchDirection{0.0f};
    float stretchAxisAngle = 0;  // degrees about z from the layout frame to the world
    Range::FloatRange distForceRange{0, 1};

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

class ShiftCenterMovement : public AmoebaSphereMovement {
public:
    ShiftCenterMovement() = default;
    ShiftCenterMovement(const ShiftCenterMovement&) = default;

    static constexpr float defaultSphereMovementForce = 0, defaultAnchorMovementForce = 0.1f;
    static constexpr float maxDeltaLen = 1;
    engine::Vector3 targetPosition{0.0f};
    float sphereMovementForce = 0, anchorMovementForce = 0.1f;

    void SetMovementForces(float sphere, float anchor) {
        sphereMovementForce = sphere;
        anchorMovementForce = anchor;
    }
    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void Update() override;
};

// ---- Turning and aiming

class SpinToAlignMovement : public AmoebaSphereMovement {
public:
    SpinToAlignMovement() = default;
    SpinToAlignMovement(const SpinToAlignMovement&) = default;

    float angleThreshold = 0.9659258f;
    engine::Vector3 axis() const { return axis_; }
    void setAxis(engine::Vector3 a) { axis_ = a; }
    bool reachedAxis() const { return reachedAxis_; }

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void Update() override;

private:
    engine::Vector3 axis_{0.0f, 1.0f, 0.0f};
    bool reachedAxis_ = false;
};

class AlignAxisMovement : public AmoebaSphereMovement {
public:
    AlignAxisMovement() = default;
    AlignAxisMovement(const AlignAxisMovement&) = default;

    static constexpr float headMassMultiplier = 5, headDragMultiplier = 2, forcePingPongTime = 0.2f;
    engine::Vector3 targetAxis() const { return targetAxis_; }
    void setTargetAxis(engine::Vector3 a);
    float LastAngleToAxis() const { return lastAngleToAxis_; }

    void Update() override;
    void EndMovement() override;

private:
    void PushPair(AmoebaSphere* left, AmoebaSphere* right, engine::Vector3 a, float f, float totalMass);
    engine::Vector3 targetAxis_{0.0f, 1.0f, 0.0f};
    float lastAngleToAxis_ = 0;
};

class HeadLookAtMovement : public AmoebaSphereMovement {
public:
    HeadLookAtMovement() = default;
    HeadLookAtMovement(const HeadLookAtMovement&) = default;

    static constexpr float lookSpeed = 360;
    engine::Ref<engine::GameObject> lookAtObject;

    // One turn of at most lookSpeed × dt degrees from `rotation` toward `goal`, never past it.
    static float TurnToward(float rotation, float goal, float dt);

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

class CuriousHeadMovement : public AmoebaSphereMovement {
public:
    CuriousHeadMovement() = default;
    CuriousHeadMovement(const CuriousHeadMovement&) = default;

    Range::FloatRange lookDurationRange{0.5f, 1}, lookDurationTadpoleRange{0.15f, 0.25f};
    float currentLookRemain = 0;
    float currentLookTorqueSign = -1;
    engine::Vector3 currentLookDirection{0.0f};
    const Range::FloatRange& CurrentLookDurationRange();

    void StartMovement(engine::Component* scriptParam, engine::GameObject* gameObjectParam) override;
    void EndMovement() override;
    void Update() override;
};

// The expressive head movements, petting and the dance are still in their minimal form
// (switching on and off, elapsed time, the automatic end); the work on them replaces them in place.
#define ZINDELO_SPHERE_MOVEMENT(Name)          \
    class Name : public AmoebaSphereMovement { \
    public:                                    \
        Name() = default;                      \
        Name(const Name&) = default;           \
    };

ZINDELO_SPHERE_MOVEMENT(WagTailMovement)
ZINDELO_SPHERE_MOVEMENT(SniffAirMovement)
ZINDELO_SPHERE_MOVEMENT(DanceMovement)
ZINDELO_SPHERE_MOVEMENT(HeadBobMovement)
ZINDELO_SPHERE_MOVEMENT(BreatheMovement)
ZINDELO_SPHERE_MOVEMENT(PetMovement)
ZINDELO_SPHERE_MOVEMENT(ShakeHeadMovement)
#undef ZINDELO_SPHERE_MOVEMENT

// A tail vibration is a quicker tail wag.
class VibrateTailMovement : public WagTailMovement {
public:
    VibrateTailMovement() = default;
    VibrateTailMovement(const VibrateTailMovement&) = default;
};

namespace movement_detail {
void LogBrokenRing();
}

template <class Fn>
void ForEachBodySphere(AmoebaSphere* head, int numberOfSpheres, Fn&& fn) {
    if (!head) return;
    AmoebaSphere* sphere = head;
    for (int step = 0; step < std::max(numberOfSpheres, 1); ++step) {
        AmoebaSphere* next = sphere->nextBodySphere.get();
        fn(*sphere);
        if (next == head) return;
        if (!next) break;
        sphere = next;
    }
    if (numberOfSpheres <= 1 && !sphere->nextBodySphere.get()) return;  // a lone sphere has no ring
    movement_detail::LogBrokenRing();
}
