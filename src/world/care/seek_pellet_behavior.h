#pragma once
// "Seek Pellet": the amoeba's head chases the nearest food pellet; a pellet that the head touches
// is sucked in. A behaviour manager set to feeding only holds this as its one behaviour. It hands
// over to eating when no pellet is left and a food is known.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class FoodCapsuleItem;

class SeekPelletBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;

    explicit SeekPelletBehavior(BehaviorManager& manager);

    FloatRange seekPelletDuration{10, 20};
    float seekPelletRemain = 0;
    static constexpr float stopProbability = 0.5f;
    engine::Ref<FoodCapsuleItem> seekingItem;
    int64_t seekingID = -1;
    bool isSeeking = false;
    std::vector<engine::Ref<FoodCapsuleItem>> foodItems;

    static const SelectionWeights& selectionWeightsTable();

    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    float GetSelectionWeight() override;
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void Update() override;
    void EndBehavior() override;

    void BeginSeekingNewPellet();
};
