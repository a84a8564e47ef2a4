/*
 * Declares a visitor that is in one of nine states at a time, held in currentState, covering
 * travel, hovering, feeding, leaving and pausing. The engine drives it through the Awake, Start,
 * Update, FixedUpdate and OnDestroy overrides, while news of the enclosure arrives through
 * EnclosureChanged and EnclosureSizeChanged, so both listener interfaces are base classes. The
 * public fields are tuning values with defaults that a template can replace. The private fields
 * hold the running visit, and code outside reads them through the small accessors.
 */
#pragma once
// A hummingbird over the enclosure: it comes in from beyond the walls, darts between random
// points, hovers, feeds at the flower of a hummingbird feeder, and after a while flies out again,
// to come back later or, when sent away for good, to disappear. The stray one of the daily event
// visits only while the enclosure has no feeder; a feeder's own birds start hidden and keep
// coming and going for as long as their feeder stands. Its flight and body animation are in
// hummingbird_flight.cpp.

#include <memory>
#include <vector>

#include "activities/toys/wildlife/part_looks.h"
#include "activities/toys/wildlife/visitor_body.h"
#include "activities/toys/wildlife/visitor_listening.h"
#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/place_links.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/flying_playground_item.h"

// A forward declaration is enough, because this header names the feeder only through references,
// pointers and Ref handles. Code that calls into a feeder has to include the feeder's own header.
class HummingBirdFeederItem;

