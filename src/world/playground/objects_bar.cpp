/*
 * Lets game objects be dragged between a scrolling strip along the bottom of the screen and the
 * world, each side seen by its own camera. Touches enter through HandleTouch, which picks an entry
 * and passes the drag to it; the entry decides between scrolling and moving, and switches sides as
 * the finger crosses the strip's edge. The bar keeps every entry in allItems and files it under
 * the on-bar or off-bar list, whose order gives the slots. Changes merely request a layout, which
 * UpdateBar carries out once per frame before easing entries towards their targets. Awake must set
 * up the strip before Start adds the initial items.
 */
#include "world/playground/objects_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/constants/global_values.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"

using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

// The smallest positive float, so the size comparison in UpdateBar reacts to practically any
// change.
constexpr float smallest = std::numeric_limits<float>::denorm_min();

float EaseFactor() {
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    return std::min(1.0f, engine::Time::deltaTime() * ObjectsBar::scrollViewInOutAnimationSpeed);
}

float SqrLength(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// A white square sprite of one unit, for the self-built strip without its art.
std::shared_ptr<engine::Sprite> PlainSprite() {
    // Built on first use and then shared; 4 pixels at 4 pixels per unit make the one unit.
    static std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = engine::Texture2D::Create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, engine::Color::white());
        texture->Apply(false);
        return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> ArtOrNull(std::string_view name) {
    // Without an asset folder there is nothing to load, and callers fall back to plain colours.
    if (AssetFolder::Path().empty()) return nullptr;
    return AssetFolder::LoadSprite(name).sprite;
}

}  // namespace

// ---- ObjectsBarScrollRect

void ObjectsBarScrollRect::IgnoreDragUntilNextBegin(int touchID) {
    // A moving item calls this on every move, so a listed finger returns early and the scroll
    // view's drag is ended once.
    if (std::find(terminatedDragTouchIDs.begin(), terminatedDragTouchIDs.end(), touchID) !=
        terminatedDragTouchIDs.end())
        return;
    terminatedDragTouchIDs.push_back(touchID);
    // The scroll view is told its drag is over through a made-up event, because the finger is
    // still down and now carries an item.
    ui::PointerEventData data;
    data.pointerId = touchID;
    data.button = ui::PointerEventData::InputButton::Left;
    ui::ScrollRect::OnEndDrag(data);
}

void ObjectsBarScrollRect::OnBeginDrag(ui::PointerEventData& data) {
    ui::ScrollRect::OnBeginDrag(data);
    // Finger ids are reused, so a fresh drag must clear the mark or that finger could not scroll
    // again.
    std::erase(terminatedDragTouchIDs, data.pointerId);
}

void ObjectsBarScrollRect::OnDrag(ui::PointerEventData& data) {
    if (std::find(terminatedDragTouchIDs.begin(), terminatedDragTouchIDs.end(), data.pointerId) !=
        terminatedDragTouchIDs.end())
        return;
    ui::ScrollRect::OnDrag(data);
}

void ObjectsBarScrollRect::OnEndDrag(ui::PointerEventData& data) {
    // The id stays listed after the finger lifts; the next begin removes it.
    ui::ScrollRect::OnEndDrag(data);
}

// ---- ObjectsBarItem

void ObjectsBarItem::ColliderSettings::SetupOnBar(bool onBar) {
    // Entries are solid on the bar; leaving it restores the trigger setting recorded by
    // RepopulateColliders.
    if (engine::Collider2D* c = collider.get()) c->setIsTrigger(onBar ? false : wasTrigger);
}

ObjectsBarItem::ObjectsBarItem(engine::GameObject& object, ObjectsBar& bar, bool ownBodyExpected)
    : objectsBar(&bar), item(&object) {
    // The parent, position and scale found here are what the item returns to when it leaves the
    // bar, so build the entry while the object still stands in the world at its normal size.
    if (engine::Transform* parent = object.transform().parent())
        originalParentObject_ = &parent->gameObject();
    naturalWorldPosition = object.transform().position();
    UpdateNaturalScaleFromCurrentScale();
    if (ownBodyExpected) {
        rb = object.GetComponent<engine::Rigidbody2D>();
        if (!rb) engine::Log::Error("The objects bar item " + object.name() + " has no 2D rigid body.");
    }
    renderer = object.GetComponent<engine::Renderer>();
    RepopulateColliders();
    if (!renderer && colliders.empty())
        engine::Log::Error("ObjectsBarItem must have a renderer or collider to determine its size!");
    MeasureStartingSize();
}

void ObjectsBarItem::MeasureStartingSize() {
    engine::GameObject* object = item.get();
    // An inactive object is not measured; the call can be repeated later, and the first successful
    // measurement stays.
    if (startingSizeMeasured || !object || !object->activeInHierarchy()) return;
    startingSize = GetCurrentSize();
    startingSizeMeasured = true;
}

engine::Transform* ObjectsBarItem::OriginalParent() const {
    engine::GameObject* parent = originalParentObject_.get();
    // Null for an object that had no parent or whose parent is gone, which puts the item at the
    // scene's root.
    return parent ? &parent->transform() : nullptr;
}

Vector3 ObjectsBarItem::GetCurrentWorldPosition() const {
    engine::GameObject* object = item.get();
    return object ? object->transform().position() : Vector3(0.0f);
}

void ObjectsBarItem::UpdateNaturalScaleFromCurrentScale() {
    if (engine::GameObject* object = item.get()) {
        // Both scales are set together, so taking over a new natural scale does not start a scale
        // animation.
        targetScale = object->transform().localScale();
        naturalLocalScale = targetScale;
    }
}

void ObjectsBarItem::RepopulateColliders() {
    colliders.clear();
    engine::GameObject* object = item.get();
    if (!object) return;
    // The trigger flag is read as it is now. On the bar SetupOnBar has already changed it, so call
    // this while the item is off the bar.
    for (engine::Collider2D* c : object->GetComponents<engine::Collider2D>())
        colliders.push_back(ColliderSettings{engine::Ref<engine::Collider2D>(c), c->isTrigger()});
}

bool ObjectsBarItem::ContinueDragWithTouchID(int id, Vector2 screenPosition) {
    // A second finger gets false and leaves the item alone, which lets the bar try its next entry.
    if (!isTrackingTouch || touchID != id) return false;
    ContinueDrag(screenPosition);
    return true;
}

