#pragma once
// The edit mode's objects bar: a horizontal strip along the bottom of the screen, drawn by a camera
// of its own, in which scene objects sit in square cells. The player scrolls the strip sideways,
// lifts an object out of it by dragging upward, drags it into the world and lets it go there, or
// drags an object of the world down onto the strip. Each object is one entry (ObjectsBarItem):
// on the bar it lies under the strip's scrolled content, scaled to fit its cell and seen through
// the bar camera; in the world it is seen through the main camera at its natural scale.
//
// How an owner puts a bar on screen:
//   1. Add the ObjectsBar (or a subclass such as the placement controller) to a scene object.
//   2. Either set the template parts yourself (objectsBarCamera, scrollView with an
//      ObjectsBarScrollRect, scrollViewPort, scrollContentView, cannotPlaceOnBarObject) before the
//      bar wakes, or let the bar build its own strip when it wakes (buildStripWhenMissing, on by
//      default): a world-space canvas the size of the screen far from the enclosure, seen by an
//      orthographic camera that draws after the main camera, with the strip along the bottom
//      stripHeightFrac of the screen.
//   3. Enter entries with AddItem (or the start-up arrays); show or hide the strip with
//      ShowBarWithAnimation / ShowBarWithoutAnimation.
// The bar reads the touches (and, off mobile, the left mouse button) itself in its per-frame update
// while handleTouchEvents is set, and takes a touch that picks an entry away from the view
// controller (the AmoebaObject locator touchCamera()). Point queries go through the bar camera for
// entries on the bar and through CameraManager's main camera for entries in the world. The strip
// hides while the player keeps pushing the view against its bottom limit for more than 0.05 s and
// comes back once the view is more than 5 units above that limit.
//
// The placement controller (PlaygroundPlacement) builds its strip itself and switches the bar
// camera's object (and with it the strip) on in edit mode and off otherwise; a screen that shows
// it only calls the controller's SetupForPlacement / SetupForPlayground and offers it the back key
// (HandleBack).
//
// Subclasses hear BarVisibilityChanging(show) and DragItemsChanged().

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "world/amoeba/body/amoeba_object.h"

class ObjectsBar;
class TouchCamera;

// The strip's scroll view; an entry lifted out of the strip takes its touch away from scrolling.
class ObjectsBarScrollRect : public engine::ui::ScrollRect {
public:
    // Touch ids whose current drag the scroll view ignores.
    std::vector<int> terminatedDragTouchIDs;

    // Lists the id (once) and at once ends the scroll view's drag of that pointer.
    void IgnoreDragUntilNextBegin(int touchID);

    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
};

// One entry of the bar: a scene object that the bar moves between the strip and the world.
class ObjectsBarItem {
public:
    // A 2D collider of the object with its trigger flag as it was when recorded.
    struct ColliderSettings {
        engine::Ref<engine::Collider2D> collider;
        bool wasTrigger = false;
        // Solid on the bar; the recorded trigger flag in the world.
        void SetupOnBar(bool onBar);
    };

    static constexpr float animateToPositionSpeed = 10.0f;
    static constexpr float animateScaleSpeed = 10.0f;
    static constexpr float animateDragOffsetSpeed = 10.0f;
    static constexpr float snapAnimateSqrDistance = 0.1f;

    // `ownBodyExpected` false: the object carries no body of its own by design (an item container
    // whose body is its item's), so none is looked for and none is missed.
    ObjectsBarItem(engine::GameObject& item, ObjectsBar& objectsBar, bool ownBodyExpected = true);
    virtual ~ObjectsBarItem() = default;
    ObjectsBarItem(const ObjectsBarItem&) = delete;
    ObjectsBarItem& operator=(const ObjectsBarItem&) = delete;

    engine::Vector3 targetPosition{0.0f};
    engine::Vector3 targetScale{1.0f};
    bool noScaleAnimations = false;
    bool cannotPlaceOnBar = false;
    ObjectsBar* objectsBar = nullptr;
    engine::Ref<engine::GameObject> item;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Renderer> renderer;
    std::vector<ColliderSettings> colliders;
    // The object's size at its natural scale, once measured (see MeasureStartingSize).
    engine::Vector3 startingSize{1.0f, 1.0f, 0.0f};
    bool startingSizeMeasured = false;
    bool isInBar = false;
    bool isMovingWithTouch = false;
    bool isTrackingTouch = false;
    int touchID = 0;
    float vertMovementThreshold = 0.15f;  // share of the cell height
    float horzMovementThreshold = 0.15f;  // share of the cell width
    engine::Vector2 touchDownScreenPosition{0.0f};
    engine::Vector2 lastScreenTouchPosition{0.0f};
    engine::Vector3 naturalLocalScale{1.0f};
    engine::Vector3 naturalWorldPosition{0.0f};
    bool checkMovementThresholds = false;
    engine::Vector3 dragOffset{0.0f};

