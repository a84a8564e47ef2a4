/*
 * Runs an office desk that two amoebas can share, one sitting and one visiting. Awake measures the
 * layout once in the desk's own frame; AddInUse then gives an amoeba a slot, and its DeskBehavior
 * asks for target positions and brackets its actions with Start and Finished calls that open an
 * area to the amoeba and close it again. Loose objects are owned by two lists, desktop and drawer,
 * and change list when a drop is finished. Update shuts an abandoned drawer and eases the objects
 * towards their places. RemoveInUse ends the stay and frees the slot.
 */
#include "activities/toys/activity/desk/desk_item.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "activities/toys/activity/desk/desk_behavior.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/poo_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Distances are compared in the plane, so depth is cut away first; otherwise the z offsets used
// for layering would count as distance.
Vector3 Flat(Vector3 v) {
    return Vector3(v.x, v.y, 0.0f);
}

// Points of a box collider, carried from its own frame to the world.
Vector3 WorldPoint(const engine::BoxCollider2D& box, Vector2 local) {
    return box.transform().TransformPoint(Vector3(local, 0.0f));
}

// Worked out from offset and size instead of the collider's bounds, so it also holds for the
// keyboard and paper colliders, which Awake switches off.
Vector3 Centre(const engine::BoxCollider2D& box) {
    return WorldPoint(box, box.offset());
}
Vector3 TopMiddle(const engine::BoxCollider2D& box) {
    return WorldPoint(box, box.offset() + Vector2(0, box.size().y / 2));
}
Vector3 BottomMiddle(const engine::BoxCollider2D& box) {
    return WorldPoint(box, box.offset() - Vector2(0, box.size().y / 2));
}

// A point of an area (a direct child of the desk) in the desk's frame: its local position plus
// the point's place on the area.
Vector3 InDeskFrame(const engine::BoxCollider2D& box, Vector2 point) {
    // The area's own scale and rotation are not applied, so the sum is right for an unrotated area
    // of scale 1. An area at (2, 1) with the point (0.5, 0) gives (2.5, 1).
    const Vector3 at = box.transform().localPosition();
    return Vector3(at.x + point.x, at.y + point.y, at.z);
}

// denorm_min is the smallest positive float, so any nonzero difference counts. That is enough for
// CloseDrawer, which clamps the drawer exactly onto its shut height.
bool Differs(float a, float b) {
    return std::abs(a - b) >= std::numeric_limits<float>::denorm_min();
}

}  // namespace

// Gives the place in the desk's frame that UpdateSubItem eases a loose object towards. A carried
// object has no place of its own and reports where it is.
Vector3 DeskItem::SubItem::CurrentTargetLocalPosition() const {
    engine::Transform* item = itemTransform.get();
    if (isCarrying) return item ? item->localPosition() : Vector3(0.0f);
    if (isInDrawer) {
        engine::BoxCollider2D* drawer = drawerCollider.get();
        const Vector3 at = drawer ? drawer->transform().localPosition() : Vector3(0.0f);
        // The x and y are relative to the drawer, so the object rides along: a place at y 0.3 is
        // 2.3 with the drawer at 2 and 3.3 with it at 3. The z is already in the desk's frame and
        // is not added to the drawer's.
        return Vector3(at.x + localPositionInDrawer.x, at.y + localPositionInDrawer.y,
                       localPositionInDrawer.z);
    }
    return localPositionOnDesk;
}

// Copies just the configured references and clips. Slots, loose objects, resizers and measured
// positions start from their defaults and are filled by Awake, so a copy does not share the users
// or objects of its source. A new configured field must be added to this list, or copies will lose
// it.
DeskItem::DeskItem(const DeskItem& other)
    : PlaygroundItem(other),
      pooTemplate(other.pooTemplate),
      bellDeskArea(other.bellDeskArea),
      computerDeskArea(other.computerDeskArea),
      drawingDeskArea(other.drawingDeskArea),
      deliveryDeskArea(other.deliveryDeskArea),
      paperClipDeskArea(other.paperClipDeskArea),
      keyboardCollider(other.keyboardCollider),
      drawingCollider(other.drawingCollider),
      drawerCollider(other.drawerCollider),
      bellCollider(other.bellCollider),
      audioSource(other.audioSource),
      typingAudioClip(other.typingAudioClip),
      drawingAudioClip(other.drawingAudioClip),
      ringBellClip(other.ringBellClip),
      paperClip(other.paperClip),
      pathFinderObject(other.pathFinderObject),
      typingLookTarget(other.typingLookTarget),
      useBoxColliderResizers(other.useBoxColliderResizers) {}

// ---- Creation

BoxColliderResizer* DeskItem::AddResizableCollider(engine::BoxCollider2D* coll) {
    // A missing area gives a null resizer, which is why the callers test the resizer before using
    // it.
    if (!coll) return nullptr;
    auto& resizer = coll->gameObject().AddComponent<BoxColliderResizer>();
    resizer.setBoxCollider(coll);
    return &resizer;
}