bool ObjectsBarItem::EndDragWithTouchID(int id) {
    if (!isTrackingTouch || touchID != id) return false;
    EndDrag();
    return true;
}

void ObjectsBarItem::ForceEndDrag() {
    if (isTrackingTouch) EndDrag();
}

void ObjectsBarItem::JumpToWorldPosition(const Vector3& worldPos) {
    if (engine::GameObject* object = item.get()) object->transform().setPosition(worldPos);
    // Physics queries later in the same frame, such as the touch picking, must find the colliders
    // at the new place.
    engine::Physics2D::SyncTransforms();
}

void ObjectsBarItem::JumpToLocalPosition(const Vector3& localPos) {
    if (engine::GameObject* object = item.get()) object->transform().setLocalPosition(localPos);
    engine::Physics2D::SyncTransforms();
}

void ObjectsBarItem::MoveToWorldPosition(const Vector3& worldPos) {
    if (engine::Rigidbody2D* body = rb.get()) {
        // With a rigid body the move goes through physics, in x and y; the z of the given position
        // is dropped.
        body->MovePosition({worldPos.x, worldPos.y});
        return;
    }
    JumpToWorldPosition(worldPos);
}

void ObjectsBarItem::MoveToLocalPosition(const Vector3& localPos) {
    engine::GameObject* object = item.get();
    if (!object) return;
    engine::Transform* parent = object->transform().parent();
    // The body moves in world space, so the local position is converted through the parent first.
    MoveToWorldPosition(parent ? parent->TransformPoint(localPos) : localPos);
}

void ObjectsBarItem::BeginDrag(int id, Vector2 screenPosition) {
    lastScreenTouchPosition = screenPosition;
    touchDownScreenPosition = screenPosition;
    dragOffset = Vector3(0.0f);
    if (engine::Camera* camera = objectsBar ? objectsBar->CameraForItem(*this) : nullptr) {
        const Vector3 onScreen = camera->WorldToScreenPoint(GetCurrentWorldPosition());
        // The distance in pixels from the item to the finger, so the item does not jump under the
        // finger. A finger at (210,105) on an item at (200,100) gives (10,5); moving the finger to
        // (250,130) then puts the item at (240,125).
        dragOffset = {screenPosition.x - onScreen.x, screenPosition.y - onScreen.y, 0.0f};
    }
    touchID = id;
    // A world item follows the finger at once. A bar item waits, since the same touch may turn out
    // to be a scroll, and ContinueDrag decides which.
    BeginMovingWithTouch(!isInBar);
    checkMovementThresholds = isInBar;
    isTrackingTouch = true;
    UpdateItemPositioningInfo();
}

void ObjectsBarItem::ContinueDrag(Vector2 screenPosition) {
    lastScreenTouchPosition = screenPosition;
    ObjectsBarScrollRect* scroll = objectsBar ? objectsBar->scrollRect.get() : nullptr;
    if (checkMovementThresholds && objectsBar) {
        // Tested before the sideways limit, so a slanted pull that passes both limits in one move
        // takes the item out rather than scrolling. The limits are fractions of the slot size and
        // so scale with the screen.
        if (std::abs(screenPosition.y - touchDownScreenPosition.y) >
            vertMovementThreshold * objectsBar->OnBarItemHeight()) {
            if (scroll) scroll->IgnoreDragUntilNextBegin(touchID);
            isMovingWithTouch = true;
            checkMovementThresholds = false;
        } else if (!isMovingWithTouch && std::abs(screenPosition.x - touchDownScreenPosition.x) >
                                             horzMovementThreshold * objectsBar->OnBarItemWidth()) {
            checkMovementThresholds = false;
            // A sideways move belongs to the scroll view. The bar ends this item's drag and takes
            // it off the dragging list, so nothing more may be done with the drag here.
            objectsBar->EndDragWithTouchID(touchID, *this);
            return;
        }
    }
    if (isMovingWithTouch) {
        // Repeated on each move because an item from the world has not passed the threshold branch
        // above.
        if (scroll) scroll->IgnoreDragUntilNextBegin(touchID);
        if (engine::Camera* camera = objectsBar ? objectsBar->CameraForItem(*this) : nullptr) {
            const Vector3 world = camera->ScreenToWorldPoint(
                {screenPosition.x - dragOffset.x, screenPosition.y - dragOffset.y, 0.0f});
            // Dragging happens in the plane: the item keeps its own depth.
            MoveToWorldPosition({world.x, world.y, GetCurrentWorldPosition().z});
        }
    }
    UpdateItemPositioningInfo();
}

void ObjectsBarItem::UpdateItemPositioningInfo() {
    if (!objectsBar) return;
    // The finger decides the side, not the item's centre, so an item held by its edge switches
    // when the finger crosses.
    const bool onBar = objectsBar->ScreenPointOnBar(lastScreenTouchPosition);
    if (!cannotPlaceOnBar) {
        if (onBar != isInBar) {
            MovePositionOnBar(onBar);
            objectsBar->RequestLayout(false);
        }
        // Run on each move, so the other entries make room while the item is carried along; it
        // does nothing for an item off the bar.
        objectsBar->UpdateBarIndexFromPosition(*this);
        return;
    }
    if (onBar) {
        objectsBar->ShowCannotPlaceOnBar(true, *this);
        // An entry that is not allowed on the bar but sits there is put back into the world as
        // soon as it is touched.
        if (isInBar) {
            MovePositionOnBar(false);
            objectsBar->RequestLayout(false);
        }
    } else {
        objectsBar->ShowCannotPlaceOnBar(false, *this);
    }
}

void ObjectsBarItem::EndDrag() {
    if (objectsBar) objectsBar->ShowCannotPlaceOnBar(false, *this);
    BeginMovingWithTouch(false);
    checkMovementThresholds = false;
    isTrackingTouch = false;
    // The layout gives the released item its slot, and UpdateAnimations eases it there now that it
    // no longer tracks a touch. The dragging list is left to the bar's own methods.
    if (objectsBar) objectsBar->RequestLayout(false);
}

