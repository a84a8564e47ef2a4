#pragma once
// "Snail": an amoeba crawls to a snail and then plays with it for a while, close up (looking at it
// with a curious head, bobbing its head at it, pushing its head against the snail's head, getting
// in front of it) and from a little distance (circling it, getting in front of it). The snail
// often stops to look back at the amoeba.

#include <functional>
#include <memory>
#include <vector>

#include "activities/toys/aquarium/snail/snail_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class SnailBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class SnailState : int {
        MoveToSnail = 0,
        PushHead = 1,
        CircleSnail = 2,
        MoveInFront = 3,
        MoveInFrontTowards = 4,
        LookAtSnail = 5,
        BobAtSnail = 6,
        PokeSnail = 7,
        PushSnail = 8
    };

    static constexpr float circleRadius = 20;
    static constexpr float circleTangentDistance = 10;
    static constexpr float continueCirclingProbability = 0.5f;
    static constexpr float sqrDistanceToReachSnail = 100;
    static constexpr float sqrDistanceToContinueCloseup = 1225;
    static constexpr float probDistantStateWhenClose = 0.2f;
    static constexpr float moveInFrontDistance = 20;
    static constexpr float sqrDistanceInFront = 25;
    static constexpr float snailLookAtCloseupProb = 0.85f;
    static constexpr float snailLookAtDistantProb = 0.75f;
    static constexpr float probWagTail = 0.5f;

    explicit SnailBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<SnailItem>> allSnails;
    engine::Ref<SnailItem> currentSnail;
    SnailState currentState = SnailState::MoveToSnail;
    float currentRemain = 0;
    std::vector<SnailState> closeupStates{SnailState::LookAtSnail, SnailState::LookAtSnail,
                                          SnailState::BobAtSnail,  SnailState::BobAtSnail,
                                          SnailState::PushHead,    SnailState::MoveInFront};
    std::vector<SnailState> distantStates{SnailState::CircleSnail, SnailState::MoveInFront};
    bool circleClockwise = true;
    FloatRange pushHeadDuration{1, 2};
    FloatRange circleSnailDuration{2, 5};
    FloatRange lookAtSnailDuration{2, 10};
    FloatRange bobAtSnailDuration{2, 10};
    FloatRange moveInFrontTowardsDuration{1, 2};
    FloatRange moveToSnailDuration{10, 15};
    FloatRange totalDuration{10, 40};

    // The uniform draws in 0..1 behind every choice; the engine's by default.
    std::function<float()> drawUnit;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();
    // The state at draw `r` of a list: index clamp(floor(r * n), 0, n - 1).
    static SnailState StateAtDraw(const std::vector<SnailState>& states, float r);

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(SnailState state);
    void StartCloseupState();
    void StartDistantState();

private:
    float Unit();
    void UpdateCurrentState();
    void SteerToObject(engine::GameObject* target);
    void SteerToPoint(engine::Vector3 point, int locomotion);
    void FinishTimedState();
};