// Rebuilds what the copy constructor leaves out. The order matters in places: the drawer has to be
// measured while it stands in its shut position, and localWorkPosition must be known before the
// approach points, which take their x from it.
void DeskItem::Awake() {
    if (paperClipDeskArea.get()) paperClipDeskArea->setEnabled(false);
    if (drawingCollider.get()) drawingCollider->setEnabled(false);
    PlaygroundItem::Awake();
    mainColliders.clear();
    for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>())
        mainColliders.emplace_back(c);

    // This is the area's upper right corner, though HasBackedUpFromDrawing uses its height alone.
    // An area at y 3 with no offset and a height of 2 gives 4.
    if (engine::BoxCollider2D* drawing = drawingDeskArea.get())
        topBackupPoint = Flat(InDeskFrame(*drawing, drawing->offset() + drawing->size() / 2.0f));
    if (engine::BoxCollider2D* bell = bellDeskArea.get())
        bottomBackupPoint = Flat(InDeskFrame(*bell, bell->offset() - bell->size() / 2.0f));

    drawableItem = gameObject().GetComponentInChildren<DrawableItem>(true);
    if (DrawableItem* canvas = drawableItem.get()) amoebaDrawTouchId = canvas->GetUniqueTouchID();
    ignore = &gameObject().AddComponent<IgnoreAmoebaCollisions>();
    bellDeskAreaResizer = AddResizableCollider(bellDeskArea.get());
    computerDeskAreaResizer = AddResizableCollider(computerDeskArea.get());
    drawingDeskAreaResizer = AddResizableCollider(drawingDeskArea.get());
    deliveryDeskAreaResizer = AddResizableCollider(deliveryDeskArea.get());

    if (engine::BoxCollider2D* drawer = drawerCollider.get()) {
        engine::Transform& t = drawer->transform();
        // Both points are in the frame of the drawer's parent. Their difference in y is the
        // distance from the drawer's origin to its top edge, which the opening, closing and
        // backing-up code all build on.
        drawerStartLocalPosition = t.localPosition();
        const Vector3 topWorld = TopMiddle(*drawer);
        engine::Transform* parent = t.parent();
        drawerStartLocalTopPosition = parent ? parent->InverseTransformPoint(topWorld) : topWorld;
    }
    // The seat lies where the column of the drawing area crosses the row of the computer area.
    // With the paper's area centred on (1, 4) and the computer's on (3, 2), the seat is (1, 2).
    engine::BoxCollider2D* computer = computerDeskArea.get();
    engine::BoxCollider2D* drawing = drawingDeskArea.get();
    if (computer && drawing)
        localWorkPosition = Vector3(InDeskFrame(*drawing, drawing->offset()).x,
                                    InDeskFrame(*computer, computer->offset()).y, 0.0f);
    // The corners are stored before the keyboard's object is switched off;
    // RequestNewTypeKeyPosition works from these stored corners.
    if (engine::BoxCollider2D* keys = keyboardCollider.get()) {
        localKeyboardBottomLeft = Flat(InDeskFrame(*keys, keys->offset() - keys->size() / 2.0f));
        localKeyboardTopRight = Flat(InDeskFrame(*keys, keys->offset() + keys->size() / 2.0f));
        keys->gameObject().SetActive(false);
    }
    localApproachPositions.clear();
    if (computer) {
        // Offset plus a whole size lies half a size beyond the upper edge. An area 2 high centred
        // on y 1 ends at 2, and the approach point is at 3.
        const Vector3 beyond = InDeskFrame(*computer, computer->offset() + computer->size());
        localApproachPositions.emplace_back(localWorkPosition.x, beyond.y, beyond.z);
    }
    // The second way in lies to the upper left of the bell, 1.5 widths and 1.5 heights from the
    // middle of its area. For an area 2 wide and 1 high that is 3 to the left and 1.5 up.
    if (engine::BoxCollider2D* bell = bellDeskArea.get())
        localApproachPositions.push_back(
            InDeskFrame(*bell, bell->offset() + Vector2(-1.5f * bell->size().x, 1.5f * bell->size().y)));

    // Emptying both lists first keeps a repeated Awake from adding the paper clip twice. The clip
    // is the one object the desk starts with, and it starts on the desktop.
    itemsOnDesk.clear();
    itemsInDrawer.clear();
    if (engine::GameObject* clip = paperClip.get()) {
        engine::BoxCollider2D* area = paperClipDeskArea.get();
        engine::BoxCollider2D* drawer = drawerCollider.get();
        const Vector3 onDesk =
            area ? Vector3(area->offset(), area->transform().localPosition().z - 0.001f) : Vector3(0.0f);
        const Vector3 inDrawer =
            drawer ? Vector3(drawer->offset(), drawer->transform().localPosition().z - 0.001f)
                   : Vector3(0.0f);
        itemsOnDesk.push_back(std::make_unique<SubItem>(&clip->transform(), false, onDesk, inDrawer, drawer));
    }
    SetDraggable(false, false, false, true);
}

// ---- User slots

DeskItem::AmoebaUser* DeskItem::GetAmoebaUser(const AmoebaMaker& amoeba) {
    // The result points at a slot inside the desk: it is not the caller's to free, and it stops
    // describing this amoeba once RemoveInUse has run. Null means that the amoeba holds neither
    // slot.
    if (sittingUser.Amoeba() == &amoeba) return &sittingUser;
    if (visitingUser.Amoeba() == &amoeba) return &visitingUser;
    return nullptr;
}

// Assigns a slot before the base class registers the amoeba. An amoeba that finds no free slot is
// not registered at all, so callers have to check GetAmoebaUser or a similar test afterwards.
void DeskItem::AddInUse(AmoebaMaker& amoeba) {
    if (AmoebaUser* user = GetAmoebaUser(amoeba)) {
        engine::Log::Error(std::string("Amoeba already added in AddInUse, isSitting: ") +
                           (user->isInSittingArea ? "True" : "False"));
        return;
    }
    // A delivered object waiting on the desktop calls for a worker, whatever the dice say.
    bool wantsSitting = HasExtraUnusedItemOnDesk();
    if (!wantsSitting) {
        TransientPlaygroundItems* pools = transientItems();
        // A visitor needs a poo to deliver, so having none to fetch, or no pool to ask, sends the
        // amoeba to the seat. A taken slot also sets wantsSitting, so the random choice is made
        // just when the desk is empty.
        const bool noPoo = !pools || !pools->GetClosestPooNotIgnored(HeadPosition(amoeba));
        wantsSitting =
            noPoo || HasSittingAmoeba() || HasVisitingAmoeba() || engine::Random::value() < useSittingProb;
    }
    // When the seat is wanted but taken, the amoeba falls through to the visitor's slot. When it
    // is not wanted, both slots are free unless AddInUse has already returned, so the visitor's
    // slot is given.
    AmoebaUser* slot = nullptr;
    if (wantsSitting && !HasSittingAmoeba())
        slot = &sittingUser;
    else if (!HasVisitingAmoeba())
        slot = &visitingUser;
    if (!slot) return;
    slot->SetAmoeba(&amoeba);
    PlaygroundItem::AddInUse(amoeba);
}

bool DeskItem::CanUse(AmoebaMaker& amoeba) {
    if (!PlaygroundItem::CanUse(amoeba)) return false;
    // An amoeba that already holds a slot may go on using the desk even when both slots are full.
    return !HasSittingAmoeba() || !HasVisitingAmoeba() || GetAmoebaUser(amoeba) != nullptr;
}

// Gives the areas back, drops the amoeba's claims on loose objects and then empties the slot. The
// Finished methods, EndDrawingMark and the audio methods return at once for an amoeba without its
// slot, so they must be called before this one.
void DeskItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) return;
    if (useBoxColliderResizers) {
        if (user->isInSittingArea) {
            if (computerDeskAreaResizer.get()) computerDeskAreaResizer->ExpandLeftward(false);
            if (drawingDeskAreaResizer.get()) drawingDeskAreaResizer->ExpandUpward(false);
            if (deliveryDeskAreaResizer.get()) deliveryDeskAreaResizer->ExpandDownward(false);
        } else if (bellDeskAreaResizer.get()) {
            bellDeskAreaResizer->ExpandDownward(false);
        }
    } else {
        IgnoreUntilLeft(amoeba, bellDeskArea.get());
        IgnoreUntilLeft(amoeba, drawingDeskArea.get());
    }
    IgnoreUntilLeft(amoeba, drawerCollider.get());
    RemoveFromSubItems(amoeba);
    IgnoreMainColliders(amoeba, false);
    user->SetAmoeba(nullptr);
    user->keyboardLocalPosition = Vector3(0.0f);
}