// Call this just when the side changes, since the scale ratio is applied on each call. The bar's
// lists and isInBar change first because the target scale computed below depends on them.
void ObjectsBarItem::MovePositionOnBar(bool onBar) {
    engine::GameObject* object = item.get();
    if (!objectsBar || !object) return;
    objectsBar->UpdateIsOnBar(*this, onBar);
    isInBar = onBar;
    engine::Camera* source = objectsBar->GetCameraForBar(!onBar);
    engine::Camera* destination = objectsBar->GetCameraForBar(onBar);
    // Keeps the size on screen unchanged across the switch, as an orthographic camera shows twice
    // its orthographicSize in height. Going from a world camera of size 10 to a bar camera of size
    // 540 multiplies the scale by 54.
    if (source && destination && source->orthographicSize > 0.0f)
        object->transform().setLocalScale(object->transform().localScale() *
                                          (destination->orthographicSize / source->orthographicSize));
    // Worked out before the new parent is set, while the item still stands where the old side's
    // camera sees it.
    const Vector3 position = GetTransitionToBarPosition(onBar);
    object->transform().SetParent(onBar ? objectsBar->ParentForOnBarItem() : OriginalParent(), true);
    JumpToWorldPosition(position);
    // Not immediate, so the item starts at its old size on screen and eases to the slot's size or
    // back to its natural one.
    CalculateTargetScale(false);
    objectsBar->StartAnimatingItems();
    for (ColliderSettings& c : colliders) c.SetupOnBar(onBar);
}

Vector3 ObjectsBarItem::GetTransitionToBarPosition(bool onBar) {
    Vector3 position = GetCurrentWorldPosition();
    engine::Camera* source = objectsBar ? objectsBar->GetCameraForBar(!onBar) : nullptr;
    engine::Camera* destination = objectsBar ? objectsBar->GetCameraForBar(onBar) : nullptr;
    if (source && destination) {
        // Through the screen and back: the point where the old camera shows the item becomes a
        // world point of the new camera. If either camera is missing, x and y stay as they are.
        const Vector3 onScreen = source->WorldToScreenPoint(position);
        const Vector3 world = destination->ScreenToWorldPoint({onScreen.x, onScreen.y, 0.0f});
        position = {world.x, world.y, position.z};
    }
    // Off the bar the item returns to the depth it had when the entry was built.
    position.z = onBar ? objectsBar->WorldZForOnBarItem() : naturalWorldPosition.z;
    return position;
}

// Gives the size of a box centred on the object's position that holds all its colliders, or its
// renderer when it has no colliders. Slots place items by that position, so an off-centre shape
// needs the larger box to fit.
Vector3 ObjectsBarItem::GetCurrentSize() {
    engine::GameObject* object = item.get();
    if (!object) return {1.0f, 1.0f, 0.0f};
    Vector2 lo{0.0f}, hi{0.0f};
    if (!colliders.empty()) {
        bool first = true;
        for (const ColliderSettings& c : colliders) {
            engine::Collider2D* collider = c.collider.get();
            if (!collider) continue;
            const engine::Bounds2D b = collider->bounds();
            // The first box replaces the zero start values; otherwise the world's origin would be
            // counted into the bounds.
            lo = first ? b.min : glm::min(lo, b.min);
            hi = first ? b.max : glm::max(hi, b.max);
            first = false;
        }
    } else if (engine::Renderer* r = renderer.get()) {
        const engine::Bounds b = r->bounds();
        lo = {b.min().x, b.min().y};
        hi = {b.max().x, b.max().y};
    } else {
        engine::Log::Error("Could not calcalate size");
        return {1.0f, 1.0f, 0.0f};
    }
    const Vector3 origin = object->transform().position();
    const Vector2 c = (lo + hi) * 0.5f - Vector2(origin.x, origin.y);
    const Vector2 e = (hi - lo) * 0.5f;
    // Twice the distance to the farther edge. For an object at x 0 whose box runs from -1 to 3,
    // the centre is 1 and the half width 2, which gives 6 instead of the plain width 4.
    return {2.0f * std::max(std::abs(c.x - e.x), std::abs(c.x + e.x)),
            2.0f * std::max(std::abs(c.y - e.y), std::abs(c.y + e.y)), 0.0f};
}

Vector3 ObjectsBarItem::CalculateTargetScale(bool immediateScale) {
    engine::GameObject* object = item.get();
    // An inactive object keeps its previous target.
    if (!object || !object->activeInHierarchy()) return targetScale;
    Vector3 target = naturalLocalScale;
    if (isInBar && objectsBar) {
        // The collider bounds must reflect the scale and parent that were just changed, or the
        // factor below would be wrong.
        engine::Physics2D::SyncTransforms();
        const Vector3 size = GetCurrentSize();
        engine::Camera* camera = objectsBar->GetCameraForBar(true);
        // The size was measured at the current scale, so the factor applies to that scale and not
        // to the natural one. A layout in the middle of a scale animation therefore arrives at the
        // same target.
        target = object->transform().localScale();
        if (camera) {
            const Vector3 a = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
            const Vector3 b = camera->ScreenToWorldPoint(
                {0.9f * objectsBar->OnBarItemWidth(), 0.8f * objectsBar->OnBarItemHeight(), 0.0f});
            float factor = std::numeric_limits<float>::infinity();
            // The smaller factor wins, so the item fits both ways and keeps its proportions. For a
            // slot of 100 by 100 and one unit per pixel, the room is 90 by 80; an item of 45 by 20
            // gives 2 and 4, and is doubled.
            if (size.x > 0.0f) factor = std::min(factor, std::abs(a.x - b.x) / size.x);
            if (size.y > 0.0f) factor = std::min(factor, std::abs(a.y - b.y) / size.y);
            // An item without any extent leaves the factor infinite and keeps its scale.
            if (std::isfinite(factor)) target = target * factor;
        }
    }
    targetScale = target;
    if (immediateScale) object->transform().setLocalScale(target);
    return target;
}

bool ObjectsBarItem::IsScalingAnimation() const {
    engine::GameObject* object = item.get();
    // The length is squared, so the scale counts as settled within a distance of 0.1.
    return object && SqrLength(object->transform().localScale() - targetScale) > 0.01f;
}

