#pragma once
// One physical sphere of an amoeba's soft body: a scene object with a 2D rigid body and a circle
// collider whose local scale is its diameter. Body spheres form the closed ring of the body, side
// growths hang off a sphere in chains, and each inner anchor carries one too. The sphere eases
// its scale towards its target, starts a side growth when due, wobbles at random, applies the
// forces of its move target and of the head movements, puffs, and hands its contacts to the
// behaviour manager.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaAnchor;
class AmoebaMeshWrapper;
class AmoebaSphereMovement;
struct AmoebaSphereInfo;

class AmoebaSphere : public AmoebaObject {
public:
    enum class MovementTargetMode { None = 0, TargetObject = 1, TargetPosition = 2, TargetDirection = 3 };
    enum class LocomotionStyle { None = -2, Direct = -1, InchWorm = 0 };
    enum class LocalMovement {
        None = -1,
        WagTail = 0,
        SniffAir = 1,
        Dance = 2,
        CuriousHead = 3,
        HeadBob = 4,
        LookAt = 5,
        AlignAxis = 6,
        SpinToAlign = 7,
        BackupMovement = 8,
        Stretch = 9,
        Breathe = 10,
        Pet = 11,
        VibrateTail = 12,
        ShiftCenter = 13,
        ShakeHead = 14
    };
    static constexpr int localMovementCount = 15;

    // One side growth of a sphere: the smaller sphere that grew from it (`growthScript`) and the
    // fixed joint on the parent's object that holds it, rigid at the body and springy further out.
    class SideGrowth {
    public:
        // Makes the growth sphere from the template beside its parent and joins it on.
        SideGrowth(AmoebaSphere& selfScript, const std::string& growthPrefab, float distanceFrac);
        // An empty record, for a chain whose spheres are made elsewhere.
        SideGrowth() = default;

        engine::Ref<AmoebaSphere> selfScript;
        engine::Ref<AmoebaSphere> growthScript;
        engine::Ref<engine::RelativeJoint2D> connectingRelativeJoint;  // never made
        engine::Ref<engine::FixedJoint2D> connectingFixedJoint;
        engine::Ref<engine::DistanceJoint2D> connectingDistanceJoint;  // never made
        float distanceFrac = 0;
        bool useFixedJoints = true;
        bool useDistanceJoints = false, useRelativeJoints = false;

        // The joint's two anchors; with positionGrowth the growth sphere is also put in place.
        void UpdateAnchors(bool positionGrowth);
        void UseDefaultFrequencyAndDamping(bool recurse);
        void SetFrequencyAndDamping(float frequency, float damping);
        void UpdateNaturalTargetScale();
        // Each joint switched off and on, so that the physics rebuilds it for the new sizes.
        void RecalcJoints();
        void DestroyGrowth();
        // The joint frequency below a sphere at chain depth `depth`: rigid at the body, the
        // maximum after the first growth, falling towards the minimum deeper down.
        static float DefaultFrequency(int depth, float minFrequency, float maxFrequency);
    };

    static constexpr float mainBodyMass = 10, mainBodyDrag = 10, mainBodyAngularDrag = 10;
    static constexpr float growthMinMass = 0.15f, growthMaxMass = 0.25f;
    static constexpr float growthMinMassForDepth = 12, growthMaxMassForDepth = 1;
    static constexpr float growthDrag = 1, growthAngularDrag = 10;
    static constexpr float toGrowthDepthZeroFrequency = 0, toGrowthMinFrequencyForDepth = 12,
                           toGrowthMaxFrequencyForDepth = 1, growthDampingRatio = 1;
    static constexpr float minGrowthDistanceFracAtBase = 0.05f;
    static constexpr float naturalScaleSpeed = 4, puffScaleSpeed = 8;
    static constexpr float changeForceProb = 0.1f, zeroProb = 0.01f;
    static constexpr float minimalMovementDistSqr = 49;
    static constexpr float initialTargetOutwardForceDuration = 0.5f,
                           initialTargetOutwardForceMaxWeight = 0.75f;
    static constexpr LocomotionStyle defaultLocomotionStyle = LocomotionStyle::Direct;
    static constexpr LocomotionStyle defaultTargetObjectLocomotionStyle = LocomotionStyle::InchWorm;
    static constexpr float adjustBodyAxisForceMag = 1.5f, adjustBodyAxisToTargetForceMag = 0.5f,
                           staggeredBodyAxisAlignmentDuration = 0.4f, maxAppendageVelocity = 20,
                           maxBodyVelocity = 50, minimalMovementVelocity = 29.94012f;
    static constexpr float localForceMultiplier = 40, localForceMultiplierSingleSphere = 50;
    static constexpr float puffScale = 1.5f;

    AmoebaSphere() = default;
    AmoebaSphere(const AmoebaSphere& other);
    ~AmoebaSphere() override;