bool DeskItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<DeskBehavior>(userInitiated, this, true);
}

// ---- Helpers

AmoebaSphere* DeskItem::Head(AmoebaMaker& amoeba) const {
    AmoebaController* controller = amoeba.amoebaController();
    return controller ? controller->head.get() : nullptr;
}

float DeskItem::HeadRadius(AmoebaMaker& amoeba) const {
    AmoebaSphere* head = Head(amoeba);
    return head ? head->Radius() : 0.0f;
}

// Without a head the amoeba's own position stands in, and HeadRadius gives 0, so the position
// methods still return a usable point.
Vector3 DeskItem::HeadPosition(AmoebaMaker& amoeba) const {
    AmoebaSphere* head = Head(amoeba);
    return head ? head->transform().position() : amoeba.transform().position();
}

void DeskItem::Ignore(AmoebaMaker& amoeba, engine::BoxCollider2D* area, bool permanent) {
    if (IgnoreAmoebaCollisions* ignoring = ignore.get(); ignoring && area)
        ignoring->AddIgnore(amoeba, *area, permanent);
}

void DeskItem::IgnoreUntilLeft(AmoebaMaker& amoeba, engine::Collider2D* area) {
    // The ignoring is not lifted on the spot, because the amoeba may still overlap the area. It
    // lasts until the amoeba has left, and the HasBackedUp methods use that moment as their
    // signal.
    if (IgnoreAmoebaCollisions* ignoring = ignore.get(); ignoring && area)
        ignoring->TransferIgnoreToNonPermanent(amoeba, *area);
}

// ---- Positions

Vector3 DeskItem::GetApproachPosition(AmoebaMaker& amoeba) {
    // Picks the approach point nearest to the head, measured in the plane. The desk's own position
    // is the answer when the amoeba has no slot or no approach point was measured.
    if (!GetAmoebaUser(amoeba)) {
        engine::Log::Error("Amoeba not added with AddInUse in GetApproachPosition");
        return transform().position();
    }
    const Vector3 head = Flat(HeadPosition(amoeba));
    Vector3 best = transform().position();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Vector3& local : localApproachPositions) {
        const Vector3 p = Flat(transform().TransformPoint(local));
        const float d = glm::dot(p - head, p - head);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

Vector3 DeskItem::GetSittingPosition(AmoebaMaker&) const {
    return transform().TransformPoint(localWorkPosition);
}

Vector3 DeskItem::GetTypePreparePosition(AmoebaMaker&) const {
    engine::BoxCollider2D* keys = keyboardCollider.get();
    return keys ? Centre(*keys) : transform().position();
}

Vector3 DeskItem::RequestNewTypeKeyPosition(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("Amoeba not added with AddInUse in RequestNewKeyboardPosition");
        return transform().position();
    }
    // The key lies on the keyboard's right edge and varies in height alone. It is stored in the
    // desk's frame, so GetTypeKeyPosition finds the same key again even if the desk has moved
    // between two strokes.
    user->keyboardLocalPosition =
        Vector3(localKeyboardTopRight.x,
                engine::Random::Range(localKeyboardBottomLeft.y, localKeyboardTopRight.y), 0);
    return transform().TransformPoint(user->keyboardLocalPosition);
}

Vector3 DeskItem::GetTypeKeyPosition(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("Amoeba not added with AddInUse in GetKeyboardPosition");
        return transform().position();
    }
    return transform().TransformPoint(user->keyboardLocalPosition);
}

Vector3 DeskItem::GetDrawPreparePosition(AmoebaMaker& amoeba) const {
    engine::BoxCollider2D* paper = drawingCollider.get();
    if (!paper) return transform().position();
    // Stops half a head radius above the top edge of the paper: with a radius of 4 the target is 2
    // above it.
    return TopMiddle(*paper) + Vector3(0, 1, 0) * (HeadRadius(amoeba) / 2);
}

Vector3 DeskItem::GetRandomDrawPoint(AmoebaMaker&) const {
    DrawableItem* canvas = drawableItem.get();
    return canvas ? canvas->RandomPositionForDrawing() : Vector3(0.0f);
}

Vector3 DeskItem::GetMoveToDrawerPosition(AmoebaMaker& amoeba) {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!GetAmoebaUser(amoeba) || !drawer) {
        engine::Log::Error("Amoeba not added with AddInUse in GetMoveToDrawerPosition");
        return transform().position();
    }
    // Waits above the drawer's upper right corner by four head radii, which is 8 units for a
    // radius of 2, so the head comes to the handle from above.
    return WorldPoint(*drawer, drawer->offset() + drawer->size() / 2.0f) +
           Vector3(0, 1, 0) * (HeadRadius(amoeba) * 4);
}

Vector3 DeskItem::GetGrabDrawerPosition(AmoebaMaker& amoeba) {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!GetAmoebaUser(amoeba) || !drawer) {
        engine::Log::Error("Amoeba not added with AddInUse in GetGrabDrawerPosition");
        return transform().position();
    }
    return TopMiddle(*drawer) + Vector3(0, grabDrawerPadding, 0);
}

Vector3 DeskItem::GetOpenDrawerBackukpPosition(AmoebaMaker& amoeba) const {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!drawer) return transform().position();
    // The target lies far beyond the open position so that the head pulls the drawer the whole
    // way. With a top edge 5 above the origin and a radius of 2, the raise is 45; the head's
    // lowest point less the 5 is then 38 above the open height, well past the limit in
    // UpdateDrawerPosition.
    const float raise =
        (drawerStartLocalTopPosition.y - drawerStartLocalPosition.y) + HeadRadius(amoeba) * 20;
    const Vector3 local = DrawerOpenLocalPosition() + Vector3(0, raise, 0);
    engine::Transform* parent = drawer->transform().parent();
    return parent ? parent->TransformPoint(local) : local;
}

Vector3 DeskItem::GetDrawerClosePosition(AmoebaMaker&) const {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    // This is the drawer's present origin, so the target sinks along with the drawer while the
    // head pushes it down.
    return drawer ? drawer->transform().position() : transform().position();
}

Vector3 DeskItem::GetUsingItemPosition(AmoebaMaker& amoeba) const {
    SubItem* item = GetSubItem(amoeba);
    engine::Transform* t = item ? item->itemTransform.get() : nullptr;
    return t ? t->position() : transform().position();
}

