#pragma once
// How an amoeba sphere holds items. Each hold joins the held body to the sphere with a rigid joint
// (a fixed joint at given anchors, or a relative joint at a given offset and angle), ties it
// loosely to the amoeba's root with a very soft spring, may lift it to the sphere's z + 5 and move
// it to another physics layer, eases the joint from where the body was grabbed to the wanted place,
// tells the item when the hold is complete and lets everything go on a drop. A hold whose joint
// breaks under too much force is let go in the next frame.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/place_links.h"

class AmoebaSphere;
class PlaygroundItem;

class PickedUpItem {
public:
    engine::Ref<engine::Rigidbody2D> pickedUpRB;
    engine::Vector2 anchorTarget{0.0f};
    engine::Vector2 connectedAnchorTarget{0.0f};
    engine::Vector2 linearOffsetTarget{0.0f};
    float angularOffsetTarget = 0.0f;
    bool hasFinishedPickup = false;

    static constexpr float anchorTargetSpeed = 10.0f;
    static constexpr float connectedAnchorTargetSpeed = 10.0f;
    static constexpr float angularOffsetSpeed = 5000.0f;
    static constexpr float linearOffsetSpeed = 10.0f;
    static constexpr float minDistanceForPickupComplete = 0.1f;
    static constexpr float zOffset = 5.0f;

    // The fixed form: `holder` is the object that carries the sphere's body.
    PickedUpItem(PlaygroundItem* playgroundItem, engine::Rigidbody2D& pickUpRB, engine::Vector2 anchor,
                 engine::Vector2 connectedAnchor, bool animateToAnchors, int moveToLayer, float breakForce,
                 bool adjustZPosition, engine::GameObject& holder, engine::GameObject* amoebaRoot,
                 AmoebaSphere* sphere);
    // The relative form.
    PickedUpItem(PlaygroundItem* playgroundItem, engine::Rigidbody2D& pickUpRB, engine::Vector2 linearOffset,
                 float angularOffset, bool animateToOffsets, int moveToLayer, float breakForce,
                 bool adjustZPosition, engine::GameObject& holder, engine::GameObject* amoebaRoot,
                 AmoebaSphere* sphere);

    engine::FixedJoint2D* fixedJoint() const { return fixedJoint_.get(); }
    engine::RelativeJoint2D* relativeJoint() const { return relativeJoint_.get(); }
    bool UsingFixedJoint() const { return fixedJoint_.get() != nullptr; }
    bool UsingRelativeJoint() const { return relativeJoint_.get() != nullptr; }
    PlaygroundItem* playgroundItem() const;
    int originalLayer() const { return originalLayer_; }

    // Eases the joint toward its targets; false once the hold is broken.
    bool Update(float deltaTime);
    void MoveToEndAnimation();
    void TriggerPickupIfComplete(bool retrigger);
    void DropItem();
    bool IsBroken() const;

private:
    void MakeHold(int moveToLayer, engine::GameObject* amoebaRoot);

    int originalLayer_ = -1;
    AmoebaSphere* sphere_ = nullptr;  // told to the item; the hold lives no longer than its sphere
    engine::Ref<PlaygroundItem> item_;
    engine::Ref<engine::SpringJoint2D> bodyJoint;
    bool tied_ = false;  // whether the soft tie was made (its object has a body)
    engine::Ref<engine::FixedJoint2D> fixedJoint_;
    engine::Ref<engine::RelativeJoint2D> relativeJoint_;
    float initialZ = 0.0f;
    bool adjustZPosition = true;
    bool dropTriggered = false;
    // How often this hold has told the item it was picked up; its release is told as often, so
    // that a hold let go before it finished leaves the item's count alone.
    int reportedPickups_ = 0;
    engine::Ref<engine::GameObject> holder_;
};

class PickedUpItems : public AmoebaObject, public PickedUpItemsLink {
public:
    engine::Ref<AmoebaSphere> amoebaSphere;
    std::vector<std::unique_ptr<PickedUpItem>> pickedUpItems;

    PickedUpItems() = default;
    PickedUpItems(const PickedUpItems&) : AmoebaObject() {}

    PickedUpItem* PickupItem(PlaygroundItem* playgroundItem, engine::Rigidbody2D* pickUpRB,
                             engine::Vector2 anchor, engine::Vector2 connectedAnchor, bool animateToAnchors,
                             int moveToLayer, float breakForce, bool allowRepeats, bool adjustZPosition);
    PickedUpItem* PickupItemRelative(PlaygroundItem* playgroundItem, engine::Rigidbody2D* pickUpRB,
                                     engine::Vector2 linearOffset, float angularOffset, bool animateToOffsets,
                                     int moveToLayer, float breakForce, bool allowRepeats,
                                     bool adjustZPosition);
    void DropItem(const engine::Rigidbody2D* rb);
    void DropItem(const PlaygroundItem& item);
    void DropAllItems();
    bool HasStartedPickup(const engine::Rigidbody2D* rb) const;
    bool IsPickedUp(const engine::Rigidbody2D* rb) const { return HasStartedPickup(rb); }
    bool HasFinishedPickup(const engine::Rigidbody2D* rb) const;

    void Awake() override;
    void Update() override;

private:
    // Releases every hold of the body (also holds whose body is gone when `rb` is null).
    void DropHoldsOf(const PickedUpItem& hold);
};
