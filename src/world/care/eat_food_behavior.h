#pragma once
// "Eat Food": the amoeba takes one food of the enclosure, brings its head in front of the slice
// it aims at, pushes into it, bites when the head touches an edible slice, pulls back and pushes
// again, until the food is gone, the amoeba is full, or something else takes over. The award
// comes per bite from the food's kind; hunger is what makes an amoeba choose to eat.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class FoodItem;

class EatFoodBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class EatState { MoveToFood = 0, EatSlice = 1, PullBack = 2, FixPullBack = 3 };
    using FloatRange = Range::FloatRange;

    explicit EatFoodBehavior(BehaviorManager& manager);

    EatState currentState = EatState::MoveToFood;
    std::vector<engine::Ref<FoodItem>> allItems;
    engine::Ref<FoodItem> currentItem;
    engine::Ref<engine::GameObject> currentSlice;
    engine::Vector3 pullBackDirection{0.0f};
    FloatRange pullBackDuration{0.09f, 0.12f};
    FloatRange fixPullBackDuration{0.15f, 0.25f};
    int consecutiveEatFails = 0;
    static constexpr int consecutiveEatFailsRestart = 3;
    static constexpr float maxDurationForSlice = 1.0f;
    float currentRemain = 0;
    static constexpr float maxSqrDistanceForMovement = 25;
    static constexpr float startExcitedSqrDistance = 1600;
    static constexpr float startEffortSoundProb = 0.25f;
    static constexpr float minTimeToMoveToFoodAfterFixPullBack = 2.0f;
    FloatRange stopEatingWhenFullProbability{0.95f, 0.15f};

    static const SelectionWeights& selectionWeightsTable();

    // The chance to stop after a bite once full, for an "overeater" gene.
    float StopChanceWhenFull(float overeater) const;

    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    float GetSelectionWeight() override;
    bool HasItems();
    bool IsHighPriority() override { return false; }
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void Update() override;
    void HandleSphereCollision(AmoebaSphere& sphere, const engine::Collision2D& collision, bool onMainBody,
                               bool collisionEnter) override;
    void EndBehavior() override;

    void StartState(EatState state);

private:
    bool GetNewSlice();
    void StopSounds();
};
