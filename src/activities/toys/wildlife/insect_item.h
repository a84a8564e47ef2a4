#pragma once
// The playground's insects: small walking creatures kept in the playground's pools of temporary
// items. An insect darts about in short dashes between pauses, chirps now and then, runs at the
// nearest amoeba's face and startles the amoebas it comes close to (they then avoid it, see
// insect_avoid_behavior.h), and is squashed when the player touches it: a splatter, one unit of
// the "squashinsect" points in a playground, and after 2 seconds it shrinks back into its pool.
// Birds hold an insect still (`doNotStartMoving`), squash it without a splatter and eat its pieces
// (`StartEating`, `ContinueEating`); the insect-squashing mini game squashes them outside any
// playground.
//
// The two kinds differ only in their templates (insect_templates.cpp). Every draw an insect makes
// comes from the wildlife's own stream (wildlife_random.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/bounds.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class InsectAntenna;
class InsectSquasher;
class PathFinder;

class InsectItem : public PlaygroundItem {
public:
    using FloatRange = Range::FloatRange;

    enum class InsectState { Moving = 0, Sitting = 1, Rotating = 2, Squashed = 3 };

    InsectItem() = default;
    InsectItem(const InsectItem&) = default;

    // ---- Template values
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> leftWing;
    engine::Ref<engine::Transform> rightWing;
    engine::Ref<engine::SpriteRenderer> squashSprite;
    std::vector<Clip> squashAudio;
    std::vector<Clip> chirpAudio;
    float chirpVolume = 1;
    FloatRange chirpTimeSeparation{5, 15};
    float movementForce = 150;
    float headRotationSpeed = 15;
    float bodyRotationSpeed = 10;
    float maxHeadRotation = 60;
    float maxSittingHeadRotation = 40;
    FloatRange sitHeadRotateDuration{0.2f, 0.5f};
    FloatRange sitDuration{0.15f, 0.8f};
    FloatRange maxMoveDuration{0.15f, 0.55f};
    FloatRange shakeWingsAngle{-3, 4};
    float shakeWingsSpeed = 100;
    engine::Bounds nonPathFinderBounds{engine::Vector3(0.0f), engine::Vector3(100, 100, 0)};
    // While set the insect pauses instead of dashing (a diving bird holds it still).
    bool doNotStartMoving = false;

    // ---- Fixed values
    static constexpr float minSqrDistanceToTriggerAmoeba = 1600;
    static constexpr float targetInFrontOfAmoebaHead = 5;
    static constexpr float zPosition = 0;
    static constexpr float zSquashPosition = 1;
    static constexpr float squashSpriteSpeed = 20;
    static constexpr float squashDuration = 2;
    static constexpr float chaseAmoebaMin = 10;
    static constexpr float chaseAmoebaMax = 20;

    // ---- Properties
    bool IsDead() const;
    bool IsMoving() const { return currentState == InsectState::Moving; }
    InsectState CurrentState() const { return currentState; }
    float CurrentRemain() const { return currentRemain; }
    engine::Vector3 MoveToPosition() const { return moveToPosition; }
    engine::Vector3 TargetDirection() const { return targetDirection; }
    AmoebaMaker* ChasingAmoeba() const;
    float ChaseAmoebaRemain() const { return chaseAmoebaRemain; }
    float NextChirpRemain() const { return nextChirpRemain; }
    float ChirpRemain() const { return chirpRemain; }
    float ShakeWingsDeltaAngle() const { return shakeWingsDeltaAngle; }
    PathFinder* pathFinder() const;
    const std::vector<engine::Ref<InsectSquasher>>& Squashers() const { return squashers; }
    const std::vector<engine::Ref<InsectAntenna>>& Antennae() const { return antennae; }
    static float DesiredZPosition(bool squashed) { return squashed ? zSquashPosition : zPosition; }

    // ---- What others call
    // Squashes the insect unless it already is; the splatter only when `showSplatter` (a touch
    // shows it, a bird does not).
    void SquashInsect(bool showSplatter);
    // A squashed insect stops its own shrink timer and its pieces start their eating delays.
    void StartEating();
    // Called every frame by the eater with its beak's position; true once every piece is eaten and
    // the insect has gone back to its pool.
    bool ContinueEating(engine::Vector3 pos);

    // ---- Item hooks
    void ScalingOutComplete() override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    bool HandleTouchDown(TouchInfo& info) override;
    void Regenerate() override;
    void Unuse() override;

    // Turns `object` about its local z toward `target` (a unit vector in the plane) at `speed`,
    // its local angle kept within [minAngle, maxAngle] unless the two are equal; true once within
    // 1 degree.
    static bool AlignObject(engine::Transform& object, engine::Vector3 target, float speed, float minAngle,
                            float maxAngle, float deltaTime);

    // ---- Steps
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void StartState(InsectState state);
    void UpdateState(float dt);
    void UpdateHead(float dt);
    void UpdateBody(float dt);
    void UpdateChirp(float dt);
    void ChooseNextWayPoint();
    void NewSitHeadTurn();
    void TriggerAllCloseAmoebas();
    void TriggerAmoebaAvoidBehavior(AmoebaMaker& amoeba, float sqrDistance);
    void StopChasing();
    void DoSquash(bool squash);
    void PlaceHeadCollider();
    void StopBody();
    void ReturnToPool();
    engine::Vector3 HeadPosition() const;
    bool InPlayground() const;

    InsectState currentState = InsectState::Sitting;
    float currentRemain = 0;
    engine::Vector3 moveToPosition{0.0f};
    engine::Vector3 targetDirection{0.0f, 1.0f, 0.0f};
    engine::Vector3 initialMoveToPosition{0.0f};
    float previousSqrDistanceToPosition = 0;
    bool alignBodyWithDirection = false;
    float sitHeadAngle = 0;
    float sitHeadRotateRemain = 0;
    engine::Ref<AmoebaMaker> chasingAmoeba;
    FloatRange chaseAmoebaDuration{chaseAmoebaMin, chaseAmoebaMax};
    float chaseAmoebaRemain = -1;
    engine::Ref<PathFinder> pathFinder_;
    unsigned pathFinderLayerMask = 0;
    engine::Ref<engine::CircleCollider2D> headCollider;
    engine::Ref<engine::CapsuleCollider2D> bodyCollider;
    float leftWingInitialAngle = 0;
    float rightWingInitialAngle = 0;
    engine::Vector3 initialSquashSpriteScale{1.0f};
    std::vector<engine::Ref<InsectSquasher>> squashers;
    std::vector<engine::Ref<InsectAntenna>> antennae;
    float chirpRemain = -1;
    float nextChirpRemain = -1;
    float shakeWingsDeltaAngle = 0;
    float shakeWingsDirection = 1;
    int64_t chirpPlayId = -1;
    bool awakeDone = false;
};

class MpomopoplInsectItem : public InsectItem {
public:
    MpomopoplInsectItem() = default;
    MpomopoplInsectItem(const MpomopoplInsectItem&) = default;
};

class ImpapopoplInsectItem : public InsectItem {
public:
    ImpapopoplInsectItem() = default;
    ImpapopoplInsectItem(const ImpapopoplInsectItem&) = default;
};
