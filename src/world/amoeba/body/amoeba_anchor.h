#pragma once
// An inner anchor of an amoeba: a sphere inside the ring that holds the springs to the body
// spheres and the fixed joint to the next anchor. Its size follows how full the amoeba is, its
// springs breathe by slowly changing their rest lengths, a new anchor's fixed joint grows to its
// planned points, it keeps itself inside the ring, turns heavy and still when fixed, and pushes
// the body about while the amoeba puffs itself up.

#include <array>
#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaSphere;
struct AmoebaAnchorInfo;

class AmoebaAnchor : public AmoebaObject {
public:
    static constexpr float fixDrag = 100, fixAngularDrag = 100;
    static constexpr float minPuffForce = 400, maxPuffForce = 600, puffForceReduceSpeed = 50;
    static constexpr float durationForFixedJointScaling = 3, puffFixedJointScale = 0.2f;
    static constexpr float updateFullnessScaleDuration = 1;
    static constexpr float maxFullnessScaleRelativeToBodySphere = 1.5f, minFullnessScale = 0.3f,
                           fullnessScaleFactor = 4;

    // The anchor's size range for a count of spheres: the lower range for a starving amoeba,
    // the upper for a full one, each placed in its range by pudginess.
    struct FullnessScale {
        Range::FloatRange scaleRange0, scaleRange1, scaleRange2;
        float GetScale(float hunger, float pudginess) const;
    };
    static const Range::FloatRange oneRange;
    static const std::array<FullnessScale, 12> fullnessScales;

    // One spring to a body sphere; its rest length creeps towards a target drawn again and again.
    struct SpringJointInfo {
        explicit SpringJointInfo(engine::SpringJoint2D& springJoint);
        engine::Ref<engine::SpringJoint2D> joint;
        float initialDistance = 0;
        float distanceTarget = 0;
        static constexpr float distanceSpeed = 0.03f;
        bool puffing = false;
        float savedDistance = 0, savedFrequency = 0, savedDampingRatio = 0;
        float minSpringJointMultiplier = 0.95f, maxSpringJointMultiplier = 1.25f;

        void BeginPuff(bool puff);
        void Breathe(float stepTime);
    };

    std::shared_ptr<AmoebaAnchorInfo> amoebaAnchorCreationInfo;
    engine::Ref<engine::FixedJoint2D> fixedJointToNextAnchor;
    engine::Vector2 desiredFixedJointSelfAnchorPosition{0.0f};
    engine::Vector2 desiredFixedJointConnectedAnchorPosition{0.0f};
    engine::DateTime creationDate;
    engine::Ref<AmoebaSphere> amoebaSphere;
    engine::Ref<engine::CircleCollider2D> circleCollider;
    bool anchorFixed = false;
    std::vector<SpringJointInfo> springJoints;
    float originalMass = -1, originalDrag = -1, originalAngularDrag = -1;
    engine::Vector2 puffForce{0.0f};
    engine::Vector2 puffLocation{0.0f};
    bool puffing = false;
    float scaleFixedJointRemain = 0;
    engine::Vector3 previousScale{0.0f};
    engine::Vector2 localMovementForce{0.0f};
    float localMovementTorque = 0;
    int64_t localMovementForceFrame = -1;
    float updateFullnessScaleRemain = 0;

    engine::Rigidbody2D* rb() const;
    AmoebaSphere* sphere() const;

    void ClearSpringJoints() { springJoints.clear(); }
    void AddConnectedAmoebaSphere(AmoebaSphere& amoebaSphere, engine::SpringJoint2D& joint);
    void BeginScalingFixedJointToDesiredPositions();
    bool IsScalingFixedJoint() const { return scaleFixedJointRemain > 0; }
    void FixAnchor(bool fix);
    bool IsAnchorFixed() const { return anchorFixed; }
    float NaturalMass();
    void ClearVelocities();
    void BeginPuff(bool puff);
    void AddLocalMovementForce(engine::Vector2 force);
    void AddLocalMovementTorque(float torque);

    // The row of the table for the sphere count (counts below 1 read the first row, above 12
    // the last).
    static float GetFullnessScale(int numberOfSpheres, float hunger, float pudginess);
    static float GetRealWorldMassAdjustFromFullness(int numberOfSpheres, float hunger, float pudginess);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ClearLocalForcesIfStale();
    void SetJointPoints();
    void UpdateFullness();
    void KeepInside();
    void RefreshAfterScaleChange();
    void CaptureOriginals();
};