Vector3 DeskItem::GetSubItemBackupPosition(AmoebaMaker& amoeba) const {
    SubItem* item = GetSubItem(amoeba);
    if (!item) engine::Log::Error("Amoeba not using item in GetSubItemBackupPosition");
    // After the drawer the amoeba backs off to the right, after the desktop upward. With no
    // claimed object the error is logged and the upward direction is used.
    const Vector3 direction = item && item->isInDrawer ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return GetSittingPosition(amoeba) + direction * 40.0f;
}

// Gives the opposite side from the one the object came from. isInDrawer still names the old side
// during the carry, because FinishedDroppingItem is what changes it.
Vector3 DeskItem::GetDropItemPosition(AmoebaMaker& amoeba) const {
    SubItem* item = GetSubItem(amoeba);
    if (!item) {
        engine::Log::Error("Amoeba not using item in GetDropItemPosition");
        return Vector3(0.0f);
    }
    if (item->isInDrawer) {
        engine::BoxCollider2D* area = paperClipDeskArea.get();
        return area ? Centre(*area) : transform().position();
    }
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!drawer) return transform().position();
    // The bounds of a switched-off collider are not kept: the centre of its rectangle.
    return Centre(*drawer);
}

Vector3 DeskItem::GetApproachBellPosition(AmoebaMaker& amoeba) const {
    engine::BoxCollider2D* area = bellDeskArea.get();
    if (!area) return transform().position();
    // Keeps three head radii below the bell's area, which leaves a run-up before the bell is
    // struck.
    return BottomMiddle(*area) + Vector3(0, -1, 0) * (HeadRadius(amoeba) * 3);
}

Vector3 DeskItem::GetBellPosition(AmoebaMaker&) const {
    engine::CircleCollider2D* bell = bellCollider.get();
    return bell ? bell->transform().TransformPoint(Vector3(bell->offset(), 0.0f)) : transform().position();
}

Vector3 DeskItem::GetBellLungeForwardDirection(AmoebaMaker& amoeba) const {
    const Vector3 d = Flat(GetBellPosition(amoeba) - HeadPosition(amoeba));
    const float length = glm::length(d);
    // With the head exactly on the bell there is no direction, and dividing by a zero length would
    // give NaN; a zero vector means no push.
    return length > 0 ? d / length : Vector3(0.0f);
}

Vector3 DeskItem::GetApproachDeliveryPosition(AmoebaMaker& amoeba) const {
    engine::BoxCollider2D* area = deliveryDeskArea.get();
    if (!area) return transform().position();
    return BottomMiddle(*area) + Vector3(0, -1, 0) * (HeadRadius(amoeba) * 2);
}

Vector3 DeskItem::GetDeliveryDropOffPosition(AmoebaMaker&) const {
    engine::BoxCollider2D* area = deliveryDeskArea.get();
    return area ? Centre(*area) : transform().position();
}

Vector3 DeskItem::GetBackupAfterDropOffPosition(AmoebaMaker&) const {
    engine::BoxCollider2D* area = deliveryDeskArea.get();
    if (!area) return transform().position();
    // The retreat point is 40 units below the area, so the amoeba is still moving when it passes
    // the line that HasBackedUpAfterDropOff tests.
    return BottomMiddle(*area) + Vector3(0, -40, 0);
}

// ---- Backing up

bool DeskItem::HasBackedUpFromDrawing(AmoebaMaker& amoeba) const {
    // With resizers the whole head has to be above the area: for an upper edge at 10 and a radius
    // of 2, a head centre at 12 is not enough and 12.1 is. Without them, the end of the ignoring
    // is the sign that the amoeba has left. Missing parts count as backed up, so a waiting state
    // can finish.
    if (useBoxColliderResizers) {
        const Vector3 line =
            transform().TransformPoint(topBackupPoint) + Vector3(0, 1, 0) * HeadRadius(amoeba);
        return (HeadPosition(amoeba) - line).y > 0;
    }
    IgnoreAmoebaCollisions* ignoring = ignore.get();
    engine::BoxCollider2D* area = drawingDeskArea.get();
    return !ignoring || !area || !ignoring->IsIgnoring(amoeba, *area);
}

bool DeskItem::HasBackedUpForSubItem(AmoebaMaker& amoeba) const {
    SubItem* item = GetSubItem(amoeba);
    if (!item) engine::Log::Error("Amoeba not using item in HasBackedUpForSubItem");
    // The drawer has no resizer, so this side relies on the ignoring in both modes.
    if (item && item->isInDrawer) {
        IgnoreAmoebaCollisions* ignoring = ignore.get();
        engine::BoxCollider2D* drawer = drawerCollider.get();
        return !ignoring || !drawer || !ignoring->IsIgnoring(amoeba, *drawer);
    }
    return HasBackedUpFromDrawing(amoeba);
}

bool DeskItem::HasBackedUpAfterDropOff(AmoebaMaker& amoeba) const {
    // The mirror image of the test for drawing: the head must be wholly below the line. With the
    // line's edge at -10 and a radius of 2, its centre has to be under -12.
    if (useBoxColliderResizers) {
        const Vector3 line =
            transform().TransformPoint(bottomBackupPoint) + Vector3(0, -1, 0) * HeadRadius(amoeba);
        return -(HeadPosition(amoeba) - line).y > 0;
    }
    IgnoreAmoebaCollisions* ignoring = ignore.get();
    engine::BoxCollider2D* area = deliveryDeskArea.get();
    return !ignoring || !area || !ignoring->IsIgnoring(amoeba, *area);
}

bool DeskItem::IsOnDesktop(AmoebaMaker& amoeba) const {
    // Tests the centre of the head alone, so a head that merely overlaps the edge does not count
    // as being on the desktop.
    const Vector2 head(HeadPosition(amoeba));
    for (const auto& c : mainColliders)
        if (engine::Collider2D* collider = c.get(); collider && collider->OverlapPoint(head)) return true;
    return false;
}

// ---- Areas

void DeskItem::StartTyping(AmoebaMaker& amoeba) {
    // Each Start method has two modes. With resizers the area itself shrinks, which affects
    // whoever touches it; without them the area keeps its size and is ignored for this amoeba
    // alone. The matching Finished method must be called to undo it.
    if (useBoxColliderResizers) {
        if (computerDeskAreaResizer.get()) computerDeskAreaResizer->ContractRightward(true);
    } else {
        Ignore(amoeba, computerDeskArea.get(), true);
    }
}

