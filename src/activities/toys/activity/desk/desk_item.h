#pragma once
// The office desk: two amoebas use it at once. The sitting worker types at the computer, draws on
// the desk's paper and moves objects between the desktop and the drawer; the visitor puts a poo
// from the playground onto the delivery area and rings the bell, which calls a worker when nobody
// sits there. The worker files the poo copy into the drawer, where it is destroyed once the drawer
// is shut. The desk keeps its geometry (taken at creation), the two user slots, the loose objects,
// the drawer's motion, the areas that it opens for an amoeba and restores after it, its looped
// sounds and the player's touches: a tap sends the nearest free amoeba, a touch at the bell rings
// it, and a finger draws on the paper (its own canvas).

#include <memory>
#include <vector>

#include "activities/toys/activity/drawing/drawable_item.h"
#include "base/ui/physics/box_collider_resizer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/ignore_amoeba_collisions.h"
#include "world/playground/playground_item.h"

class AmoebaSphere;
class PooItem;

class DeskItem : public PlaygroundItem {
public:
    // One user slot.
    class AmoebaUser {
    public:
        explicit AmoebaUser(bool sitting) : isInSittingArea(sitting) {}
        AmoebaMaker* Amoeba() const { return amoeba_.get(); }
        void SetAmoeba(AmoebaMaker* amoeba) { amoeba_ = amoeba; }
        bool isInSittingArea = false;
        engine::Vector3 keyboardLocalPosition{0.0f};

    private:
        engine::Ref<AmoebaMaker> amoeba_;
    };

    // One loose object lying on the desktop or in the drawer, or carried between them.
    class SubItem {
    public:
        SubItem(engine::Transform* item, bool destroyWhenClosed, engine::Vector3 onDesk,
                engine::Vector3 inDrawer, engine::BoxCollider2D* drawer)
            : itemTransform(item),
              destroyWhenDrawerClosed(destroyWhenClosed),
              drawerCollider(drawer),
              localPositionOnDesk(onDesk),
              localPositionInDrawer(inDrawer) {}

        engine::Ref<engine::Transform> itemTransform;
        bool destroyWhenDrawerClosed = false;
        engine::Ref<engine::BoxCollider2D> drawerCollider;
        engine::Vector3 localPositionOnDesk{0.0f};
        engine::Vector3 localPositionInDrawer{0.0f};
        bool isCarrying = false;
        bool isInDrawer = false;
        engine::Quaternion carryingItemRelativeRotation{1, 0, 0, 0};

        AmoebaMaker* usingAmoeba() const { return usingAmoeba_.get(); }
        void setUsingAmoeba(AmoebaMaker* amoeba) {
            usingAmoeba_ = amoeba;
            if (!amoeba) isCarrying = false;
        }
        engine::Vector3 CurrentTargetLocalPosition() const;

    private:
        engine::Ref<AmoebaMaker> usingAmoeba_;
    };

    static constexpr float drawPointMultiplier = 0.925f;
    static constexpr float useSittingProb = 0.8f;
    static constexpr float closeDrawerSpeed = 30.0f;
    static constexpr float inDrawerItemSpeed = 20.0f;
    static constexpr float onDeskItemSpeed = 10.0f;
    static constexpr float drawerOpenFrac = 1.8f;
    static constexpr float positionOnDeskSizeFrac = 0.3f;
    static constexpr float positionInDrawerSizeFrac = 0.3f;
    static constexpr float expandBellTouchRadius = 3.0f;
    static constexpr float grabDrawerPadding = 0.3f;
    // Shutting needs the head this much lower than opening for the same drawer position.
    static constexpr float closeDrawerOffset = 0.1f;