bool ObjectsBarItem::UpdateAnimations() {
    engine::GameObject* object = item.get();
    // A destroyed object counts as at rest, so it cannot keep the bar animating.
    if (!object) return true;
    bool atRest = true;
    const float f = std::min(1.0f, engine::Time::deltaTime() * animateToPositionSpeed);
    // A tracked item belongs to the finger and an item in the world has no slot, so neither is
    // pulled to targetPosition.
    if (!isTrackingTouch && isInBar) {
        const Vector3 now = object->transform().localPosition();
        Vector3 next = now + (targetPosition - now) * f;
        // Easing covers a fraction of the remaining way each frame and would not arrive by itself,
        // so the last bit is snapped.
        if (SqrLength(targetPosition - next) < snapAnimateSqrDistance)
            next = targetPosition;
        else
            atRest = false;
        if (next != now) JumpToLocalPosition(next);
    }
    if (IsScalingAnimation()) {
        if (noScaleAnimations) {
            object->transform().setLocalScale(targetScale);
            dragOffset = Vector3(0.0f);
        } else {
            const Vector3 scale = object->transform().localScale();
            object->transform().setLocalScale(scale + (targetScale - scale) * f);
            // The grip fades along with the change of size, because an offset in pixels taken at
            // the old size could leave the finger outside a shrunken item.
            dragOffset = dragOffset + (Vector3(0.0f) - dragOffset) * f;
        }
        atRest = false;
    }
    return atRest;
}

// ---- ObjectsBar

ObjectsBar::ObjectsBar(const ObjectsBar& other)
    : AmoebaObject(other),
      itemTouchLayerMask(other.itemTouchLayerMask),
      buildStripWhenMissing(other.buildStripWhenMissing),
      stripHeightFrac(other.stripHeightFrac),
      viewportHeightFrac(other.viewportHeightFrac),
      readMouse(other.readMouse) {}

engine::Transform* ObjectsBar::ParentForOnBarItem() const {
    ui::RectTransform* content = scrollContentView.get();
    return content ? &content->transform() : nullptr;
}

float ObjectsBar::WorldZForOnBarItem() const {
    ui::RectTransform* content = scrollContentView.get();
    return (content ? content->transform().position().z : 0.0f) + localZForOnBarItem;
}

bool ObjectsBar::BarInteractable() const {
    ui::RectTransform* strip = scrollView.get();
    // Looks at where the strip is heading, not where it is: a bar starting to hide stops taking
    // items at once, and one sliding in takes them before it arrives. The exact comparison works
    // because showing assigns a literal zero.
    return strip && strip->gameObject().activeInHierarchy() && scrollViewTargetYOffset == 0.0f;
}

float ObjectsBar::BarOffscreenYOffset() const {
    ui::RectTransform* strip = scrollView.get();
    // Down by the strip's own height and 5 more, so a strip 160 high is moved to -165.
    return -(strip ? strip->rect().height : 0.0f) - 5.0f;
}

bool ObjectsBar::Has(const std::vector<Entry>& list, const ObjectsBarItem& barItem) {
    // Entries are compared by address: two entries for the same game object count as different.
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.get() == &barItem; });
}

ObjectsBar::Entry ObjectsBar::EntryFor(const ObjectsBarItem& barItem) const {
    // Callers inside an item have just a reference to it, while the lists need the shared owner.
    for (const Entry& entry : allItems)
        if (entry.get() == &barItem) return entry;
    return nullptr;
}

ObjectsBar::Entry ObjectsBar::FindEntry(const engine::GameObject& object) const {
    // No null check is needed, since AddItem refuses null entries.
    for (const Entry& entry : allItems)
        if (entry->IsItem(object)) return entry;
    return nullptr;
}

void ObjectsBar::AddItem(const Entry& barItem, bool onBar) {
    if (!barItem) return;
    if (Has(allItems, *barItem))
        engine::Log::Error("Attempted to add object bar item that already exists in allItems!");
    else
        allItems.push_back(barItem);
    if (onBar)
        barItem->MovePositionOnBar(true);
    else if (!Has(notOnBarItems, *barItem))
        notOnBarItems.push_back(barItem);
}

void ObjectsBar::UpdateIsOnBar(ObjectsBarItem& barItem, bool onBar) {
    Entry entry = EntryFor(barItem);
    if (!entry) return;
    auto same = [&](const Entry& e) { return e.get() == &barItem; };
    if (onBar) {
        // Taken from one list before joining the other, so an entry is not on both sides. A
        // newcomer goes to the end of the strip until its position gives it an index.
        std::erase_if(notOnBarItems, same);
        if (!Has(onBarItems, barItem)) onBarItems.push_back(entry);
    } else {
        std::erase_if(onBarItems, same);
        if (!Has(notOnBarItems, barItem)) notOnBarItems.push_back(entry);
    }
}

void ObjectsBar::RemoveItemFromArrays(const ObjectsBarItem& barItem) {
    auto same = [&](const Entry& e) { return e.get() == &barItem; };
    // This list holds plain pointers, so the item must leave it before its entry can be destroyed.
    std::erase(showCannotPlaceOnBarItems, &barItem);
    // The entry may be the last owner of itself: keep it alive until the lists are done.
    const Entry keep = EntryFor(barItem);
    std::erase_if(allItems, same);
    std::erase_if(onBarItems, same);
    std::erase_if(notOnBarItems, same);
    std::erase_if(draggingItems, same);
    DragItemsChanged();
}

void ObjectsBar::ClearAllItems() {
    allItems.clear();
    onBarItems.clear();
    notOnBarItems.clear();
    draggingItems.clear();
    showCannotPlaceOnBarItems.clear();
    DragItemsChanged();
}

// ---- Layout

void ObjectsBar::RequestLayout(bool immediatePlacement) {
    // A pending immediate layout is not weakened by a later animated request, while an animated
    // one can still become immediate.
    if (requestLayoutItems == RequestLayoutStyle::ImmediatePlacement) return;
    requestLayoutItems =
        immediatePlacement ? RequestLayoutStyle::ImmediatePlacement : RequestLayoutStyle::AnimatedPlacement;
}

