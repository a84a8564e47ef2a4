#pragma once
// The placement controller's entry for one item container. It switches the container and its item
// between placement and play, lightens heavy bodies step by step during placement so that settling
// can push them aside, lets a body fall freely once the player lets it go, takes the item out of
// the enclosure's contents while it lies on the bar and puts it back when it leaves, keeps an item
// dropped from the bar inside the walls, and notes that the item changed place.

#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"
#include "world/playground/objects_bar.h"

class PlaygroundItemContainer;
class PlaygroundPlacement;

class PlaygroundPlacementItem : public ObjectsBarItem {
public:
    PlaygroundPlacementItem(PlaygroundItemContainer& container, PlaygroundPlacement& objectsBar);

    static constexpr float reduceMassSpeed = 1000.0f;
    static constexpr bool useContinuousDetection = true;
    static constexpr float freezeConstraintsThreshold = 50.0f;
    static constexpr float minimumMass = 0.001f;

    float initialMass = -1.0f;
    bool hasChangedContainingEnclosure = false;
    engine::Ref<PlaygroundItemContainer> itemContainer;
    bool makeAutoDynamic = false;

    PlaygroundItemContainer* ItemContainer() const;
    // The body of the container's item, or none.
    engine::Rigidbody2D* Body() const;

    void SetupForPlacement();
    void FinalizedForPlacement();
    void SetupForPlayground();
    void UpdateMassDuringPlacement();
    void FreezeBasedOnMass();

    void BeginMovingWithTouch(bool moving) override;
    void EndDrag() override;
    void MovePositionOnBar(bool toBar) override;
    engine::Vector3 GetTransitionToBarPosition(bool toBar) override;
    bool IsItem(const engine::GameObject& object) const override;

private:
    PlaygroundPlacement* placement = nullptr;
};
