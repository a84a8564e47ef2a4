#pragma once
// A piece of food bought in the store and placed in the enclosure, eaten bite by bite. Its
// picture is cut into slices by the food slicer on the same object; a bite cuts a round hole into
// the front of the food, and the last bite takes the item out of the enclosure and the
// inventory. The item knows what a bite is worth (one table per kind), how big a bite is for a
// given head, saves the eaten amount in its owned instance's config string, and keeps its
// selection outline and drag collider to the uneaten part.

#include <optional>
#include <typeindex>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/care/food_capsule_item.h"
#include "world/care/food_slicer.h"
#include "world/playground/playground_item.h"

class PathFinder;

class FoodItem : public PlaygroundItem {
public:
    using StateUnits = AmoebaStateDynamics::StateUnits;
    using FloatRange = Range::FloatRange;

    FoodItem() = default;
    FoodItem(const FoodItem&) = default;

    // The food item classes known to the inventory: the five kinds (eating and the food tracker
    // listen for each).
    static std::vector<std::type_index>& FoodItemTypes();

    const StateUnits* awardUnitsPerBite = nullptr;
    FloatRange biteRadius{1.0f, 1.75f};
    FloatRange headRadius{1.5f, 3.0f};
    engine::Ref<FoodSlicer> slicer;
    bool isKinematicWhenNotDragging = false;
    bool hasBeenModified = false;
    static constexpr float timeBetweenSaves = 2.0f;
    float timeSinceLastSave = 0;
    engine::Ref<engine::GameObject> placementModeObjectTemplate;
    engine::Ref<engine::GameObject> placementModeObjectSliced;
    engine::Ref<engine::GameObject> draggingObjectSliced;

    // The award of one bite, or none (dragged, nothing removed, already eaten up).
    std::optional<StateUnits> BiteAt(engine::Vector3 position, float headRadiusValue,
                                     engine::Vector3 biteDirection);
    float BiteRadiusForHead(float headRadiusValue) const;
    float AverageBiteRadius() const { return biteRadius.MidPoint(); }
    float MinimumBiteRadius() const { return biteRadius.a; }
    virtual engine::Vector3 GetEatDirection() const;
    engine::GameObject* GetSliceForPosition(engine::Vector3 position);
    bool IsEdibleSlice(const engine::GameObject& object) const;
    void AddIgnoreEdibleSlices(PathFinder& pathFinder);
    void RemoveAllIgnoreSlices(PathFinder& pathFinder);
    void SaveEatenAmount();
    void SlicerGroupRemoved();
    // The item left the enclosure and the inventory for good: no more bites, nothing saved.
    bool IsRemoved() const { return removed_; }

    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void MovePositionOnBar(bool onBar) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void HandleBeginDrag() override;
    void HandleEndDrag() override;

private:
    void CreatePlacementObject();
    void CreateDraggingCollider();
    void ChooseSelectionObject();
    void UpdateSelectionAndDraggingState();
    static void DestroyWithMesh(engine::Ref<engine::GameObject>& object);
    bool removed_ = false;
};

// The five kinds differ only in what one bite awards.
class FoodAppleItem : public FoodItem {
public:
    static const StateUnits& itemAwardUnitsPerBite();
    void Awake() override;
};
class FoodCookieItem : public FoodItem {
public:
    static const StateUnits& itemAwardUnitsPerBite();
    void Awake() override;
};
class FoodHotdogItem : public FoodItem {
public:
    static const StateUnits& itemAwardUnitsPerBite();
    void Awake() override;
};
class FoodNuggetItem : public FoodItem {
public:
    static const StateUnits& itemAwardUnitsPerBite();
    void Awake() override;
};
class FoodPizzaItem : public FoodItem {
public:
    static const StateUnits& itemAwardUnitsPerBite();
    void Awake() override;
};