void ObjectsBar::CalcItemWidthAndHeight() {
    engine::Camera* camera = objectsBarCamera.get();
    ui::RectTransform* strip = scrollView.get();
    if (!camera || !strip) {
        // Without a camera or strip the slots have no size, which BarIndexFromWorldPos answers
        // with index 0.
        onBarItemWidth = onBarItemHeight = 0.0f;
        return;
    }
    // The anchors are used instead of the strip's actual position, so the slot size stays the same
    // while the strip slides in or out.
    const float y0 = camera->ViewportToScreenPoint({0.0f, strip->anchorMin().y, 0.0f}).y;
    const float y1 = camera->ViewportToScreenPoint({0.0f, strip->anchorMax().y, 0.0f}).y;
    float f = 1.0f;
    if (ui::RectTransform* port = scrollViewPort.get()) f = port->anchorMax().y - port->anchorMin().y;
    // Slots are square. On a screen 1000 pixels high, a strip over 0.16 of it with a viewport of
    // 0.8 gives 128 at an aspect ratio of 1.
    onBarItemWidth = onBarItemHeight = (y1 - y0) * f * itemAspectRatio;
}

void ObjectsBar::LayoutItems(bool immediatePlacement) {
    const float w = onBarItemWidth, h = onBarItemHeight;
    // Measured from the content's top left corner, hence the negative y. With slots 100 wide and a
    // padding of 0.1, the centres lie at x 60, 160 and 260, and the content is 320 wide.
    Vector3 centre{(barLeftAndRightPadding + 0.5f) * w, -0.5f * h, localZForOnBarItem};
    for (const Entry& entry : onBarItems) {
        // An item held by a finger is not moved, but it still gets its target, so its slot stays
        // free for it.
        if (immediatePlacement && !entry->isMovingWithTouch) entry->JumpToLocalPosition(centre);
        entry->targetPosition = centre;
        centre.x += w;
    }
    if (ui::RectTransform* content = scrollContentView.get())
        content->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal,
                                           float(onBarItems.size()) * w + 2.0f * barLeftAndRightPadding * w);
    for (const Entry& entry : onBarItems) entry->CalculateTargetScale(immediatePlacement);
    // Items in the world are included, so they ease back to their natural scale.
    for (const Entry& entry : notOnBarItems) entry->CalculateTargetScale(immediatePlacement);
    if (!immediatePlacement) animatingItems = true;
}

void ObjectsBar::UpdateAnimations() {
    if (!animatingItems) return;
    bool allAtRest = true;
    // Works on a copy, so the loop stays valid and the entries stay alive if a step changes the
    // list.
    const std::vector<Entry> snapshot = allItems;
    for (const Entry& entry : snapshot)
        if (!entry->UpdateAnimations()) allAtRest = false;
    if (allAtRest) animatingItems = false;
}

int ObjectsBar::BarIndexFromWorldPos(const Vector3& worldPos) const {
    engine::Camera* camera = objectsBarCamera.get();
    if (!camera || onBarItemWidth <= 0.0f) return 0;
    float x = camera->WorldToScreenPoint(worldPos).x;
    // The content's left offset carries the scroll position. With slots 100 wide, padding 0.1 and
    // the content scrolled to -50, an item at x 300 gives 300 + 50 - 10 = 340, which is index 3.
    if (ui::RectTransform* content = scrollContentView.get()) x -= content->offsetMin().x;
    x -= barLeftAndRightPadding * onBarItemWidth;
    const int index = int(std::floor(x / onBarItemWidth));
    // Positions beyond either end go to the first slot or behind the last one.
    return std::clamp(index, 0, int(onBarItems.size()));
}

void ObjectsBar::UpdateBarIndexFromPosition(ObjectsBarItem& barItem) {
    if (!barItem.isInBar) return;
    Entry entry = EntryFor(barItem);
    if (!entry) return;
    int index = BarIndexFromWorldPos(barItem.GetCurrentWorldPosition());
    std::erase_if(onBarItems, [&](const Entry& e) { return e.get() == &barItem; });
    // The list is one shorter now: of three items, one dragged past the end gets index 3 but must
    // be inserted at 2.
    index = std::min(index, int(onBarItems.size()));
    onBarItems.insert(onBarItems.begin() + index, entry);
    RequestLayout(false);
}

// ---- The strip

void ObjectsBar::ShowBarWithAnimation(bool show) {
    // Sets the goal alone; EaseStrip moves the strip in the following frames.
    scrollViewTargetYOffset = show ? 0.0f : BarOffscreenYOffset();
    BarVisibilityChanging(show);
}

void ObjectsBar::ShowBarWithoutAnimation(bool show) {
    // The strip is made active for hiding too; it is the offset that takes it off the screen.
    if (ui::RectTransform* strip = scrollView.get()) strip->gameObject().SetActive(true);
    scrollViewTargetYOffset = show ? 0.0f : BarOffscreenYOffset();
    SetBarYOffset(scrollViewTargetYOffset);
    BarVisibilityChanging(show);
}

void ObjectsBar::SetBarYOffset(float yOffset) {
    for (ui::RectTransform* rect : {scrollView.get(), cannotPlaceOnBarObject.get()}) {
        if (!rect) continue;
        // Equal offsets at both edges shift the rectangle without resizing it, and the indicator
        // stays aligned with the strip.
        rect->setOffsetMin({0.0f, yOffset});
        rect->setOffsetMax({0.0f, yOffset});
    }
}

void ObjectsBar::ShowCannotPlaceOnBar(bool show, ObjectsBarItem& barItem) {
    const bool listed = std::find(showCannotPlaceOnBarItems.begin(), showCannotPlaceOnBarItems.end(),
                                  &barItem) != showCannotPlaceOnBarItems.end();
    if (show && !listed) showCannotPlaceOnBarItems.push_back(&barItem);
    if (!show) std::erase(showCannotPlaceOnBarItems, &barItem);
    if (ui::RectTransform* indicator = cannotPlaceOnBarObject.get())
        indicator->gameObject().SetActive(!showCannotPlaceOnBarItems.empty());
}

engine::Camera* ObjectsBar::GetCameraForBar(bool bar) const {
    if (bar) return objectsBarCamera.get();
    // Callers must accept null from here: the bar can exist without any camera for the world.
    if (engine::Camera* main = CameraManager::main()) return main;
    // Without a camera manager the engine's main camera, unless that is the bar's own.
    engine::Camera* main = engine::Camera::main();
    return main == objectsBarCamera.get() ? nullptr : main;
}