    bool IsInBar() const { return isInBar; }
    bool IsMovingWithTouch() const { return isMovingWithTouch; }
    bool IsTrackingTouch() const { return isTrackingTouch; }
    engine::Rigidbody2D* RB() const { return rb.get(); }
    engine::Vector3 GetCurrentWorldPosition() const;

    void UpdateNaturalScaleFromCurrentScale();
    void RepopulateColliders();
    bool ContinueDragWithTouchID(int id, engine::Vector2 screenPosition);
    bool EndDragWithTouchID(int id);
    void ForceEndDrag();
    void UpdateItemPositioningInfo();
    engine::Vector3 CalculateTargetScale(bool immediateScale);
    // Eases the entry into its cell and to its target scale; true when it has come to rest.
    bool UpdateAnimations();
    bool IsScalingAnimation() const;

    virtual void BeginMovingWithTouch(bool movingWithTouch) { isMovingWithTouch = movingWithTouch; }
    virtual void BeginDrag(int id, engine::Vector2 screenPosition);
    virtual void ContinueDrag(engine::Vector2 screenPosition);
    virtual void EndDrag();
    // Put the object there at once and bring the physics world up to date.
    virtual void JumpToWorldPosition(const engine::Vector3& worldPos);
    virtual void JumpToLocalPosition(const engine::Vector3& localPos);
    // With a body, the physics moves it there at its next step; without, as the jumps.
    virtual void MoveToWorldPosition(const engine::Vector3& worldPos);
    virtual void MoveToLocalPosition(const engine::Vector3& localPos);
    // Moves the entry between bar and world: lists, cameras, scale, parent, position, colliders.
    virtual void MovePositionOnBar(bool onBar);
    // Where the entry stands after crossing to (or from) the bar: its screen point carried over
    // from the camera of the side it leaves to the camera of the side it enters.
    virtual engine::Vector3 GetTransitionToBarPosition(bool onBar);
    // The smallest box centred on the object's origin that holds its colliders (or renderer).
    virtual engine::Vector3 GetCurrentSize();
    // Measures startingSize when it is not measured yet and the object is switched on: switched
    // off, it is not in the physics world and has no bounds to measure.
    void MeasureStartingSize();
    virtual bool IsItem(const engine::GameObject& object) const { return &object == item.get(); }

    engine::Transform* OriginalParent() const;

private:
    engine::Ref<engine::GameObject> originalParentObject_;  // null: the scene root
};

class ObjectsBar : public AmoebaObject {
public:
    using Entry = std::shared_ptr<ObjectsBarItem>;
    enum class RequestLayoutStyle { None = 0, AnimatedPlacement = 1, ImmediatePlacement = 2 };

    static constexpr std::string_view StripSprite = "ui/objects_bar_strip";
    static constexpr std::string_view CannotPlaceSprite = "ui/cannot_place";
    static constexpr float onBarItemVertPadding = 0.1f;
    static constexpr float onBarItemHorzPadding = 0.05f;
    static constexpr float barLeftAndRightPadding = 0.05f;
    static constexpr float itemAspectRatio = 1.0f;
    static constexpr float scrollToHideDuration = 0.05f;
    static constexpr float reshowBarBottomPadding = 5.0f;
    static constexpr float scrollViewInOutAnimationSpeed = 10.0f;
    static constexpr float localZForOnBarItem = -30.0f;
    // Where a self-built strip's canvas stands: far from every enclosure and from the pools' parking.
    static constexpr float stripWorldX = 0.0f;
    static constexpr float stripWorldY = 200000.0f;

    ObjectsBar() = default;
    ObjectsBar(const ObjectsBar& other);

    engine::Ref<ObjectsBarScrollRect> scrollRect;
    std::vector<Entry> allItems;
    std::vector<Entry> onBarItems;  // left to right
    std::vector<Entry> notOnBarItems;
    std::vector<Entry> draggingItems;
    bool handleTouchEvents = true;
    engine::Ref<engine::Camera> objectsBarCamera;
    engine::Ref<engine::ui::RectTransform> scrollView;
    unsigned itemTouchLayerMask = 0xffffffffu;
    bool showBarOnNextMove = false;
    std::vector<engine::Ref<engine::GameObject>> initialOnBarItems;
    std::vector<engine::Ref<engine::GameObject>> initialNotOnBarItems;
    engine::Ref<engine::ui::RectTransform> scrollViewPort;
    engine::Ref<engine::ui::RectTransform> scrollContentView;
    engine::Ref<engine::ui::RectTransform> cannotPlaceOnBarObject;
    float onBarItemWidth = 0.0f;
    float onBarItemHeight = 0.0f;
    bool animatingItems = false;
    RequestLayoutStyle requestLayoutItems = RequestLayoutStyle::None;
    std::vector<ObjectsBarItem*> showCannotPlaceOnBarItems;
    float scrollToHideElapsed = 0.0f;
    float scrollViewTargetYOffset = 0.0f;