void DeskItem::FinishedTyping(AmoebaMaker& amoeba) {
    // An amoeba that has lost the seat must not restore the area, since another worker may be
    // using it by now. The other Finished methods check their slot for the same reason.
    if (!IsSittingAmoeba(amoeba)) return;
    if (useBoxColliderResizers) {
        if (computerDeskAreaResizer.get()) computerDeskAreaResizer->ExpandLeftward(false);
    } else {
        IgnoreUntilLeft(amoeba, computerDeskArea.get());
    }
}

void DeskItem::StartDrawing(AmoebaMaker& amoeba) {
    // Also used when a loose object is picked up from or put on the desktop, because those objects
    // are reached across the drawing area.
    if (useBoxColliderResizers) {
        if (drawingDeskAreaResizer.get()) drawingDeskAreaResizer->ContractDownward(true);
    } else {
        Ignore(amoeba, drawingDeskArea.get(), true);
    }
}

void DeskItem::FinishedDrawing(AmoebaMaker& amoeba) {
    if (!IsSittingAmoeba(amoeba)) return;
    if (useBoxColliderResizers) {
        if (drawingDeskAreaResizer.get()) drawingDeskAreaResizer->ExpandUpward(false);
    } else {
        IgnoreUntilLeft(amoeba, drawingDeskArea.get());
    }
}

void DeskItem::StartRingingBell(AmoebaMaker& amoeba) {
    if (useBoxColliderResizers) {
        if (bellDeskAreaResizer.get()) bellDeskAreaResizer->ContractUpward(true);
    } else {
        Ignore(amoeba, bellDeskArea.get(), true);
    }
}

void DeskItem::FinishedRingingBell(AmoebaMaker& amoeba) {
    // The bell and the delivery area belong to the visitor, so here the visitor's slot is the one
    // checked.
    if (!IsVisitingAmoeba(amoeba)) return;
    if (useBoxColliderResizers) {
        if (bellDeskAreaResizer.get()) bellDeskAreaResizer->ExpandDownward(false);
    } else {
        IgnoreUntilLeft(amoeba, bellDeskArea.get());
    }
}

void DeskItem::StartDroppingDeliveryItem(AmoebaMaker& amoeba) {
    if (useBoxColliderResizers) {
        if (deliveryDeskAreaResizer.get()) deliveryDeskAreaResizer->ContractUpward(true);
    } else {
        Ignore(amoeba, deliveryDeskArea.get(), true);
    }
}

void DeskItem::FinishedDroppingDeliveryItem(AmoebaMaker& amoeba) {
    if (!IsVisitingAmoeba(amoeba)) return;
    if (useBoxColliderResizers) {
        if (deliveryDeskAreaResizer.get()) deliveryDeskAreaResizer->ExpandDownward(false);
    } else {
        IgnoreUntilLeft(amoeba, deliveryDeskArea.get());
    }
}

// ---- Drawer

engine::GameObject* DeskItem::DrawerObject() const {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    return drawer ? &drawer->gameObject() : nullptr;
}

Vector3 DeskItem::DrawerOpenLocalPosition() const {
    // The open height is a fraction of the distance from the drawer's origin to its top edge. With
    // an origin at 0, a top edge at 10 and a fraction of 0.5, the open drawer stands at 5.
    return drawerStartLocalPosition +
           Vector3(0, 1, 0) * ((drawerStartLocalTopPosition.y - drawerStartLocalPosition.y) * drawerOpenFrac);
}

// Ties the drawer to the head, so that its top edge follows the head's lowest point between shut
// and open. Returns true when the requested end is reached, or when there is no drawer, so that
// the caller does not wait for one.
bool DeskItem::UpdateDrawerPosition(AmoebaMaker& amoeba, bool opening) {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!drawer) return true;
    engine::Transform& t = drawer->transform();
    const Vector3 lowest = HeadPosition(amoeba) + Vector3(0, -1, 0) * HeadRadius(amoeba);
    engine::Transform* parent = t.parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(lowest) : lowest;
    // Take a shut height of 0, an open height of 5 and a top edge 10 above the origin. A lowest
    // point of 13 puts the drawer at 3; 16 gives 6, held at 5 and fully open; 8 gives -2, held at
    // 0 and shut.
    float target = local.y - (drawerStartLocalTopPosition.y - drawerStartLocalPosition.y);
    // While closing, the drawer runs ahead of the head by this offset, so it shuts before the head
    // has to reach the edge of the shut drawer.
    if (!opening) target -= closeDrawerOffset;
    const float shutY = drawerStartLocalPosition.y;
    const float openY = DrawerOpenLocalPosition().y;
    bool shut = false, fullyOpen = false;
    float y = target;
    if (target < shutY) {
        shut = true;
        y = shutY;
    } else if (target > openY) {
        fullyOpen = true;
        y = openY;
    }
    // A shut drawer has its collider switched off, so code that needs its rectangle uses Centre
    // and not the bounds.
    drawer->setEnabled(!shut);
    t.setLocalPosition(Vector3(drawerStartLocalPosition.x, y, drawerStartLocalPosition.z));
    drawerClosed = shut;
    return opening ? fullyOpen : shut;
}

void DeskItem::CloseDrawer(bool animated) {
    // While either slot is taken the drawer is left to UpdateDrawerPosition; sliding it shut here
    // as well would pull it away from the head that holds it.
    if (HasSittingAmoeba() || HasVisitingAmoeba()) return;
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!drawer) return;
    engine::Transform& t = drawer->transform();
    if (!animated) {
        t.setLocalPosition(drawerStartLocalPosition);
        drawerClosed = true;
        return;
    }
    Vector3 at = t.localPosition();
    const float shutY = drawerStartLocalPosition.y;
    if (Differs(at.y, shutY)) {
        drawerClosed = false;
        const float step = closeDrawerSpeed * engine::Time::deltaTime();
        // The step is clamped so that the drawer lands exactly on the shut height: 0.1 above it
        // with a step of 0.3 ends at the height itself, and drawerClosed is set in the same frame.
        // A drawer below the shut height jumps straight back to it.
        at.y = at.y > shutY ? std::max(shutY, at.y - step) : shutY;
        t.setLocalPosition(at);
    }
    if (!Differs(t.localPosition().y, shutY)) drawerClosed = true;
}

// ---- Loose objects

DeskItem::SubItem* DeskItem::GetSubItem(const AmoebaMaker& amoeba) const {
    // The pointer is to an object owned by one of the lists. It survives a move between the lists,
    // because the unique_ptr moves and the object stays put, but not the removal in
    // UpdateSubItems, so look it up again instead of keeping it.
    for (const auto& item : itemsOnDesk)
        if (item->usingAmoeba() == &amoeba) return item.get();
    for (const auto& item : itemsInDrawer)
        if (item->usingAmoeba() == &amoeba) return item.get();
    return nullptr;
}

