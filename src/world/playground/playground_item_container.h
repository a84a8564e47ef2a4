#pragma once
// The root object of every item template and placed item. Its one child that carries a
// PlaygroundItem is the item; the other children are edit-mode decorations. In play mode the item
// stands directly in the enclosure; in edit mode it goes back into the container, which then
// carries the item's rotation and size. The item's store identifier is the container's name up to
// its first "(".

#include <memory>
#include <string>
#include <vector>

#include "base/records/single_owned_item_instance.h"
#include "base/records/upload_priority.h"
#include "engine/core/object.h"
#include "engine/render/bounds.h"
#include "world/amoeba/body/amoeba_object.h"

class PlaygroundItem;

class PlaygroundItemContainer : public AmoebaObject {
public:
    struct ItemVariant {
        float selectionWeight = 1.0f;
        std::string variant;  // the alternative container template
    };

    bool removable = true;
    bool customPurchase = false;
    bool noCollisionWithAmoebasInEditMode = false;
    bool randomRotationOnInitialPlacement = false;
    std::vector<ItemVariant> itemVariants;
    std::vector<engine::Ref<engine::GameObject>> nonPlaygroundItems;
    engine::Ref<PlaygroundItem> playgroundItem;
    engine::Vector3 initialOverallItemScale{0.0f};
    engine::Vector3 initialLocalItemScale{0.0f};
    engine::Vector3 selfInitialScale{0.0f};
    engine::Vector3 initialLocalItemPosition{0.0f};

    std::shared_ptr<SingleOwnedItemInstance> ownedInstance() const { return ownedInstance_; }
    // Stores the record here and in the item (whose OwnedInstanceInitialized runs on a change).
    void setOwnedInstance(std::shared_ptr<SingleOwnedItemInstance> instance);

    std::string sku() const;
    bool requiresRegenerate() const;
    engine::Bounds ContainerBounds() const;
    void ResetScale();
    void FinalizedForPlacement();
    void IgnoreCollisionsWithAmoebasInEditMode();
    engine::Vector3 ScaleMultiplierFromInitial() const;
    engine::Vector3 InverseScaleMultiplierFromInitial() const;
    void MoveContainerToItem();
    void ShowNonPlaygroundItems(bool show);
    void Regenerate();
    engine::Vector3 GetPlaygroundItemPosition() const;
    bool IsAtRootOfContainer(const engine::GameObject& object) const;
    void MovePositionOnBar(bool onBar);
    void DestroySelf();
    // The variant the store takes when the item is bought: the first whose running weight reaches
    // a draw between 0 and the sum of the weights, the last when none does. Empty without variants.
    std::string PickVariant() const;

    virtual void SetupForPlacement(engine::Transform* parent, const engine::Vector3& position, bool onBar);
    virtual void SetupForPlayground(engine::Transform* parent, const engine::Vector3& position);
    virtual void SaveStateToDisk(UploadPriority uploadPriority);
    virtual void LoadStateFromDisk();

    void Awake() override;
    void OnDestroy() override;

    // The store identifier in an object name: the part before the first "(", trimmed.
    static std::string GetSKUFromName(const std::string& name);

private:
    std::shared_ptr<SingleOwnedItemInstance> ownedInstance_;
};

// The enclosure's boundary markers: triggers that the edit mode turns on and off.
class PlaygroundBoundaries : public engine::Component {
public:
    std::vector<engine::Ref<engine::Collider2D>> interiorMarkers;
    std::vector<engine::Ref<engine::Collider2D>> exteriorMarkers;

    void Start() override;
    void TurnOnExteriorColliders(bool turnOn);
    void TurnOnInteriorColliders(bool turnOn);
};