    // The layout record the body sphere was made from (null on side growths and anchors); the
    // record belongs to the amoeba maker.
    std::shared_ptr<AmoebaSphereInfo> amoebaSphereCreationInfo;
    engine::DateTime creationDate;
    engine::DateTime appendageCreationDate;
    bool paused = false;
    bool growInitialGrowthsImmediately = false;
    int numberOfSpheresToHead = 0, numberOfSpheresToTail = 0;
    engine::Vector3 lastMovementDirection{0.0f};
    engine::Vector3 forceToTarget{0.0f};
    engine::Ref<engine::GameObject> headLookObject;
    bool cannotGrow = false;
    bool grower = false;
    bool addRandomForcesIfRoot = true;
    float maxMovementAngle = 110;
    std::string growthPrefab;  // template name of a side-growth sphere
    float growthScale = 0.7f;
    float growthDistRadiusFrac = 0.5f;
    int maxGrowthDepth = 7;
    float currentTargetScale = 1;
    int growthDepth = 0;
    engine::Ref<AmoebaAnchor> anchorScript;
    engine::Ref<AmoebaSphere> parentScript;
    bool isAnchor = false;
    engine::Ref<AmoebaSphere> nextBodySphere, previousBodySphere;
    engine::Ref<engine::Rigidbody2D> rb;
    float minimalMovementDuration = 0;
    float overrideMovementToTargetForce = -1;
    engine::Vector3 previousScale{0.0f};
    bool growthSphereScaleChanged = false;
    float naturalMass = 0, naturalDrag = 0, naturalAngularDrag = 0;
    engine::Vector3 sideGrowthDirection{0.0f};
    bool contractingGrowths = false, finishedContractingGrowth = false;
    float contractingGrowthsScale = 0;
    engine::Vector2 force{0.0f};
    float headDistanceToTarget = 0;
    engine::Vector3 headLookDirection{0.0f};
    float currentTargetElapsed = 0;
    float maxForce = 55, minForce = 30;
    engine::Ref<AmoebaSphere> growthBaseSphere;
    float scaleSpeed = 4;
    bool puffing = false;
    float contractGrowthsSpeed = 10;
    LocomotionStyle locomotionStyle = LocomotionStyle::None;
    MovementTargetMode movementTargetMode = MovementTargetMode::None;
    bool constrainHeadMovementToTargetAngle = true;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::Transform> targetObjectTransform;
    engine::Vector3 targetObjectOffset{0.0f};
    engine::Vector3 targetPosition{0.0f};
    engine::Vector3 targetDirection{0.0f};
    float toGrowthMinFrequency = 1, toGrowthMaxFrequency = 4;
    std::vector<SideGrowth> growths;
    float directHeadMovingForceMultiplier = 4;
    engine::Vector2 localMovementForce{0.0f};
    float localMovementTorque = 0;
    int64_t localMovementForceFrame = -1;
    bool directMovementHeadWasScrunched = false;
    engine::Vector2 minimalVelocityPosition{0.0f};

    // Roles.
    bool isHead() const { return _isHead; }
    void setIsHead(bool value);
    bool isTail() const { return _isTail; }
    void setIsTail(bool value);

    float naturalTargetScale() const { return _naturalTargetScale; }
    void setNaturalTargetScale(float scale);
    float Radius() const { return _naturalTargetScale / 2; }
    float CurrentRadius() const;
    float AdjustedNaturalTargetScale();
    float AdjustedCurrentTargetScale();
    bool IsSingleSpheredAmoeba();
    float NaturalMass() const { return naturalMass; }
    float NaturalDrag() const { return naturalDrag; }
    engine::CircleCollider2D* circleCollider() const { return _circleCollider.get(); }
    AmoebaMeshWrapper* meshWrapper() const;
    const std::vector<SideGrowth>& Growths() const { return growths; }
    bool HasGrowths() const { return !growths.empty(); }
    bool IsContracting() const { return contractingGrowths; }

    // The factor on the forces of head movements: a lone sphere pushes harder.
    static float LocalForceMultiplier(bool singleSphere) {
        return singleSphere ? localForceMultiplierSingleSphere : localForceMultiplier;
    }

    void SetGrowthDepth(int depth);
    void ResetToNaturalMassAndDrag(float massMultiplier, float dragMultiplier);
    void ClearVelocities();
    void BeginPuff(bool puff);

