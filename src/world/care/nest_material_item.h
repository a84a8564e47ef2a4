#pragma once
// A loose piece of nest material. Each piece shows one kind of material (drawn at random the
// first time it exists and kept in its saved state record), shapes its touch collider after that
// unit, tells an amoeba where to grip it, and is tied to a nest by a spring joint while carried
// onto it (so the two do not collide).

#include <string>
#include <vector>

#include "base/records/nest_material_state_info.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/care/nest_material_unit.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class AmoebaNestItem;

class NestMaterialItem : public PlaygroundItem, public Enclosure::ChangeListener {
public:
    using StateInfo = NestMaterialStateInfo;
    static constexpr const char* SKU = "item_nestmaterial";

    NestMaterialItem() = default;
    NestMaterialItem(const NestMaterialItem&) = default;

    // The unit kinds (unitIDs of registered unit templates) a piece can show.
    std::vector<std::string> materialUnits;
    static constexpr float zPosition = 20;
    StateInfo stateInfo;
    engine::Ref<engine::SpringJoint2D> toNestJoint;
    engine::Ref<AmoebaNestItem> owningNest;
    engine::Ref<NestMaterialUnit> materialUnit;
    engine::Ref<engine::Collider2D> unitCollider;
    engine::Ref<engine::CircleCollider2D> unitCircleCollider;
    engine::Ref<engine::BoxCollider2D> unitBoxCollider;
    engine::Ref<engine::CapsuleCollider2D> unitCapsuleCollider;

    bool BelongsToNest() const { return owningNest.get() != nullptr; }
    NestMaterialUnit* MaterialUnit() const { return materialUnit.get(); }

    void ProcessStateInfo();
    void UpdateUnitCollider();
    // Where an amoeba's head grips the piece: one head radius outside the nearest face, or (for
    // the anchor) one head radius inside it, in the piece's local space.
    engine::Vector3 PickupTargetPosition(AmoebaMaker& amoeba, bool pickupAnchorPosition);
    void IgnoreCollisionsWithNest(AmoebaNestItem& nest);
    void CancelIgnoreCollisionsWithNest(AmoebaNestItem& nest);
    void MakePartOfNest(AmoebaNestItem& nest) { owningNest = engine::Ref<AmoebaNestItem>(&nest); }
    // Hands the unit to `receiver` (world pose kept); null without one.
    NestMaterialUnit* TransferNestMaterialUnit(engine::Transform& receiver);

    void Awake() override;
    void Start() override;
    void SaveStateToDisk(UploadPriority uploadPriority) override;
    void LoadStateFromDisk() override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    void OnDestroy() override;

protected:
    void OwnedInstanceInitialized() override;

private:
    void SetUnitColliderForMode(bool playMode);
    bool listening = false;
};