bool ObjectsBar::ScreenPointOnBar(Vector2 screenPosition) const {
    if (!BarInteractable()) return false;
    engine::Camera* camera = objectsBarCamera.get();
    ui::RectTransform* strip = scrollView.get();
    if (!camera || !strip) return false;
    // Everything from the strip's top edge down counts, whatever the x, so an item can be dropped
    // at the very bottom of the screen.
    return screenPosition.y <= camera->ViewportToScreenPoint({0.0f, strip->anchorMax().y, 0.0f}).y;
}

bool ObjectsBar::InsideVisibleStrip(Vector2 screenPosition) const {
    ui::RectTransform* strip = scrollView.get();
    // Unlike ScreenPointOnBar, this uses the strip's present rectangle, including its slide
    // offset.
    return strip && ui::RectTransformUtility::RectangleContainsScreenPoint(*strip, screenPosition);
}

void ObjectsBar::BuildStrip() {
    // The canvas stands under the camera's object, so switching the bar camera's object off (play
    // mode) takes the whole strip away, its touch catcher included.
    auto& cameraObject = engine::GameObject::Create("ObjectsBarCamera", &transform());
    auto& canvasObject = engine::GameObject::Create("ObjectsBarCanvas", &cameraObject.transform());
    stripCanvas_ = &canvasObject;
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Clearing just the depth keeps the picture of the world, and the higher camera depth draws
    // the bar on top of it.
    camera.clearFlags = engine::CameraClearFlags::Depth;
    camera.depth = 10.0f;
    camera.nearClipPlane = 1.0f;
    // From its place at z -200 the camera sees z from -199 to 200, which must hold the entries and
    // the strip's picture.
    camera.farClipPlane = 400.0f;
    objectsBarCamera = &camera;

    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.setRenderMode(ui::RenderMode::WorldSpace);
    canvas.worldCamera = &camera;
    canvas.setSortingOrder(50);
    ui::RectTransform& canvasRect = ui::RectTransform::Of(canvasObject);
    canvasRect.setPivot({0.5f, 0.5f});

    auto& stripObject = engine::GameObject::Create("ObjectsBarStrip", &canvasObject.transform());
    ui::RectTransform& strip = ui::RectTransform::Of(stripObject);
    // Stretches over the full width and a fraction of the height, so the strip follows the canvas
    // when that is resized.
    strip.setAnchors({0.0f, 0.0f}, {1.0f, stripHeightFrac});
    strip.setPivot({0.5f, 0.5f});
    strip.setOffsetMin({0.0f, 0.0f});
    strip.setOffsetMax({0.0f, 0.0f});
    scrollView = &strip;
    // The strip's picture is a scene sprite drawn by the bar camera behind the entries (the
    // canvas's own graphics draw after every camera and would cover them).
    auto& background = engine::GameObject::Create("ObjectsBarStripPicture", &stripObject.transform());
    auto& picture = background.AddComponent<engine::SpriteRenderer>();
    if (auto art = ArtOrNull(StripSprite)) {
        picture.sprite = art;
    } else {
        picture.sprite = PlainSprite();
        picture.color = engine::Color(0.20f, 0.12f, 0.32f, 0.85f);
    }
    stripBackground_ = &background;

    auto& portObject = engine::GameObject::Create("ObjectsBarViewport", &stripObject.transform());
    ui::RectTransform& port = ui::RectTransform::Of(portObject);
    // The rest is split evenly: a viewport of 0.8 leaves 0.1 of the strip free above and below.
    const float margin = (1.0f - viewportHeightFrac) * 0.5f;
    port.setAnchors({0.0f, margin}, {1.0f, 1.0f - margin});
    port.setOffsetMin({0.0f, 0.0f});
    port.setOffsetMax({0.0f, 0.0f});
    // An invisible target, so the event system hands the strip's drags to the scroll view.
    auto& catcher = portObject.AddComponent<ui::Image>();
    catcher.setColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    scrollViewPort = &port;

    auto& contentObject = engine::GameObject::Create("ObjectsBarContent", &portObject.transform());
    ui::RectTransform& content = ui::RectTransform::Of(contentObject);
    // Tied to the viewport's left edge at full height, while LayoutItems sets the width. The top
    // left pivot is the origin that the slot positions count from.
    content.setAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content.setPivot({0.0f, 1.0f});
    content.setOffsetMin({0.0f, 0.0f});
    content.setOffsetMax({0.0f, 0.0f});
    scrollContentView = &content;

    auto& scroll = stripObject.AddComponent<ObjectsBarScrollRect>();
    scroll.content = &content;
    scroll.viewport = &port;
    scroll.horizontal = true;
    // Scrolling is sideways only, which leaves the vertical pull free for taking an item out.
    scroll.vertical = false;
    scrollRect = &scroll;

    auto& indicatorObject = engine::GameObject::Create("CannotPlaceOnBar", &canvasObject.transform());
    ui::RectTransform& indicator = ui::RectTransform::Of(indicatorObject);
    indicator.setAnchors({0.0f, 0.0f}, {1.0f, stripHeightFrac});
    indicator.setOffsetMin({0.0f, 0.0f});
    indicator.setOffsetMax({0.0f, 0.0f});
    auto& mark = indicatorObject.AddComponent<ui::Image>();
    if (auto art = ArtOrNull(CannotPlaceSprite)) {
        mark.sprite = art;
        mark.preserveAspect = true;
    } else {
        mark.setColor(engine::Color(0.85f, 0.15f, 0.15f, 0.45f));
    }
    // The mark covers the strip and must let pointer events through to the scroll view.
    mark.raycastTarget = false;
    cannotPlaceOnBarObject = &indicator;
    // Comes last because it reads the members set above. A fit made earlier would store the screen
    // size and then be skipped, leaving the background without its size.
    FitStripToScreen();
}

