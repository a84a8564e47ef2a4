#pragma once
// "Spray Bottle": the amoeba plays with the spray bottle. Sprayed enough, it reacts at once
// (shakes its head with closed eyes, pulls back and wags, faces the bottle or twirls around it);
// sent by exploring the bottle, or choosing the play itself, it first moves to the bottle and
// reacts when its head touches it. Reactions alternate with lunges at the bottle and approaches
// to it; every new spray lengthens the play by half a second, up to 20 s.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class SprayBottleItem;

class SprayBottleBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class BottleState {
        None = 0,
        ShakeHeadPullBack = 1,
        ShakeHead = 2,
        LungeAtBottle = 3,
        LungeBackFromBottle = 4,
        FaceBottle = 5,
        FaceBottleStill = 6,
        Twirl = 7,
        PullBackAndWag = 8,
        MoveToBottle = 9
    };
    using FloatRange = Range::FloatRange;

    static constexpr float twirlProbWhenFacingAway = 0.1f;
    static constexpr float twirlProbWhenFacingToward = 0.1f;
    static constexpr float wagTailProbWhenFacingToward = 0.1f;
    static constexpr float minTwirlElapsedToSwitch = 1;
    static constexpr float shakeHeadAfterPullBackProb = 0.8f;
    static constexpr float addTotalRemainFromSpray = 0.5f;
    static constexpr float maxTotalDuration = 20;
    static constexpr float endProbNotFromSpray = 0.15f;
    static constexpr float lungeProbNotFromSpray = 0.7f;
    static constexpr float lungeAtBottleContinueProb = 0.75f;
    static constexpr float moveToBottleAfterLungeProb = 0.5f;
    static constexpr float initialLungeAtBottleMaxAngle = 70;
    static constexpr float faceBottleFastMinAngle = 15;
    static constexpr float initialFaceBottleMinAngle = 50;
    static constexpr float faceBottleForceMul = 9;

    explicit SprayBottleBehavior(BehaviorManager& manager);

    FloatRange twirlDuration{2, 5}, twirlAdditionalDistance{10, 20}, twirlRadiusRange{5, 8},
        switchTwirlDirectionDuration{1, 3}, totalDuration{15, 20}, shakePullBackHeadDuration{0.4f, 0.5f},
        shakePullBackHeadForce{3, 4}, pullBackAndWagDuration{1, 2}, pullBackAndWagForce{1.5f, 2},
        pullBackAndWagCloseEyesFrac{0.1f, 0.15f}, shakeHeadOpenEyesFrac{0.1f, 0.15f},
        shakeHeadDuration{0.5f, 1}, shakeWeakPullBackHeadForce{1.5f, 2}, lungeAtBottleForce{3, 4},
        lungeAtBottleDuration{0.15f, 0.2f}, lungePullBackFromBottleForce{2, 3},
        lungePullBackFromBottleDuration{0.2f, 0.4f}, faceBottleFastDuration{0.5f, 1},
        faceBottleStillDuration{1.5f, 2};

    float twirlSpeed = 180;
    engine::Vector2 twirlCenterDirection{0.0f};
    float twirlCenterDistance = 0;
    float twirlRadius = 0;
    float twirlAngle = 0;
    float twirlElapsed = 0;
    engine::Ref<SprayBottleItem> currentBottle;
    std::vector<engine::Ref<SprayBottleItem>> allBottles;
    float currentRemain = 0;
    float subRemain = 0;
    float currentForce = 0;
    engine::Vector2 currentDirection{0.0f};
    float initialFaceBottleDuration = 0;
    float totalRemain = -1;
    BottleState currentState = BottleState::None;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();
    static bool IsClosedEyeState(BottleState state) {
        return state == BottleState::ShakeHeadPullBack || state == BottleState::ShakeHead ||
               state == BottleState::PullBackAndWag;
    }

    // A spray hit the amoeba again while it plays.
    void NewSpray(SprayBottleItem* bottle);
    float HeadForwardAngleToBottle() const;
    void StartState(BottleState state);
    void StartRandomStateFromSpray();
    void StartRandomStateNotFromSpray();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    void Shutdown() override;

private:
    void UpdateCurrentState(float dt);
    void ApplyHeadPullBackForce(float force, const engine::Vector2* direction);
    void PushHead(engine::Vector2 direction);
    void HoldHead(bool fixAnchors);
    bool CountDown(float dt);
    void CountDownEyes(float dt);
    float DefaultForce() const;
};
