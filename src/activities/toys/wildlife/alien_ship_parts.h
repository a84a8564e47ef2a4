#pragma once
// The alien ship's decorations: lights around the saucer that flash a colour of the palette now and
// then and fade back, and soft tentacles drawn as one smooth line each, their joints swinging
// lazily behind the saucer. A tentacle may carry a second one joined at its root, drawn in the
// same line. The joint wobble driver sits on a joint body of a physical tentacle, reads where the
// joint stands against the tentacle's base body in the space of the pilot's head body, and works
// out a swaying force for it each physics step; it leaves the bodies' motion to their joints. The
// ship's own tentacles are lines and carry none.

#include <array>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/color.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"

class AlienShipLight : public AmoebaObject {
public:
    AlienShipLight() = default;
    AlienShipLight(const AlienShipLight&) = default;

    static constexpr float flashSpeed = 5;
    static constexpr std::array<engine::Color, 7> flashColors{
        engine::Color(1, 0, 0, 1),       engine::Color(1, 1, 0, 1), engine::Color(0, 1, 0, 1),
        engine::Color(0.5f, 0.5f, 1, 1), engine::Color(1, 1, 1, 1), engine::Color(1, 0, 1, 1),
        engine::Color(0, 1, 1, 1)};

    engine::Color OriginalColor() const { return originalColor; }
    float TimeToNextFlash() const { return timeToNextFlash; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void DoFlash();

    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Color originalColor = engine::Color::white();
    Range::FloatRange timeToNextFlashDuration{0.2f, 0.5f};
    float timeToNextFlash = 0;
};

class AlienTentacle : public AmoebaObject {
public:
    struct TentacleJoint {
        engine::Vector3 velocity{0.0f};
        engine::Vector3 accel{0.0f};
        engine::Vector3 position{0.0f};        // in the frame of reference's space
        engine::Vector3 positionInSelf{0.0f};  // in the line's own space
    };

    AlienTentacle() = default;
    AlienTentacle(const AlienTentacle&) = default;

    static constexpr int pointsPerBezierCurve = 3;
    static constexpr float bezierHandleLengthFrac = 0.5f;
    static constexpr float bezierHandlePullOutwardFrac = 1.0f / 6.0f;
    static constexpr float maxTimeStep = 0.0334f;

    // ---- Template values
    engine::Ref<engine::Transform> frameOfReference;
    engine::Ref<AlienTentacle> attachedChildTentacle;
    int numJoints = 3;
    float jointDesiredDistance = 1.5f;
    float maxVelocity = 20;
    float targetPullForce = 120;
    float velocityDampen = 0.4f;
    Range::FloatRange firstJointChangeDuration{0.4f, 0.8f};
    Range::FloatRange firstJointAngleRange{30, 60};

    int TotalBezierPoints() const { return totalPoints; }
    AlienTentacle* parentTentacle() const { return _parentTentacle.get(); }
    void setParentTentacle(AlienTentacle* parent);
    const std::vector<TentacleJoint>& Joints() const { return joints; }
    const std::vector<engine::Vector3>& LinePoints() const { return linePoints; }
    float FirstJointTargetAngle() const { return firstJointTargetAngle; }
    engine::Vector3 FirstJointTarget() const { return firstJointTarget; }
    float FirstJointChangeRemain() const { return firstJointChangeRemain; }

    void PreparePoints();
    void NewFirstJointTarget();
    void UpdateJoints();
    void CreateLine();
    const std::vector<engine::Vector3>& UpdateAndGetLinePoints();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetUpJoints();
    engine::Transform& Frame();
    // Writes the points of this tentacle's curves into `linePoints` from `index`, forward or
    // backward; the joints' `positionInSelf` are already computed.
    void WriteCurves(int index, int step);

    engine::Ref<AlienTentacle> _parentTentacle;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<TentacleJoint> joints;
    std::vector<engine::Vector3> linePoints;
    int totalPoints = 0;
    int totalCurves = 0;
    float firstJointTargetAngle = 0;
    engine::Vector3 firstJointTarget{0.0f};
    float firstJointChangeRemain = 0;
    bool jointsSetUp = false;
};

class AlienTentacleJoint : public AmoebaObject {
public:
    AlienTentacleJoint() = default;
    AlienTentacleJoint(const AlienTentacleJoint&) = default;

    static constexpr float localForceScale = 1;
    static constexpr float maxJointDeviation = 0.1f;
    static constexpr float maxLocalForce = 100;
    static constexpr float localXForce = 20;

    // ---- Template values
    // The tentacle's base body and the pilot's head body.
    engine::Ref<engine::Rigidbody2D> baseJoint;
    engine::Ref<engine::Rigidbody2D> alienHead;
    float yForceMultiplier = 1;

    float CurrentXOffset() const;
    float CurrentYOffset() const;
    engine::Vector2 LocalForce() const { return localForce; }
    engine::Vector2 LocalAcceleration() const { return localAcceleration; }
    // The force of the last physics step, in world space.
    engine::Vector3 WorldForce() const { return worldForce; }
    // The joint's own body, found at start; none when the object has no body.
    engine::Rigidbody2D* Body() const { return body.get(); }
    engine::Vector3 PreviousParentPosition() const { return previousParentPosition; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector3 OffsetInHead() const;

    engine::Ref<engine::Rigidbody2D> body;
    engine::Vector2 localForce{0.0f};
    engine::Vector2 localAcceleration{0.0f};
    Range::FloatRange localYAccelerationRange{300, 600};
    float startingXOffset = 0;
    engine::Vector3 previousParentPosition{0.0f};
    engine::Vector3 worldForce{0.0f};
};
