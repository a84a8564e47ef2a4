/*
 * Declares the bird with its states, tuning values and look, and exposes much of its state
 * read-only to the head and to tests. StartState is the single entry to a state, Update and
 * FixedUpdate advance it, and the NestBird methods let the nest give orders. Fixed values are
 * constants, while the public fields with defaults are values a template can change. Angles are in
 * degrees and durations in seconds.
 */
#pragma once
// A bird over the playground seen from above: it comes in from beyond the enclosure, flies about,
// dives at insects to eat them, lands on and sits in its bird nest, takes off again, and leaves.
// The nest's own bird lives as long as its nest is placed; the stray bird of the daily event has
// no nest, flies for a while, leaves and comes back after a pause, and stays away once a nest has
// been added. Its look (wings that flap, fold and glide, a height that lifts the picture off its
// shadow, shading from the playground's light) is in general_bird_look.cpp; its head in
// general_bird_head.h.

#include <optional>
#include <string>
#include <vector>

#include "activities/toys/wildlife/part_looks.h"
#include "activities/toys/wildlife/visitor_body.h"
#include "activities/toys/wildlife/visitor_listening.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/place_links.h"
#include "world/care/bird_nest_item.h"
#include "world/care/nest_bird.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/flying_playground_item.h"

class GeneralBirdHead;

