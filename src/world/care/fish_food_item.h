#pragma once
// A grain of fish food for the aquarium, handed out by the pools under "item_fishfood" (at most
// 10 active) and never saved. The aquarium keeps track of the grains in its water and lets its
// fish eat them; this is the grain itself.

#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "world/playground/playground_item.h"

class FishFoodItem : public PlaygroundItem {
public:
    FishFoodItem() = default;
    FishFoodItem(const FishFoodItem&) = default;

    engine::Ref<engine::CircleCollider2D> collider;

    float FoodRadius() const;
    bool IsContainedInAquarium() const { return _isContainedInAquarium; }
    // Inside the water the grain is only touched (a trigger); outside it is solid.
    void SetIsContainedInAquarium(bool contained);
    bool IsPickedUp() const { return _isPickedUp; }
    void SetIsPickedUp(bool pickedUp) { _isPickedUp = pickedUp; }
    void ClearVelocities();
    void RemoveFood();

    void Regenerate() override;
    void ScalingOutComplete() override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return true; }

    void Awake() override;
    void Start() override;

private:
    bool _isContainedInAquarium = false;
    bool _isPickedUp = false;
};