DeskItem::SubItem* DeskItem::GetSubItem(const engine::Transform& object) const {
    for (const auto& item : itemsOnDesk)
        if (item->itemTransform.get() == &object) return item.get();
    for (const auto& item : itemsInDrawer)
        if (item->itemTransform.get() == &object) return item.get();
    return nullptr;
}

bool DeskItem::IsCarryingItem(const AmoebaMaker& amoeba) const {
    SubItem* item = GetSubItem(amoeba);
    return item && item->isCarrying;
}

// Reports whether something other than the paper clip lies unclaimed on the desktop. It steers
// both AddInUse, towards the seat, and SelectSubItem, towards filing that object first.
bool DeskItem::HasExtraUnusedItemOnDesk() const {
    engine::GameObject* clip = paperClip.get();
    for (const auto& item : itemsOnDesk) {
        engine::Transform* t = item->itemTransform.get();
        if (t && (!clip || t != &clip->transform()) && !item->usingAmoeba()) return true;
    }
    return false;
}

void DeskItem::RemoveFromSubItems(const AmoebaMaker& amoeba) {
    for (auto* list : {&itemsOnDesk, &itemsInDrawer})
        for (const auto& item : *list)
            if (item->usingAmoeba() == &amoeba) item->setUsingAmoeba(nullptr);
}

// Claims a free loose object for the amoeba, or returns false when every one is taken. Release an
// earlier claim with UnselectSubItem first, as GetSubItem returns the first claim it finds.
bool DeskItem::SelectSubItem(AmoebaMaker& amoeba) {
    engine::GameObject* clip = paperClip.get();
    auto isClip = [&](const SubItem& item) { return clip && item.itemTransform.get() == &clip->transform(); };
    // A walk over a list from a random start; an empty list has nothing to give.
    auto pick = [&](std::vector<std::unique_ptr<SubItem>>& list, bool skipClip) -> SubItem* {
        if (list.empty()) return nullptr;
        const int n = int(list.size());
        // The index wraps round, so each object is tried once: with three objects and a start of 2
        // the order is 2, 0, 1.
        const int start = engine::Random::Range(0, n);
        for (int k = 0; k < n; ++k) {
            SubItem& item = *list[size_t((start + k) % n)];
            if (item.usingAmoeba() || (skipClip && isClip(item))) continue;
            return &item;
        }
        return nullptr;
    };
    SubItem* chosen = nullptr;
    // Delivered objects go before everything else, and the clip is skipped so that it cannot be
    // drawn in their place.
    if (HasExtraUnusedItemOnDesk()) chosen = pick(itemsOnDesk, true);
    if (!chosen) {
        // Otherwise a coin toss decides which list is tried first, and the other one is the
        // fallback when the first has nothing free.
        const bool drawerFirst = engine::Random::Range(0, 2) == 1;
        auto& first = drawerFirst ? itemsInDrawer : itemsOnDesk;
        auto& second = drawerFirst ? itemsOnDesk : itemsInDrawer;
        chosen = pick(first, false);
        if (!chosen) chosen = pick(second, false);
    }
    if (!chosen) return false;
    chosen->setUsingAmoeba(&amoeba);
    return true;
}

void DeskItem::UnselectSubItem(AmoebaMaker& amoeba) {
    SubItem* item = GetSubItem(amoeba);
    if (!item) {
        engine::Log::Error("Amoeba not using an item in UnselectSubItem");
        return;
    }
    item->setUsingAmoeba(nullptr);
}

void DeskItem::StartPickingUpItem(AmoebaMaker& amoeba) {
    SubItem* item = GetSubItem(amoeba);
    if (!item) {
        engine::Log::Error("Amoeba not using item in StartPickingUpItem");
        return;
    }
    // The flag tells which area the head must reach into: the drawer, or the drawing area for an
    // object on the desktop.
    if (item->isInDrawer)
        Ignore(amoeba, drawerCollider.get(), true);
    else
        StartDrawing(amoeba);
}

void DeskItem::FinishedPickingUpItem(AmoebaMaker& amoeba) {
    if (!IsSittingAmoeba(amoeba)) return;
    SubItem* item = GetSubItem(amoeba);
    if (!item) engine::Log::Error("Amoeba not using item in FinishedPickingUpItem");
    // When the claim has been lost the side is unknown, so both conditions hold and both areas are
    // given back.
    if (!item || item->isInDrawer) IgnoreUntilLeft(amoeba, drawerCollider.get());
    if (!item || !item->isInDrawer) FinishedDrawing(amoeba);
}

void DeskItem::StartCarryingItem(AmoebaMaker& amoeba) {
    SubItem* item = GetSubItem(amoeba);
    AmoebaSphere* head = Head(amoeba);
    if (!item || !item->itemTransform.get()) {
        engine::Log::Error("Amoeba not using an item");
        return;
    }
    item->setUsingAmoeba(&amoeba);
    item->isCarrying = true;
    const engine::Quaternion headRotation =
        head ? head->transform().rotation() : engine::Quaternion(1, 0, 0, 0);
    // Stores the object's rotation as seen from the head, so that head rotation times this value
    // restores it. A head at 30 degrees and an object at 50 give 20; when the head turns to 90,
    // the object is aimed at 110.
    item->carryingItemRelativeRotation = glm::inverse(headRotation) * item->itemTransform->rotation();
}

void DeskItem::StopCarryingItem(AmoebaMaker& amoeba) {
    SubItem* item = GetSubItem(amoeba);
    if (!item) {
        engine::Log::Error("Amoeba not carrying an item");
        return;
    }
    // The claim and isInDrawer stay as they are, because FinishedDroppingItem needs both to find
    // the object and to know which side it came from.
    item->isCarrying = false;
}

void DeskItem::StartDroppingItem(AmoebaMaker& amoeba) {
    SubItem* item = GetSubItem(amoeba);
    if (!item) {
        engine::Log::Error("Amoeba not using item in StartDroppingItem");
        return;
    }
    // The areas are the reverse of those in StartPickingUpItem, since the object goes to the other
    // side.
    if (item->isInDrawer)
        StartDrawing(amoeba);
    else
        Ignore(amoeba, drawerCollider.get(), true);
}