    // Given by the template.
    engine::Ref<engine::GameObject> pooTemplate;
    engine::Ref<engine::BoxCollider2D> bellDeskArea, computerDeskArea, drawingDeskArea, deliveryDeskArea,
        paperClipDeskArea, keyboardCollider, drawingCollider, drawerCollider;
    engine::Ref<engine::CircleCollider2D> bellCollider;
    engine::Ref<engine::AudioSource> audioSource;
    Clip typingAudioClip, drawingAudioClip, ringBellClip;
    engine::Ref<engine::GameObject> paperClip;
    engine::Ref<engine::GameObject> pathFinderObject;
    engine::Ref<engine::GameObject> typingLookTarget;
    bool useBoxColliderResizers = true;

    // Taken at creation.
    engine::Ref<DrawableItem> drawableItem;
    int amoebaDrawTouchId = -1;
    engine::Ref<IgnoreAmoebaCollisions> ignore;
    engine::Ref<BoxColliderResizer> bellDeskAreaResizer, computerDeskAreaResizer, drawingDeskAreaResizer,
        deliveryDeskAreaResizer;
    std::vector<engine::Ref<engine::Collider2D>> mainColliders;
    std::vector<engine::Vector3> localApproachPositions;
    engine::Vector3 localWorkPosition{0.0f};
    engine::Vector3 localKeyboardBottomLeft{0.0f}, localKeyboardTopRight{0.0f};
    engine::Vector3 topBackupPoint{0.0f}, bottomBackupPoint{0.0f};
    engine::Vector3 drawerStartLocalPosition{0.0f}, drawerStartLocalTopPosition{0.0f};

    bool drawerClosed = true;
    AmoebaUser sittingUser{true};
    AmoebaUser visitingUser{false};
    std::vector<std::unique_ptr<SubItem>> itemsOnDesk;
    std::vector<std::unique_ptr<SubItem>> itemsInDrawer;

    DeskItem() = default;
    DeskItem(const DeskItem& other);

    // ---- User slots
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    bool CanUse(AmoebaMaker& amoeba) override;
    AmoebaUser* GetAmoebaUser(const AmoebaMaker& amoeba);
    bool IsSittingAmoeba(const AmoebaMaker& amoeba) const { return sittingUser.Amoeba() == &amoeba; }
    bool IsVisitingAmoeba(const AmoebaMaker& amoeba) const { return visitingUser.Amoeba() == &amoeba; }
    bool HasSittingAmoeba() const { return sittingUser.Amoeba() != nullptr; }
    bool HasVisitingAmoeba() const { return visitingUser.Amoeba() != nullptr; }
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;

    // ---- Positions for the behaviour (world points)
    engine::Vector3 GetApproachPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetSittingPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetTypePreparePosition(AmoebaMaker& amoeba) const;
    engine::Vector3 RequestNewTypeKeyPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetTypeKeyPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetDrawPreparePosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetRandomDrawPoint(AmoebaMaker& amoeba) const;
    engine::Vector3 GetMoveToDrawerPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetGrabDrawerPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetOpenDrawerBackukpPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetDrawerClosePosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetUsingItemPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetSubItemBackupPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetDropItemPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetApproachBellPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetBellPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetBellLungeForwardDirection(AmoebaMaker& amoeba) const;
    engine::Vector3 GetBellPullBackDirection(AmoebaMaker&) const { return {0, -1, 0}; }
    engine::Vector3 GetApproachDeliveryPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetDeliveryDropOffPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetBackupAfterDropOffPosition(AmoebaMaker& amoeba) const;
    static engine::Vector3 LookAtComputerDirection() { return {1, 0, 0}; }
    static engine::Vector3 LookAtDrawingDirection() { return {0, -1, 0}; }

    // ---- Backing-up tests
    bool HasBackedUpFromDrawing(AmoebaMaker& amoeba) const;
    bool HasBackedUpForSubItem(AmoebaMaker& amoeba) const;
    bool HasBackedUpAfterDropOff(AmoebaMaker& amoeba) const;
    // Whether the amoeba's head is over the desktop (in over its edges).
    bool IsOnDesktop(AmoebaMaker& amoeba) const;

