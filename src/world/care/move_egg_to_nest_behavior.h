#pragma once
// "Move Egg To Nest": the amoeba pushes an egg that lies outside any nest with its head until the
// egg is in a free egg nest, which takes it in; then it cares for the egg or stops. The push
// itself is the generic move-object behaviour's, with a stronger push and a radius that grows
// with the egg.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/move_object_behavior.h"

class MoveEggToNestBehavior : public MoveObjectBehavior, public Enclosure::ChangeListener {
public:
    explicit MoveEggToNestBehavior(BehaviorManager& manager);

    static constexpr float overrideForceToTarget = 200;
    static constexpr float overrideMovementPad = 1;
    std::vector<engine::Ref<EggItem>> allEggs;
    std::vector<engine::Ref<EggNestItem>> allNests;
    float selectionWeightMultiplier = 1000;
    engine::Ref<EggNestItem> currentNest;
    engine::Ref<EggItem> currentEgg;
    static constexpr float careForEggProb = 0.4f;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
};