class HummingBirdItem : public FlyingPlaygroundItem,
                        public EnclosureMaker::EnclosureSizeChangedListener,
                        public EnclosureChangeListener {
public:
    using FloatRange = Range::FloatRange;

    static constexpr const char* TemplateName = "visitor_hummingbird";

    enum class BirdState {
        MoveToRandomTarget = 0,
        HoverAtRandomTarget = 1,
        MoveToFeedingTarget = 2,
        MoveToCloseFeedingTarget = 3,
        Feed = 4,
        HoverWhileFeeding = 5,
        ExitAndDie = 6,
        ExitAndPause = 7,
        Pause = 8
    };

    static constexpr float chirpProb = 0.2f;
    // A squared distance: 22500 is 150 * 150, so it must be compared with a squared length and not
    // with a plain one.
    static constexpr float maxDistanceToFeederSqr = 22500;
    static constexpr float feedWhenCloseProbability = 0.6f;
    static constexpr float stayInRandomHoverProb = 0.5f;
    static constexpr float stayInHoverWhileFeedingProb = 0.3f;
    static constexpr float endFeedingProb = 0.65f;
    static constexpr float boundaryPadding = 20;
    // Also squared: 4 stands for a distance of 2 units.
    static constexpr float minSqrDistanceForTarget = 4;
    static constexpr float maxWingAngle = 55;
    static constexpr float maxWingPitch = 2;
    static constexpr float maxBodyRotation = 0;
    static constexpr float minBodyRotation = -60;
    // Lies halfway between minBodyRotation and maxBodyRotation: (-60 + 0) / 2 = -30. Changing
    // either limit moves the middle, and this value does not follow by itself.
    static constexpr float notMovingRotation = -30;
    static constexpr float bodyTiltSpeed = 20;

    HummingBirdItem() = default;
    // Copies member by member, so running state such as currentState, numEntered and started goes
    // along with the template values.
    HummingBirdItem(const HummingBirdItem&) = default;

    // ---- Template values
    engine::Ref<engine::Transform> leftWing, rightWing, body, head, beak;
    engine::Ref<engine::Transform> targetMarker;
    std::vector<std::shared_ptr<engine::AudioClip>> chirpClips;
    // Empty by default. It is separate from usingFeeder, which is private and changes with the
    // visit, and from the feeders list.
    engine::Ref<HummingBirdFeederItem> owningFeeder;
    VisitorBody rb;
    float touchRadius = 3;
    // The stay and the absence each have two ranges, chosen by whether there are feeders. By
    // default a bird without feeders stays 30 to 45 and is away 120 to 180, while one with feeders
    // has 20 to 30 for both.
    FloatRange leaveDurationWithoutFeeders{30, 45}, leaveDurationWithFeeders{20, 30};
    FloatRange enterDurationWithoutFeeders{120, 180}, enterDurationWithFeeders{20, 30};
    FloatRange firstEnterDurationWithFeeders{5, 10};
    FloatRange rotateDirectionRandomHovering{-90, 90}, rotateDirectionFeedingHovering{-45, 45};
    FloatRange randomHoverDuration{1, 1.5f};
    FloatRange randomHoverDistance{10, 15}, randomHoverAngle{-55, 55};
    FloatRange feedingHoverDistance{8, 12}, feedingHoverAngle{-30, 30};
    FloatRange feedDuration{1, 4};
    // By default the movement box runs from -50 to 50 on both axes and the exit box from -100 to
    // 100. That leaves a band of 50 on each side, equal to exitPadding, in which the bird is out
    // of the first box but still inside the second.
    engine::Vector2 bottomLeftMovement{-50, -50}, topRightMovement{50, 50};
    engine::Vector2 bottomLeftExit{-100, -100}, topRightExit{100, 100};
    float exitPadding = 50;
    FloatRange randomTargetDistance{50, 100}, distanceAfterFeeding{50, 100}, angleAfterFeeding{-30, 30};
    FloatRange moveToTargetForce{100, 120};
    float rotateSpeed = 10;
    FloatRange yawRange{-15, 15}, yawDuration{0.25f, 1}, yawSpeedRange{5, 15};
    bool maintainHoverPosition = false;

    // ---- The visit
    void StartState(BirdState state);
    void UpdateCurrentState();
    void StartFeedingOrRandomTarget();
    void StartUsingFeeder(HummingBirdFeederItem& feeder);
    void UnregisterFeeding();
    void RestartVisibleBird();
    void NewStartingPosition();
    void NewLeaveRemain();
    void ShowBird(bool show);
    void PlayRandomChirp();
    bool IsOutsideExit() const;
    void UpdateEnclosureLimits();
    void PositionTargetMarker();
    void EnclosureChanged(ChangeType type, PlaygroundItem* item) override;
    void EnclosureSizeChanged(EnclosureMaker& enclosureMaker) override;
    void MaintainHoverPosition(bool maintain);
    // True for Pause only; a bird in ExitAndPause is still on its way out and does not count as
    // paused.
    bool IsPaused() const { return currentState == BirdState::Pause; }
    void StartExitAndDie();

    // ---- Flight
    bool CalculateMoveDirection(engine::Vector2& direction, float& force);
    void NewTargetForce();
    engine::Vector3 BodyPositionForBeakPos(engine::Vector3 beakPos, engine::Vector3 feedDir) const;
    engine::Vector3 PositionAdjustedForRotation(engine::Vector3 pos) const;
    void FlapWings();
    void AdjustBodyLocalAngles();

    // ---- State, for the feeder and for tests
    BirdState CurrentState() const { return currentState; }
    float CurrentRemain() const { return currentRemain; }
    // Overwrites the countdown alone: currentState and leaveRemain stay as they are.
    void SetCurrentRemain(float remain) { currentRemain = remain; }
    float LeaveRemain() const { return leaveRemain; }
    int NumEntered() const { return numEntered; }
    int ChirpsPlayed() const { return chirpsPlayed; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    void SetTargetPosition(engine::Vector3 at) { targetPosition = at; }
    // Can return null, since the handle starts out empty; check the result before use.
    HummingBirdFeederItem* UsingFeeder() const { return usingFeeder.get(); }
    // Hands out the live list and not a copy, so an iterator kept from it is no longer valid once
    // the bird adds or removes a feeder.
    const std::vector<engine::Ref<HummingBirdFeederItem>>& Feeders() const { return feeders; }
    float WingAngle() const { return wingAngle; }
    float MoveForce() const { return moveForce; }
    engine::Vector2 MoveDirection() const { return moveDirection; }
    float BodyPitch() const;
    bool IsShown() const { return shown; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Shows or hides the beak's pictures (it is hidden inside the flower while the bird drinks).
    void ShowBeak(bool show);
    void TakeTouchArea();
    void HoverStart(BirdState state, bool again);
    // Looks at the length of the list and not at whether each handle still resolves, so a feeder
    // counts until its entry is taken out.
    bool HasFeeders() const { return !feeders.empty(); }

    BirdState currentState = BirdState::MoveToRandomTarget;
    float currentRemain = 0;
    float leaveRemain = 0;
    int numEntered = 0;
    int chirpsPlayed = 0;
    engine::Vector3 targetPosition{0.0f};
    int consecutiveHoverCount = 0;
    std::vector<engine::Ref<HummingBirdFeederItem>> feeders;
    engine::Ref<HummingBirdFeederItem> usingFeeder;
    std::vector<engine::Ref<engine::Collider2D>> colliders;
    PartLooks beakLooks;
    VisitorListening listening;
    bool started = false;
    bool shown = true;

    // Flight.
    float moveForce = 0;
    engine::Vector2 moveDirection{0.0f};
    engine::Vector2 lookDirection{0.0f};
    float wingAngle = 0;
    engine::Vector3 leftWingInitialLocal{0.0f}, rightWingInitialLocal{0.0f}, headInitialLocal{0.0f},
        bodyInitialLocal{0.0f};
    float beakLocalDistanceWhenStationary = 0;
    float yawTarget = 0, yawRemain = 0, yawSpeed = 0;
};
