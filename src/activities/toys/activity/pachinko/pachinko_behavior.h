#pragma once
// "Pachinko": the amoeba goes to its place below the board, then waits there in one of three
// moods drawn at random (seated and watching the ball, following the ball's fall along the bottom
// edge, or going for the ball) and lunges at the ball when it comes out at the bottom. A catch
// with the head gives the ball's award; the amoeba keeps still a moment and draws again.

#include <functional>
#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PachinkoItem;

class PachinkoBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class State : int { Approach = 0, Sit = 1, TrackExit = 2, AttackBall = 3, WaitMotionless = 4 };

    static constexpr float applyMultiplierIfLastInteractionBelow = 5;
    static constexpr float lungeForceMultiplier = 3;

    explicit PachinkoBehavior(BehaviorManager& manager);

    State currentState = State::Approach;
    float maxSqrDistanceForTarget = 49;
    engine::Ref<PachinkoItem> pachinkoItem;
    std::vector<engine::Ref<PachinkoItem>> allPachinkoItems;
    FloatRange movementDurationRange{2.5f, 5};
    FloatRange nextMovementDurationRange{0.5f, 1};
    float currentMovementRemain = 0;
    bool hasMovement = false;
    bool waitForReactivate = false;
    FloatRange useDurationRange{5, 5};
    float useRemain = -1;
    FloatRange waitMotionlessDurationRange{1, 2};
    float waitMotionlessRemain = 0;
    float lungeMaxAngle = 0.25881907f;
    float lungeMinDistanceSqr = 400;
    FloatRange playExcitedDuration{1, 4};
    // Set on the first arrival below the board in a run.
    bool hasArrived = false;
    // The uniform draws in 0..1 of the moods, the head movements and the start index (the
    // engine's by default).
    std::function<float()> randomValue;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    // The state a uniform draw `u` in 0..1 chooses (a draw of 1 gives `Approach`).
    static State ChoiceForDraw(float u);

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(State state);
    void UpdateCurrentState();
    void AdvanceState();
    void RandomTrackBallState();
    // The extra push towards the ball when it lies close ahead of the head; whether it pushed.
    bool Lunge();

private:
    float Draw();
    void UpdateSit();
    void UpdateAttackBall();
    void LookAtBall();
};