void ObjectsBar::FitStripToScreen() {
    engine::GameObject* canvasObject = stripCanvas_.get();
    engine::Camera* camera = objectsBarCamera.get();
    if (!canvasObject || !camera) return;
    // At least one pixel, so that a window without area does not give the camera a zero size.
    const int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
    if (w == fittedWidth_ && h == fittedHeight_) return;
    fittedWidth_ = w;
    fittedHeight_ = h;
    // One canvas unit per screen pixel: the canvas covers what the bar camera sees.
    camera->transform().setPosition({stripWorldX, stripWorldY, -200.0f});
    canvasObject->transform().setPosition({stripWorldX, stripWorldY, 0.0f});
    ui::RectTransform::Of(*canvasObject).setSizeDelta({float(w), float(h)});
    // The size is half the visible height: 1080 pixels give 540, and thus one unit per pixel.
    camera->orthographicSize = float(h) * 0.5f;
    if (engine::GameObject* background = stripBackground_.get())
        if (ui::RectTransform* strip = scrollView.get()) {
            // Read after the canvas got its new size, since the strip's rectangle follows from it.
            const engine::Rect r = strip->rect();
            background->transform().setLocalPosition({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 10.0f});
            // The picture's own size in units: one for the plain square, pixels over pixels per
            // unit for the art.
            engine::Vector2 own{1.0f, 1.0f};
            if (auto* picture = background->GetComponent<engine::SpriteRenderer>();
                picture && picture->sprite) {
                const engine::Rect tex = picture->sprite->rect();
                const float ppu = picture->sprite->pixelsPerUnit();
                if (ppu > 0.0f && tex.width > 0.0f && tex.height > 0.0f)
                    own = {tex.width / ppu, tex.height / ppu};
            }
            // A strip 1920 wide with art of 512 pixels at 100 per unit, 5.12 units, gets an x
            // scale of 375.
            background->transform().setLocalScale({r.width / own.x, r.height / own.y, 1.0f});
        }
}

// ---- Touches

void ObjectsBar::HandleTouch(engine::TouchPhase phase, int id, Vector2 screenPosition) {
    // An ended or moved touch is offered to the dragged entries until one accepts it, and a new
    // touch looks for an item to pick up. The lists are copied first because the calls change
    // them.
    switch (phase) {
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: {
            const std::vector<Entry> snapshot = draggingItems;
            for (const Entry& entry : snapshot)
                if (EndDragWithTouchID(id, *entry)) break;
            // Lifting a finger while the bar is hidden arms its return, and the next drag that
            // moves an item brings it back, so there is somewhere to drop it.
            if (!BarInteractable()) showBarOnNextMove = true;
            return;
        }
        case engine::TouchPhase::Moved: {
            const std::vector<Entry> snapshot = draggingItems;
            bool accepted = false;
            for (const Entry& entry : snapshot)
                if (ContinueDragWithTouchID(id, *entry, screenPosition)) {
                    accepted = true;
                    break;
                }
            if (accepted && showBarOnNextMove) {
                scrollViewTargetYOffset = 0.0f;
                BarVisibilityChanging(true);
                showBarOnNextMove = false;
            }
            return;
        }
        case engine::TouchPhase::Began:
            break;
        default:
            return;
    }
    auto firstTaker = [](const std::vector<Entry>& list, engine::Collider2D* hit) -> Entry {
        if (!hit) return nullptr;
        for (const Entry& entry : list)
            if (entry->IsItem(hit->gameObject())) return entry;
        return nullptr;
    };
    // Items may have moved since the last physics step, and picking must hit them where they are
    // now.
    engine::Physics2D::SyncTransforms();
    // Bar items come first, as the strip is drawn over the world.
    if (!onBarItems.empty())
        if (engine::Camera* camera = objectsBarCamera.get()) {
            const Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
            const std::vector<Entry> snapshot = onBarItems;
            if (Entry taker = firstTaker(
                    snapshot, engine::Physics2D::OverlapPoint({world.x, world.y}, itemTouchLayerMask))) {
                BeginDragWithTouchID(id, *taker, screenPosition);
                return;
            }
        }
    if (notOnBarItems.empty()) return;
    // A touch on the strip between its items must not pick up a world item hidden behind it. When
    // the bar is hidden or leaving, the touch goes through.
    if (BarInteractable() && InsideVisibleStrip(screenPosition)) return;
    engine::Camera* camera = GetCameraForBar(false);
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    const std::vector<Entry> snapshot = notOnBarItems;
    if (Entry taker =
            firstTaker(snapshot, engine::Physics2D::OverlapPoint({world.x, world.y}, itemTouchLayerMask)))
        BeginDragWithTouchID(id, *taker, screenPosition);
}

void ObjectsBar::BeginDragWithTouchID(int id, ObjectsBarItem& barItem, Vector2 screenPosition) {
    if (Has(draggingItems, barItem)) {
        engine::Log::Error("Already dragging item");
    } else if (Entry entry = EntryFor(barItem)) {
        draggingItems.push_back(entry);
        DragItemsChanged();
    }
    // The finger is taken from the view's camera, or the view would pan while the item is dragged.
    if (TouchCamera* view = touchCamera()) view->StealTouchID(id);
    barItem.BeginDrag(id, screenPosition);
}

bool ObjectsBar::ContinueDragWithTouchID(int id, ObjectsBarItem& barItem, Vector2 screenPosition) {
    if (!Has(draggingItems, barItem)) {
        // The entry has to be listed before it may move, otherwise the end of the drag would find
        // nothing to remove.
        engine::Log::Error("Item in ContinueDrag has not been added with BeginDrag.");
        return false;
    }
    return barItem.ContinueDragWithTouchID(id, screenPosition);
}

bool ObjectsBar::EndDragWithTouchID(int id, ObjectsBarItem& barItem) {
    // Another finger's end is refused quietly, so HandleTouch can go on to the next entry.
    if (!barItem.isTrackingTouch || barItem.touchID != id) return false;
    // Also reached from the item's own ContinueDrag when the touch turns into a scroll, so the
    // check for the list comes after the item has stopped.
    barItem.EndDrag();
    if (!Has(draggingItems, barItem))
        engine::Log::Error("Item in EndDrag has not been added with BeginDrag.");
    std::erase_if(draggingItems, [&](const Entry& e) { return e.get() == &barItem; });
    DragItemsChanged();
    return true;
}

void ObjectsBar::ForceEndDrag(ObjectsBarItem& barItem) {
    // Ends the drag whichever finger holds the item.
    barItem.ForceEndDrag();
    if (!Has(draggingItems, barItem))
        engine::Log::Error("Item in EndDrag has not been added with BeginDrag.");
    std::erase_if(draggingItems, [&](const Entry& e) { return e.get() == &barItem; });
    DragItemsChanged();
}