    // Self-built strip: made when the bar wakes without its parts; its height as a share of the
    // screen and the viewport's share of the strip.
    bool buildStripWhenMissing = true;
    float stripHeightFrac = 0.16f;
    float viewportHeightFrac = 0.9f;
    // Mobile platforms read only the touches; elsewhere the left mouse button is a touch too.
    bool readMouse = true;

    // ---- Derived values
    float OnBarItemWidth() const { return onBarItemWidth; }
    float OnBarItemHeight() const { return onBarItemHeight; }
    engine::Transform* ParentForOnBarItem() const;
    float WorldZForOnBarItem() const;
    float LocalZForOnBarItem() const { return localZForOnBarItem; }
    bool BarInteractable() const;
    float BarOffscreenYOffset() const;

    // ---- Entries
    void AddItem(const Entry& barItem, bool onBar);
    void UpdateIsOnBar(ObjectsBarItem& barItem, bool onBar);
    void RemoveItemFromArrays(const ObjectsBarItem& barItem);
    void ClearAllItems();
    // The entry that owns the object, or none.
    Entry FindEntry(const engine::GameObject& object) const;
    Entry EntryFor(const ObjectsBarItem& barItem) const;

    // ---- Layout
    void RequestLayout(bool immediatePlacement);
    void LayoutItems(bool immediatePlacement);
    void CalcItemWidthAndHeight();
    void UpdateAnimations();
    void StartAnimatingItems() { animatingItems = true; }
    int BarIndexFromWorldPos(const engine::Vector3& worldPos) const;
    void UpdateBarIndexFromPosition(ObjectsBarItem& barItem);

    // ---- The strip
    void ShowBarWithAnimation(bool show);
    void ShowBarWithoutAnimation(bool show);
    void SetBarYOffset(float yOffset);
    void ShowCannotPlaceOnBar(bool show, ObjectsBarItem& barItem);
    engine::Camera* GetCameraForBar(bool bar) const;
    engine::Camera* CameraForItem(const ObjectsBarItem& barItem) const {
        return GetCameraForBar(barItem.isInBar);
    }
    bool ScreenPointOnBar(engine::Vector2 screenPosition) const;
    // Builds the strip's canvas, camera, scroll view, viewport, content and indicator as children
    // of the bar's object and sets the template fields. The strip and the indicator use these
    // sprites when the asset folder has them, plain coloured rectangles otherwise.
    void BuildStrip();

    // ---- Touches
    void HandleTouch(engine::TouchPhase phase, int id, engine::Vector2 screenPosition);
    void BeginDragWithTouchID(int id, ObjectsBarItem& barItem, engine::Vector2 screenPosition);
    bool ContinueDragWithTouchID(int id, ObjectsBarItem& barItem, engine::Vector2 screenPosition);
    bool EndDragWithTouchID(int id, ObjectsBarItem& barItem);
    void ForceEndDrag(ObjectsBarItem& barItem);
    void ForceEndDrag(const Entry& barItem) {
        if (barItem) ForceEndDrag(*barItem);
    }
    // Lets the entry go at a world position, as a touch released there would: onto the bar (unless
    // it cannot go there) or into the world, where it takes the position its side-change gives.
    void DropEntry(const Entry& entry, const engine::Vector3& worldPosition, bool ontoBar);

    virtual void BarVisibilityChanging(bool) {}
    virtual void DragItemsChanged() {}

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // The bar's own per-frame work; subclasses that override Update call it.
    void UpdateBar();

private:
    void ReadTouches();
    void EaseStrip();
    void HideOrShowFromView();
    void FitStripToScreen();
    bool InsideVisibleStrip(engine::Vector2 screenPosition) const;
    static bool Has(const std::vector<Entry>& list, const ObjectsBarItem& barItem);

    engine::Ref<engine::GameObject> stripCanvas_;
    engine::Ref<engine::GameObject> stripBackground_;
    int fittedWidth_ = -1;
    int fittedHeight_ = -1;
};