// Besides being a flying item, the bird takes orders from its nest and hears of wall and item
// changes in the enclosure. Start begins that listening and OnDestroy ends it.
class GeneralBirdItem : public FlyingPlaygroundItem,
                        public NestBird,
                        public EnclosureMaker::EnclosureSizeChangedListener,
                        public EnclosureChangeListener {
public:
    using FloatRange = Range::FloatRange;

    static constexpr const char* TemplateName = "bird_general";
    static constexpr const char* StrayTemplateName = "visitor_bloppobird";

    // The usual round of a nest bird is Flying, GoToNest, LandOnNest, SittingOnNest, TakeOff, and
    // back to Flying; a failed landing passes through FlyAwayFromNest to GoToNest. A stray bird
    // goes from Flying to ExitAndPause, Pause and Flying again. Prey leads to DivingForInsect, or
    // to FlyAwayFromInsect when it is close but behind. Nothing follows ExitAndDie.
    enum class BirdState {
        Flying = 0,
        FlyAwayFromInsect = 1,
        DivingForInsect = 2,
        GoToNest = 3,
        FlyAwayFromNest = 4,
        LandOnNest = 5,
        SittingOnNest = 6,
        TakeOff = 7,
        ExitAndDie = 8,
        ExitAndPause = 9,
        Pause = 10
    };
    // States of one wing beat. Each flying state of the bird begins with FlapDown; diving, landing
    // and sitting set fixed wing goals instead.
    enum class WingState { FlapUp = 0, FlapUpStill = 1, FlapDown = 2, FlapDownStill = 3, FlapGlide = 4 };

    // ---- Fixed values of the visit
    static constexpr float maxRollAngle = 30;
    // Remaining turn at which the roll reaches its maximum. As it equals maxRollAngle, the roll
    // matches the remaining turn degree for degree up to 30.
    static constexpr float deltaAngleForMaxRollAngle = 30;
    static constexpr float maxLandDuration = 2;
    // Upper limit for one dive, after which the bird returns to Flying even if the insect is still
    // there.
    static constexpr float maxDivingForInsectDuration = 1.5f;
    static constexpr float defaultHeightSpeed = 3;
    static constexpr float diveTargetHeight = 0.2f;
    static constexpr float diveTargetPitch = 30;
    static constexpr float landTargetHeight = 0.1f;
    // Scales every push, so a force of 700 in the ranges below reaches the body as 35000.
    static constexpr float overallForceMultiplier = 50;
    // Wandering targets reach at most 30 units beyond the walls, while a leaving bird must be 100
    // units beyond them before it is hidden or destroyed.
    static constexpr float exitPadding = 100;
    static constexpr float targetPadding = 30;
    // Dives and landings begin between these two distances. Nearer than the minimum there is too
    // little way left to come down; the maximum is also the range within which a target behind the
    // bird makes it fly on and turn later.
    static constexpr float minDistanceForLowering = 30;
    static constexpr float maxDistanceForLowering = 70;
    static constexpr float minSteeringDistWhileLowering = 2;
    static constexpr float rotateSpeed = 1.25f;
    // Twice the normal turning speed, so that a dive can still correct its course within its short
    // time.
    static constexpr float diveInsectRotateSpeed = 2.5f;
    // Share of the gap to the nest closed per second of step time; it also lets a seated bird
    // follow a nest that is moved slowly.
    static constexpr float sittingBlendSpeed = 10;
    // ---- Fixed values of the look
    static constexpr float glideProbability = 0.33f;
    static constexpr int minFlapsBeforeGlide = 1;
    static constexpr float birdPitchSpeed = 80;
    static constexpr float wingYawFrac = 0.1f;
    static constexpr float outerWingYawFrac = -1.5f;
    static constexpr float wingPitchSpeedFrac = 0.7f;
    static constexpr float outerWingYawSpeedFrac = 0.5f;
    static constexpr float flyingWingYawSpeedFrac = 0.1f;
    static constexpr float takeOffWingYawSpeedFrac = 1;
    static constexpr float landingWingYawSpeedFrac = 1.5f;
    static constexpr float shadingMinimumValue = 0.3f;
    static constexpr float scaleMulAtGround = 0.9f;
    static constexpr float groundPosition = -10;
    static constexpr float shadowGroundPosition = -20;

    GeneralBirdItem() = default;
    GeneralBirdItem(const GeneralBirdItem&) = default;

    // ---- Template values
    engine::Ref<engine::Transform> bird;
    engine::Ref<engine::Transform> leftWingContainer, leftWingInner, leftWingOuter;
    engine::Ref<engine::Transform> rightWingContainer, rightWingInner, rightWingOuter;
    VisitorBody body;
    float touchRadius = 4;
    // Set by the nest; none for a stray bird.
    engine::Ref<BirdNestItem> birdNest;
    // Time a stray bird stays hidden; it is drawn again each time the pause ends while a nest is
    // present.
    FloatRange pauseDuration{240, 360};
    FloatRange flyWithoutNestDuration{30, 45};
    FloatRange nextSitDuration{2, 10};
    // Length of a stay on the nest. When an insect turns up during a long stay, the time left is
    // cut to a draw from the second range if that is shorter.
    FloatRange sitDurationWhenNoInsects{45, 90};
    FloatRange sitDurationWithInsects{1, 3};
    // How far the nest may move from where the bird sat down before the bird takes off.
    float sitDeltaPositionMaxMove = 5;
    float maxCosAngleForLanding = 0.34202015f;
    // Cosine of 20 degrees: the target must lie within 20 degrees of straight ahead before the
    // bird goes down.
    float requiredCosAngleForLowering = 0.9396926f;
    FloatRange flyAwayFromInsectDuration{2, 3};
    FloatRange flyAwayFromNestDuration{2, 3};
    // Dives and landings draw one value on entry and keep it, whereas in normal flight the force
    // starts at zero with each new state.
    FloatRange diveForce{700, 800};
    FloatRange landForce{550, 650};
    FloatRange diveHeightSpeed{2.5f, 3};
    FloatRange landHeightSpeed{3, 4};
    // These boxes hold only until UpdateEnclosureLimits finds the walls and replaces them, so a
    // bird without a playground keeps them.
    engine::Vector2 bottomLeftExit{-150, -150}, topRightExit{150, 150};
    engine::Vector2 bottomLeftTarget{-125, -125}, topRightTarget{125, 125};
    // The look's ranges.
    FloatRange flapUpAngle{-45, -50}, flapDownAngle{60, 70}, flapGlideAngle{-4, -10};
    FloatRange wingFlapUpSpeed{250, 250}, wingFlapDownSpeed{250, 250}, wingFlapGlideSpeed{150, 150};
    FloatRange wingFlapUpPitchAngle{-35, -40}, wingFlapDownPitchAngle{15, 20};
    FloatRange wingUpStillDuration{0.1f, 0.1f}, wingDownStillDuration{0.1f, 0.1f};
    FloatRange glideDuration{2, 5};
    FloatRange flapUpForce{600, 700}, flapDownForce{800, 900}, glideForce{550, 650};
    FloatRange shrinkWingContainer{1, 0.975f}, expandWingContainer{1, 1.025f};
    FloatRange shrinkOuterWing{1, 0.95f}, expandOuterWing{1, 1.05f};
    float birdRollSpeed = 30;

    // ---- NestBird
    void SetBirdNest(BirdNestItem* nest) override;
    void NestTapped() override;
    void StartExitAndDie() override;

    // ---- The visit
    void BeginLandOnNest(bool onlyIfNoInsect);
    void RestartBird();
    void RestartBirdWithoutNest();
    void StartState(BirdState state);
    void UpdateEnclosureLimits();
    bool IsWithinExitLimits() const;
    bool CanPlayAudio() const { return currentState != BirdState::SittingOnNest; }
    // In these two states UpdateDirectionToTarget limits its corrections and lets the bird hold
    // its line near the target.
    bool IsLoweringToTargetState() const {
        return currentState == BirdState::DivingForInsect || currentState == BirdState::LandOnNest;
    }
    bool IsToNestState(bool includeSitting) const;
    void UpdateDirectionToTarget();
    void UpdateSit();
    void NewNextSitTime();
    void EnclosureSizeChanged(EnclosureMaker& enclosureMaker) override;
    void EnclosureChanged(ChangeType type, PlaygroundItem* item) override;

    // ---- The look
    void StartWingState(WingState state);
    void UpdateCurrentWingState();
    void WingTargetAngleReached();
    void UpdateBirdAngles();
    void UpdateWingScale(engine::Transform* container, engine::Transform* inner, engine::Transform* outer);
    void UpdateBirdHeight();
    void UpdateShading();
    // Moves the value towards the target by at most speed × the step time, never past it.
    static void ValueTowards(float& current, float target, float speed);

    // ---- State, for the head and for tests
    BirdState CurrentState() const { return currentState; }
    float CurrentRemain() const { return currentRemain; }
    // Changes the timer of the current state only; the next timed state overwrites it on entry.
    void SetCurrentRemain(float remain) { currentRemain = remain; }
    GeneralBirdHead* Head() const { return head.get(); }
    int NumberOfNests() const { return numberOfNests; }
    float FlyWithoutNestRemain() const { return flyWithoutNestRemain; }
    std::optional<float> TargetRotation() const { return targetRotation; }
    engine::Vector3 GroundBeakPos() const { return groundBeakPos; }
    engine::Vector3 NoInsectTargetPosition() const { return noInsectTargetPosition; }
    void SetNoInsectTargetPosition(engine::Vector3 at) { noInsectTargetPosition = at; }
    std::optional<double> NextSitTime() const { return nextSitTime; }
    WingState CurrentWingState() const { return currentWingState; }
    int NumFlaps() const { return numFlaps; }
    float CurrentWingFlapAngle() const { return currentWingFlapAngle; }
    float CurrentWingPitchAngle() const { return currentWingPitchAngle; }
    float CurrentWingYawAngle() const { return currentWingYawAngle; }
    float CurrentOuterWingYawAngle() const { return currentOuterWingYawAngle; }
    float CurrentHeight() const { return currentHeight; }
    float TargetHeight() const { return targetHeight; }
    float CurrentForce() const { return currentForce; }
    float BirdTargetPitch() const { return birdTargetPitch; }
    float BirdTargetRoll() const { return birdTargetRoll; }
    // Sets the goal along with the value, so no movement towards an older goal remains. The next
    // StartState sets the goal anew.
    void SetHeight(float height) { currentHeight = targetHeight = height; }
    bool IsHidden() const;
    // The turn of one physics step from a body rotation to a target rotation (degrees), the
    // shorter way round.
    static float TurnDelta(float rotation, float target);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void TakeTouchArea();
    void Unpause();
    void ShowShadow(bool show);
    void SetWingTargets(float flap, float pitch, float yaw, float outerYaw, float flapSpeed);
    void UpdateCurrentState();
    engine::Vector3 NestPosition() const;
    engine::Vector3 BirdPosition() const;
    bool InPlaygroundMode();
    bool InPlayground();
    float Rotation() const;
    void SetRotation(float degrees);

    BirdState currentState = BirdState::Flying;
    // Seconds left in the current state. It is shared by the timed states, while untimed ones such
    // as Flying, GoToNest and TakeOff leave an old value standing, so it means nothing there.
    float currentRemain = 0;
    engine::Ref<GeneralBirdHead> head;
    // On the picture. Switched off while the bird dives, lands or sits, and on again by the next
    // StartState.
    std::vector<engine::Ref<engine::Collider2D>> birdColliders;
    // On the bird's own object. Switched off only for a pause, together with the physics body.
    std::vector<engine::Ref<engine::Collider2D>> topMostColliders;
    std::vector<engine::Ref<engine::SpriteRenderer>> birdSprites;
    PartLooks shadowLooks;
    engine::Ref<engine::Light> playgroundLight;
    VisitorListening listening;
    // Nests counted through EnclosureChanged. Above zero, it makes a bird without a nest leave and
    // stay away.
    int numberOfNests = 0;
    // Flying time left for a stray bird. A negative value means no limit, as for a bird with a
    // nest.
    float flyWithoutNestRemain = -1;
    engine::Vector3 noInsectTargetPosition{0.0f};
    // On the game clock (scaled seconds), so that a paused game does not send the bird home.
    std::optional<double> nextSitTime;
    // Keeps the stay from being shortened more than once; cleared whenever the bird sits down.
    bool registeredInsectWhileSitting = false;
    engine::Vector2 sitInitialPosition{0.0f};
    float currentForce = 0;
    // Wanted heading in degrees, written by steering in Update and used by FixedUpdate. Empty
    // means hold the present heading.
    std::optional<float> targetRotation;
    engine::Vector3 groundBeakPos{0.0f};
    bool paused = false;
    bool started = false;

    // The look.
    WingState currentWingState = WingState::FlapDown;
    float currentWingRemain = -1;
    int numFlaps = 0;
    // Cleared with every new set of wing goals in SetWingTargets.
    bool wingAngleReached = false;
    float currentWingFlapAngle = 0, currentWingTargetAngle = 0, currentWingFlapSpeed = 250;
    float currentWingPitchAngle = 0, currentWingTargetPitch = 0;
    float currentWingYawAngle = 0, currentWingTargetYaw = 0;
    float currentOuterWingYawAngle = 0, currentOuterWingTargetYaw = 0;
    // Chosen by StartState: slow at 0.1 in normal flight, 1 for take-off, and 1.5 for a dive or
    // for sitting down.
    float wingYawSpeedFrac = flyingWingYawSpeedFrac;
    float currentBirdPitch = 0, birdTargetPitch = 0;
    // The roll goal is reset to level in every physics step and raised only while the bird is
    // turning, so it cannot outlast a turn.
    float currentBirdRoll = 0, birdTargetRoll = 0;
    float currentHeight = 1, targetHeight = 1, currentHeightSpeed = defaultHeightSpeed;
    // Taken from the template's placement in Awake, as are the two values below.
    float shadowInitialLocalZ = 0;
    float birdInitialLocalZ = 0;
    engine::Vector3 birdInitialScale{1.0f};
};