void ObjectsBar::DropEntry(const Entry& entry, const Vector3& worldPosition, bool ontoBar) {
    if (!entry) return;
    // The item's own ban outranks the caller's wish.
    if (ontoBar && entry->cannotPlaceOnBar) ontoBar = false;
    // The position belongs to the side the item is on before the drop: MovePositionOnBar then
    // carries that spot over the screen to the other side.
    entry->JumpToWorldPosition(worldPosition);
    if (entry->isInBar != ontoBar) entry->MovePositionOnBar(ontoBar);
    if (entry->isTrackingTouch) entry->EndDrag();
    std::erase(draggingItems, entry);
    RequestLayout(false);
    DragItemsChanged();
}

// ---- Frame

void ObjectsBar::Awake() {
    if (ui::RectTransform* strip = scrollView.get(); strip && !scrollRect)
        scrollRect = strip->gameObject().GetComponentInChildren<ObjectsBarScrollRect>(true);
    // A strip or camera that was already assigned is kept, and building happens just when both are
    // missing.
    if (buildStripWhenMissing && !objectsBarCamera && !scrollView) BuildStrip();
    // Needs the camera and strip from the step above; without a size the first layout would pile
    // the items up.
    CalcItemWidthAndHeight();
}

void ObjectsBar::Start() {
    if (ui::RectTransform* indicator = cannotPlaceOnBarObject.get()) indicator->gameObject().SetActive(false);
    // References that have gone empty are skipped. The items end up in the strip in the order of
    // this list.
    for (const auto& object : initialOnBarItems)
        if (engine::GameObject* o = object.get()) AddItem(std::make_shared<ObjectsBarItem>(*o, *this), true);
    for (const auto& object : initialNotOnBarItems)
        if (engine::GameObject* o = object.get()) AddItem(std::make_shared<ObjectsBarItem>(*o, *this), false);
    // The first layout is immediate, so the items do not fly into place when the scene opens.
    LayoutItems(true);
}

void ObjectsBar::EaseStrip() {
    ui::RectTransform* strip = scrollView.get();
    if (!strip) return;
    const float now = strip->offsetMin().y;
    if (now == scrollViewTargetYOffset) return;
    float next = now + (scrollViewTargetYOffset - now) * EaseFactor();
    // Snapping makes the equality test above succeed from the next frame on. From -165 towards 0
    // with a factor of 0.25, the first step goes to -123.75.
    if (std::abs(next - scrollViewTargetYOffset) < 0.01f) next = scrollViewTargetYOffset;
    SetBarYOffset(next);
}

void ObjectsBar::HideOrShowFromView() {
    TouchCamera* view = touchCamera();
    if (!view) return;
    if (view->IsAtBottomLimit(-1.0f)) {
        // The view is at its lower limit and was held back there, so the player keeps pushing
        // downwards. The bar hides once that has lasted longer than scrollToHideDuration; a frame
        // without it restarts the count.
        if (view->GetLastCumulativeClamp().y > 0.0f) {
            scrollToHideElapsed += engine::Time::deltaTime();
            if (scrollToHideElapsed > scrollToHideDuration) {
                scrollViewTargetYOffset = BarOffscreenYOffset();
                BarVisibilityChanging(false);
                showBarOnNextMove = false;
            }
        } else {
            scrollToHideElapsed = 0.0f;
        }
    }
    // Runs on each frame in which the view is away from the bottom, so BarVisibilityChanging must
    // cope with repeated calls, and a hide requested elsewhere is overruled here as long as a
    // touch camera exists.
    if (!view->IsAtBottomLimit(reshowBarBottomPadding)) {
        scrollViewTargetYOffset = 0.0f;
        BarVisibilityChanging(true);
        showBarOnNextMove = false;
        scrollToHideElapsed = 0.0f;
    }
}

void ObjectsBar::ReadTouches() {
    // The finger that drives the mouse is read once, as the mouse.
    int mouseFinger = -1;
    // On mobile platforms the touches below are enough, and the mouse is left out.
    if (readMouse && !engine::Services::Get().device().isMobilePlatform()) {
        mouseFinger = engine::Input::mouseFinger();
        const Vector2 pointer = engine::Input::mousePosition();
        const bool down = engine::Input::GetMouseButtonDown(0);
        if (down) HandleTouch(engine::TouchPhase::Began, GlobalValues::mouseButtonID, pointer);
        // A press sends a begin and a move in the same frame, and a held button sends a move each
        // frame even when the pointer rests.
        if (down || engine::Input::GetMouseButton(0))
            HandleTouch(engine::TouchPhase::Moved, GlobalValues::mouseButtonID, pointer);
        if (engine::Input::GetMouseButtonUp(0))
            HandleTouch(engine::TouchPhase::Ended, GlobalValues::mouseButtonID, pointer);
    }
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.fingerId != mouseFinger) HandleTouch(touch.phase, touch.fingerId, touch.position);
}

void ObjectsBar::UpdateBar() {
    // The order matters: the slot size depends on the fitted camera, and the touch handling
    // depends on the slot size.
    FitStripToScreen();
    EaseStrip();
    HideOrShowFromView();
    const float oldWidth = onBarItemWidth, oldHeight = onBarItemHeight;
    CalcItemWidthAndHeight();
    // A resized screen changes the slots, so the entries ease to their new places and sizes.
    if (std::abs(onBarItemWidth - oldWidth) > smallest || std::abs(onBarItemHeight - oldHeight) > smallest) {
        LayoutItems(false);
        animatingItems = true;
    }
    // Read before the layout, so that what a drag changes is laid out in the same frame.
    if (handleTouchEvents) ReadTouches();
    if (requestLayoutItems != RequestLayoutStyle::None) {
        const bool immediate = requestLayoutItems == RequestLayoutStyle::ImmediatePlacement;
        // Cleared before the layout runs, so a request made during it is kept for the next frame.
        requestLayoutItems = RequestLayoutStyle::None;
        LayoutItems(immediate);
    }
    // Comes last so that the entries move towards the targets just computed.
    UpdateAnimations();
}

void ObjectsBar::Update() {
    UpdateBar();
}