// Completes a drop by moving the object to the other list and turning its flag, after which
// UpdateSubItem eases it to its new place. The claim stays until UnselectSubItem.
// GetSubItemBackupPosition and HasBackedUpForSubItem, if called afterwards, go by the new side,
// the one the amoeba has just reached into.
void DeskItem::FinishedDroppingItem(AmoebaMaker& amoeba) {
    if (!IsSittingAmoeba(amoeba)) return;
    SubItem* item = GetSubItem(amoeba);
    if (!item) {
        engine::Log::Error("Amoeba not using item in FinishedDroppingItem");
        FinishedDrawing(amoeba);
        IgnoreUntilLeft(amoeba, drawerCollider.get());
        return;
    }
    auto move = [&](std::vector<std::unique_ptr<SubItem>>& from, std::vector<std::unique_ptr<SubItem>>& to) {
        for (auto it = from.begin(); it != from.end(); ++it)
            if (it->get() == item) {
                // Ownership passes to the other list while the object keeps its address, so item
                // remains valid below. The erase invalidates the iterator, hence the immediate
                // return.
                to.push_back(std::move(*it));
                from.erase(it);
                return;
            }
    };
    if (item->isInDrawer) {
        FinishedDrawing(amoeba);
        move(itemsInDrawer, itemsOnDesk);
        item->isInDrawer = false;
    } else {
        IgnoreUntilLeft(amoeba, drawerCollider.get());
        move(itemsOnDesk, itemsInDrawer);
        item->isInDrawer = true;
    }
}

// Scatters objects around the middle of the clip's area so that they do not pile up on one point.
// A fraction of 0.25 on a width of 8 allows 2 to either side; a fraction of 0.5 would reach the
// edges.
Vector3 DeskItem::RandomLocalPositionOnDesk() const {
    engine::BoxCollider2D* area = paperClipDeskArea.get();
    if (!area) return Vector3(0.0f);
    const Vector3 at = InDeskFrame(*area, area->offset());
    const Vector2 size = area->size();
    return Vector3(
        at.x + engine::Random::Range(-positionOnDeskSizeFrac * size.x, positionOnDeskSizeFrac * size.x),
        at.y + engine::Random::Range(-positionOnDeskSizeFrac * size.y, positionOnDeskSizeFrac * size.y),
        at.z - 0.001f);
}

Vector3 DeskItem::RandomLocalPositionInDrawer() const {
    engine::BoxCollider2D* drawer = drawerCollider.get();
    if (!drawer) return Vector3(0.0f);
    const Vector2 at = drawer->offset(), size = drawer->size();
    // Here x and y are relative to the drawer while z is in the desk's frame, which is the form
    // CurrentTargetLocalPosition expects.
    return Vector3(
        at.x + engine::Random::Range(-positionInDrawerSizeFrac * size.x, positionInDrawerSizeFrac * size.x),
        at.y + engine::Random::Range(-positionInDrawerSizeFrac * size.y, positionInDrawerSizeFrac * size.y),
        drawer->transform().localPosition().z - 0.001f);
}

// ---- Per frame

void DeskItem::Update() {
    PlaygroundItem::Update();
    // The drawer goes first, so an object due to vanish with it is removed in the same frame in
    // which the drawer shuts.
    CloseDrawer(true);
    UpdateSubItems();
}

void DeskItem::UpdateSubItems() {
    const float dt = engine::Time::deltaTime();
    for (auto* list : {&itemsOnDesk, &itemsInDrawer}) {
        // The index moves on only when nothing was erased, because an erase brings the next object
        // into the current place.
        for (size_t i = 0; i < list->size();) {
            SubItem& item = *(*list)[i];
            engine::Transform* t = item.itemTransform.get();
            // The object itself may have been destroyed elsewhere; its record is dropped before
            // anything uses the transform.
            if (!t) {
                list->erase(list->begin() + std::ptrdiff_t(i));
                continue;
            }
            // A filed object marked for it disappears once the drawer hides it. One that is being
            // carried is spared, since isInDrawer still names the side it was taken from.
            if (!item.isCarrying && item.isInDrawer && item.destroyWhenDrawerClosed && drawerClosed) {
                engine::Destroy(t->gameObject());
                list->erase(list->begin() + std::ptrdiff_t(i));
                continue;
            }
            UpdateSubItem(item, dt);
            ++i;
        }
    }
}

void DeskItem::UpdateSubItem(SubItem& item, float dt) {
    engine::Transform& t = *item.itemTransform.get();
    // A carried object follows the tip of the head in world space, while a resting one moves in
    // the desk's frame and so keeps its place when the desk moves. With no carrier or no head it
    // stays where it is.
    if (item.isCarrying) {
        AmoebaMaker* user = item.usingAmoeba();
        AmoebaSphere* head = user ? Head(*user) : nullptr;
        if (!head) return;
        const Vector3 tip = head->TipPosition();
        Vector3 at = t.position();
        // Covers a share of the remaining distance: half of it at 60 frames per second, as 30 / 60
        // = 0.5. Capping the share at 1 keeps a long frame from overshooting the tip.
        const float f = std::min(1.0f, 30.0f * dt);
        at.x += (tip.x - at.x) * f;
        at.y += (tip.y - at.y) * f;
        at.z = tip.z + 0.001f;
        t.setPosition(at);
        const engine::Quaternion target = head->transform().rotation() * item.carryingItemRelativeRotation;
        const float g = std::min(1.0f, 20.0f * dt);
        // A quaternion and its negative are the same rotation, so the target is negated when the
        // dot product is below zero; the blend then takes the shorter way round. A linear blend
        // shortens the quaternion, hence the normalising.
        t.setRotation(glm::normalize(
            glm::lerp(t.rotation(), glm::dot(t.rotation(), target) < 0 ? -target : target, g)));
        return;
    }
    const Vector3 target = item.CurrentTargetLocalPosition();
    const float speed = item.isInDrawer ? inDrawerItemSpeed : onDeskItemSpeed;
    const float f = std::min(1.0f, speed * dt);
    Vector3 at = t.localPosition();
    at.x += (target.x - at.x) * f;
    at.y += (target.y - at.y) * f;
    // Depth is set at once and not eased, so the object does not drift through other layers on its
    // way.
    at.z = target.z;
    t.setLocalPosition(at);
}

// ---- Drawing, sounds, delivery, collisions

Vector3 DeskItem::PenPoint(AmoebaMaker& amoeba) const {
    AmoebaSphere* head = Head(amoeba);
    return head ? head->TipPositionContracted(drawPointMultiplier) : HeadPosition(amoeba);
}

void DeskItem::StartDrawingMark(AmoebaMaker& amoeba) {
    // One touch id, fetched in Awake, serves all of the worker's strokes, so a mark has to be
    // ended before the next is started. The three methods use the same pen point, which keeps the
    // line joined.
    if (DrawableItem* canvas = drawableItem.get())
        canvas->StartTouchWithWorldPos(amoebaDrawTouchId, PenPoint(amoeba), false, false, &amoeba);
}

