#pragma once
// "Build Nest": the amoeba goes to the nearest free piece of nest material, grips it with its
// head, carries it to a nest that still accepts material, drops it there so that its unit becomes
// part of the nest, and fetches the next piece. With nothing left to fetch, or the nest full, it
// lies down on that nest to sleep.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/nest_material_item.h"
#include "world/enclosure/enclosure.h"

class PickedUpItems;

class BuildNestBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class NestState {
        MoveToMaterial = 0,
        PickUpMaterial = 1,
        MoveToNestWhileCarrying = 2,
        PositionOnNest = 3,
        DropOnNest = 4
    };

    explicit BuildNestBehavior(BehaviorManager& manager);

    static constexpr float breakForce = 35000;
    std::vector<engine::Ref<AmoebaNestItem>> allNests;
    std::vector<engine::Ref<NestMaterialItem>> allMaterial;
    engine::Ref<AmoebaNestItem> amoebaNest;
    Range::FloatRange moveToNestWhileCarryingDuration{10, 15};
    NestState currentState = NestState::MoveToMaterial;
    static constexpr float sqrDistanceAtTarget = 16;
    Range::FloatRange distanceFromCenterToDrop{0.25f, 0.6f};
    float distanceSqrFromCenterToDrop = 0;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    NestMaterialItem* currentMaterial() const { return _currentMaterial.get(); }
    void setCurrentMaterial(NestMaterialItem* material);

    bool SelectNewMaterial();
    void SelectNewMaterialAndState();
    bool HasDroppedMaterial();
    void CancelIgnoreCollisionsWithNest();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void EnterState(NestState state);

private:
    PickedUpItems* HeadHolds(bool create);
    void ReleaseCurrentMaterial();

    engine::Ref<NestMaterialItem> _currentMaterial;
};