    // ---- Opening and restoring the areas
    void StartTyping(AmoebaMaker& amoeba);
    void FinishedTyping(AmoebaMaker& amoeba);
    void StartDrawing(AmoebaMaker& amoeba);
    void FinishedDrawing(AmoebaMaker& amoeba);
    void StartRingingBell(AmoebaMaker& amoeba);
    void FinishedRingingBell(AmoebaMaker& amoeba);
    void StartDroppingDeliveryItem(AmoebaMaker& amoeba);
    void FinishedDroppingDeliveryItem(AmoebaMaker& amoeba);

    // ---- Drawer
    engine::GameObject* DrawerObject() const;
    engine::Vector3 DrawerOpenLocalPosition() const;
    bool UpdateDrawerPosition(AmoebaMaker& amoeba, bool opening);
    void CloseDrawer(bool animated);

    // ---- Loose objects
    bool SelectSubItem(AmoebaMaker& amoeba);
    void UnselectSubItem(AmoebaMaker& amoeba);
    void StartPickingUpItem(AmoebaMaker& amoeba);
    void FinishedPickingUpItem(AmoebaMaker& amoeba);
    void StartCarryingItem(AmoebaMaker& amoeba);
    void StopCarryingItem(AmoebaMaker& amoeba);
    void StartDroppingItem(AmoebaMaker& amoeba);
    void FinishedDroppingItem(AmoebaMaker& amoeba);
    SubItem* GetSubItem(const AmoebaMaker& amoeba) const;
    SubItem* GetSubItem(const engine::Transform& item) const;
    bool IsCarryingItem(const AmoebaMaker& amoeba) const;
    bool HasExtraUnusedItemOnDesk() const;
    void RemoveFromSubItems(const AmoebaMaker& amoeba);
    engine::Vector3 RandomLocalPositionOnDesk() const;
    engine::Vector3 RandomLocalPositionInDrawer() const;

    // ---- Drawing, sounds, delivery, collisions
    engine::Vector3 PenPoint(AmoebaMaker& amoeba) const;
    void StartDrawingMark(AmoebaMaker& amoeba);
    void ContinueDrawingMark(AmoebaMaker& amoeba);
    void EndDrawingMark(AmoebaMaker& amoeba);
    void PlayTypingAudio(AmoebaMaker& amoeba, bool play);
    void PlayDrawingAudio(AmoebaMaker& amoeba, bool play);
    void PlayLooped(const Clip& clip, bool play);
    bool IsAudioPlaying() const;
    void RingBell();
    void DropOffPoo(PooItem& item);
    void IgnoreMainColliders(AmoebaMaker& amoeba, bool ignoreColliders);
    // Lets the amoeba pass through the desktop's areas, and its path go through them; when ended,
    // the areas hold it again once it has left them.
    void LetThroughAreas(AmoebaMaker& amoeba, bool through);

    // ---- Touches
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override { PlaygroundItem::HandleTouchMove(info); }
    void HandleTouchUp(TouchInfo& info) override { PlaygroundItem::HandleTouchUp(info); }
    void HandleTouchCancel(TouchInfo& info) override { PlaygroundItem::HandleTouchCancel(info); }
    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override { PlaygroundItem::SetupForPlacement(); }

    void Awake() override;
    void Update() override;

private:
    AmoebaSphere* Head(AmoebaMaker& amoeba) const;
    float HeadRadius(AmoebaMaker& amoeba) const;
    engine::Vector3 HeadPosition(AmoebaMaker& amoeba) const;
    BoxColliderResizer* AddResizableCollider(engine::BoxCollider2D* coll);
    void Ignore(AmoebaMaker& amoeba, engine::BoxCollider2D* area, bool permanent);
    void IgnoreUntilLeft(AmoebaMaker& amoeba, engine::Collider2D* area);
    void UpdateSubItems();
    void UpdateSubItem(SubItem& item, float dt);
    bool destroyedSubItem_ = false;
};