void DeskItem::ContinueDrawingMark(AmoebaMaker& amoeba) {
    if (DrawableItem* canvas = drawableItem.get())
        canvas->ContinueTouchWithWorldPos(amoebaDrawTouchId, PenPoint(amoeba));
}

void DeskItem::EndDrawingMark(AmoebaMaker& amoeba) {
    // Checks the seat first, so an amoeba that has left cannot end the stroke of its successor
    // under the shared id.
    if (!IsSittingAmoeba(amoeba)) return;
    if (DrawableItem* canvas = drawableItem.get())
        canvas->EndTouchWithWorldPos(amoebaDrawTouchId, PenPoint(amoeba));
}

void DeskItem::PlayTypingAudio(AmoebaMaker& amoeba, bool play) {
    if (IsSittingAmoeba(amoeba)) PlayLooped(typingAudioClip, play);
}

void DeskItem::PlayDrawingAudio(AmoebaMaker& amoeba, bool play) {
    if (IsSittingAmoeba(amoeba)) PlayLooped(drawingAudioClip, play);
}

void DeskItem::PlayLooped(const Clip& clip, bool play) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    if (play) {
        // Restarts just for another clip or a silent source, so repeated calls with the same clip
        // do not send the loop back to its beginning.
        if (source->clip() != clip || !source->isPlaying()) {
            source->setLoop(true);
            source->setClip(clip);
            source->Play();
        }
    } else if (source->isPlaying() && source->clip() == clip) {
        source->Stop();
    }
}

bool DeskItem::IsAudioPlaying() const {
    engine::AudioSource* source = audioSource.get();
    return source && source->isPlaying();
}

void DeskItem::RingBell() {
    // Played through the playground and not through audioSource, so a ring does not replace the
    // worker's typing or drawing loop.
    if (AmoebaPlayground* playground = amoebaPlayground())
        playground->PlayGeneralAudio(ringBellClip, -1, false);
}

// Swaps the delivered poo for a copy of the template that belongs to the desk, then retires the
// poo itself. The copy starts where the poo lay and is eased to a random desktop place; as an
// unclaimed extra object it also makes AddInUse favour the seat. Without a template the poo is
// still retired and the desk gains nothing.
void DeskItem::DropOffPoo(PooItem& item) {
    engine::Transform& poo = item.transform();
    if (engine::GameObject* original = pooTemplate.get()) {
        engine::GameObject& copy = engine::Instantiate(*original, &transform());
        copy.SetActive(true);
        engine::Transform& t = copy.transform();
        t.setRotation(poo.rotation());
        const float deskScale = transform().lossyScale().x;
        const Vector3 pooScale = poo.lossyScale();
        // The copy is a child of the desk, so the desk's scale is divided out to keep the poo's
        // size in the world: a poo of 0.5 on a desk of scale 2 gets a local scale of 0.25. The x
        // scale stands for the whole desk, and a zero scale is not divided by.
        t.setLocalScale(deskScale != 0 ? pooScale / deskScale : pooScale);
        engine::BoxCollider2D* area = deliveryDeskArea.get();
        const float z = area ? area->transform().position().z - 0.001f : poo.position().z;
        t.setPosition(Vector3(poo.position().x, poo.position().y, z));
        itemsOnDesk.push_back(std::make_unique<SubItem>(&t, true, RandomLocalPositionOnDesk(),
                                                        RandomLocalPositionInDrawer(), drawerCollider.get()));
    }
    if (engine::CircleCollider2D* c = item.collider.get()) c->setEnabled(true);
    if (TransientPlaygroundItems* pools = transientItems()) pools->InactivateItem(item, true);
}

// Switches the desk's own colliders and its path-finding obstacle together, so that a route across
// the desk is not planned while the body would still be stopped, or the other way round.
void DeskItem::IgnoreMainColliders(AmoebaMaker& amoeba, bool ignoreColliders) {
    if (IgnoreAmoebaCollisions* ignoring = ignore.get())
        for (const auto& c : mainColliders)
            if (engine::Collider2D* collider = c.get())
                ignoring->AddIgnore(amoeba, *collider, ignoreColliders);
    if (PathFinder* finder = amoeba.pathFinder()) {
        if (ignoreColliders)
            finder->AddIgnoreTarget(pathFinderObject.get());
        else
            finder->RemoveIgnoreTarget(pathFinderObject.get());
    }
}

// Opens or closes the four working areas for one amoeba, whichever slot it holds. The drawer and
// the desk's own colliders are not part of this; they have Ignore and IgnoreMainColliders.
void DeskItem::LetThroughAreas(AmoebaMaker& amoeba, bool through) {
    for (engine::BoxCollider2D* area :
         {computerDeskArea.get(), drawingDeskArea.get(), bellDeskArea.get(), deliveryDeskArea.get()}) {
        if (!area) continue;
        if (through)
            Ignore(amoeba, area, true);
        else
            IgnoreUntilLeft(amoeba, area);
    }
    if (PathFinder* finder = amoeba.pathFinder()) {
        if (through)
            finder->AddIgnoreChildrenOf(&gameObject());
        else
            finder->RemoveIgnoreChildrenOf(&gameObject());
    }
}

// ---- Touches

bool DeskItem::HandleTouchDown(TouchInfo& info) {
    engine::Camera* camera = CameraManager::main();
    engine::CircleCollider2D* bell = bellCollider.get();
    if (camera && bell) {
        const Vector3 world = Flat(camera->ScreenToWorldPoint(Vector3(info.touchDownPosition, 0.0f)));
        const Vector3 centre = Flat(bell->transform().TransformPoint(Vector3(bell->offset(), 0.0f)));
        // The bell reacts in a circle enlarged for fingers: a radius of 0.5 at scale 2 with a
        // factor of 1.5 reaches 1.5 units. Squares are compared to avoid a root.
        const float reach = bell->radius() * bell->transform().lossyScale().x * expandBellTouchRadius;
        if (glm::dot(world - centre, world - centre) < reach * reach) RingBell();
    }
    // The touch goes on to the base class whether or not the bell rang, so ringing does not use it
    // up.
    return PlaygroundItem::HandleTouchDown(info);
}

void DeskItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    // A negative limit means no limit. At the limit the tap is still handled by the base class,
    // but no further amoeba is called.
    if (maxAmoebasAtOnce >= 0 && NumberInUse() >= maxAmoebasAtOnce) return;
    if (AmoebaMaker* amoeba =
            GetClosestAmoeba(nullptr, nullptr, false, std::type_index(typeid(DeskBehavior))))
        ActivateBehavior(*amoeba, true);
}