    // ---- Move targets. A negative override force means the controller's force; with
    // endCurrentMovement a move of another mode ends first.
    void MoveToTargetObject(engine::GameObject* target, engine::Vector3 targetOffset,
                            bool constrainHeadMovementToTargetAngle, float overrideForce,
                            LocomotionStyle locomotionStyle, bool endCurrentMovement);
    void MoveToTargetPosition(engine::Vector3 targetPosition, bool constrainHeadMovementToTargetAngle,
                              float overrideForce, LocomotionStyle locomotionStyle, bool endCurrentMovement);
    void MoveToTargetDirection(engine::Vector3 targetDirection, bool constrainHeadMovementToTargetAngle,
                               float overrideForce, LocomotionStyle locomotionStyle, bool endCurrentMovement);
    // Short forms: the angle constrained, the current move not ended first.
    void MoveToTargetObject(engine::GameObject* target, engine::Vector3 offset, LocomotionStyle style,
                            float overrideForce = -1) {
        MoveToTargetObject(target, offset, true, overrideForce, style, false);
    }
    void MoveToTargetPosition(engine::Vector3 position, LocomotionStyle style, float overrideForce = -1) {
        MoveToTargetPosition(position, true, overrideForce, style, false);
    }
    void MoveToTargetDirection(engine::Vector3 direction, LocomotionStyle style, float overrideForce = -1) {
        MoveToTargetDirection(direction, true, overrideForce, style, false);
    }
    void EndMoveTo(bool clearVelocities);
    // The point the sphere heads for (through the path finder when the amoeba has one); z is 0.
    engine::Vector3 TargetPosition();
    bool HasMovementTargetMode() const { return movementTargetMode != MovementTargetMode::None; }
    bool HasTarget() const { return HasMovementTargetMode(); }
    bool HeadWasScrunched() const { return directMovementHeadWasScrunched; }
    void setHeadLookDirection(engine::Vector3 direction) {
        headLookDirection = engine::Vector3(direction.x, direction.y, 0.0f);
    }
    // One steering step towards `target`: sets forceToTarget and lastMovementDirection.
    void UpdateMoveToTargetDirect(engine::Vector3 target, bool overrideTreatAsHead,
                                  bool overrideTreatAsNotHead);
    void EndMoveToTargetDirect() {}

    // ---- Head movements (only the head holds them; elsewhere the calls do nothing).
    AmoebaSphereMovement* StartLocalMovement(LocalMovement movement, engine::Component* scriptParam = nullptr,
                                             engine::GameObject* gameObjectParam = nullptr);
    void EndLocalMovement(LocalMovement movement);
    void EndLocalMovement(AmoebaSphereMovement& movement);
    void EndAllLocalMovements();
    void EndAllLocalMovementsExcept(LocalMovement movement);
    AmoebaSphereMovement* GetLocalMovement(LocalMovement movement) const;
    AmoebaSphereMovement* GetLocomotion(LocomotionStyle style) const;
    bool IsLocalMovementRunning(LocalMovement movement) const;
    void AddLocalMovementForce(engine::Vector2 addForce);
    void AddLocalMovementTorque(float torque);

    // ---- Tip and rear: the local x axis is the sphere's front.
    engine::Vector3 TipPositionContracted(float radiusMultiplier) const;
    engine::Vector3 TipPosition() const { return TipPositionContracted(1); }
    engine::Vector3 RearPositionContracted(float radiusMultiplier) const;
    engine::Vector3 RearPosition() const { return RearPositionContracted(1); }
    engine::Vector3 TipDirection() const;
    engine::Vector3 RearDirection() const;

    // ---- Side growths
    // Starts one growth when this sphere may grow and has none yet.
    void CreateGrowthIfPossible();
    // Shrinks the chain away, tip first, and destroys it.
    void ContractAndDestroyGrowths();
    void ImmediateDestroyGrowths();
    void RecalcGrowthJoints();
    void MarkGrowthSphereScaleChanged() { growthSphereScaleChanged = true; }
    void SetGrowthMinAndMaxFrequenciesRecursive(float minFrequency, float maxFrequency);
    // The growth direction of this sphere and its chain; with positionGrowths the first growth
    // sphere is moved into place too.
    void SetSideGrowthDirection(engine::Vector3 direction, bool positionGrowths = false);
    void StraightenSideGrowths(bool positionGrowths) {
        SetSideGrowthDirection(sideGrowthDirection, positionGrowths);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    void BringMovementComponentsInLine();
    void ClearLocalForcesIfStale();
    void UpdateStuckTracking();
    void UpdateMoveTarget();
    void RestartStuckTracking();
    void MirrorTargetIntoController();
    // The settings every move-to shares, then the locomotion started.
    void BeginMoveTo(MovementTargetMode mode, bool constrainAngle, float overrideForce,
                     LocomotionStyle style);
    void StartLocomotion();
    engine::Vector3 TargetObjectPoint() const;
    void UpdateScale();
    void UpdateContraction();
    void RefreshJointsAfterScaleChange();
    void ApplyTargetForce();
    void ApplyWobble();
    void ApplyLocalForces();
    void ReportTrigger(engine::Collider2D& other);
    bool SameAmoeba(const engine::GameObject& other) const;

    bool _isHead = false, _isTail = false;
    float _naturalTargetScale = 0;
    engine::Ref<engine::CircleCollider2D> _circleCollider;
    engine::Ref<AmoebaMeshWrapper> _meshWrapper;
    std::array<engine::Ref<AmoebaSphereMovement>, 3> locomotions;
    std::array<engine::Ref<AmoebaSphereMovement>, 16> localMovements;
};
