/*
 * Runs the aquarium: it tracks pellets in and around the tank, offers them to the fish, works the
 * feeder, and restores the fish's looks and the babies' births. A tracked pellet is in at most one
 * of containedFood, draggingFood and expellingFood; the Add methods move its record between them,
 * and FixedUpdate moves the pellets and decides when a record changes list. A feeder press starts
 * a countdown in Update, which ends in a new pellet that FixedUpdate pushes away. Start loads the
 * looks from the owned instance's config string, then sets up the babies. Touches steer the fish,
 * drop pellets and call an amoeba to feed.
 */
#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Splits keeping empty pieces: "a//b" on '/' gives "a", "", "b".
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    // The result has at least one piece: empty text gives one empty piece, and a trailing
    // separator adds one at the end. Callers can therefore check the format by counting pieces.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pieces;
}

// Works in the box's own frame, so rotation and scale are allowed for. Points on the edge count as
// inside, and depth is ignored.
bool InsideBox(const engine::BoxCollider2D& box, Vector3 world) {
    const Vector3 local = box.transform().InverseTransformPoint(world);
    const Vector2 p = Vector2(local.x, local.y) - box.offset();
    const Vector2 half = box.size() / 2.0f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

}  // namespace

// ---- TrackingFood and DispensingFood

FishAquariumItem::TrackingFood::TrackingFood(FishFoodItem& pellet)
    : food(&pellet), initialZ(pellet.transform().position().z) {}

void FishAquariumItem::TrackingFood::SetZPosition(float z) {
    if (FishFoodItem* pellet = food.get()) {
        const Vector3 p = pellet->transform().position();
        pellet->transform().setPosition(Vector3(p.x, p.y, z));
    }
}

// initialZ is read when the record is first made. Records are copied from list to list, so this is
// the depth from before the tank took hold of the pellet.
void FishAquariumItem::TrackingFood::RestoreZ() {
    SetZPosition(initialZ);
}

// Leaves an empty record behind, which the caller must erase. Copy `food` first if the pellet is
// still needed.
void FishAquariumItem::TrackingFood::Unuse() {
    if (FishFoodItem* pellet = food.get()) pellet->SetIsContainedInAquarium(false);
    food = {};
}

// Returns true when the push is over and the record can go: time is up, or the pellet is gone,
// inactive or in a drag.
bool FishAquariumItem::DispensingFood::MoveFood(Vector2 dir, float deltaTime) {
    FishFoodItem* pellet = food.get();
    if (!pellet || !pellet->gameObject().activeInHierarchy() || pellet->IsDragging()) return true;
    remain -= deltaTime;
    if (engine::Rigidbody2D* body = pellet->rb.get()) body->AddForce(dir * moveForce);
    return remain <= 0;
}

// ---- The item

void FishAquariumItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(false, false, false, true);
}

void FishAquariumItem::Start() {
    PlaygroundItem::Start();
    LoadFishSettings();
    SetupBabyFish();
}

void FishAquariumItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    // The enclosure was given a reference to this item, so it must drop it before the item goes.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void FishAquariumItem::ResetForMode() {
    feedingAmoebas.clear();
    if (engine::BoxCollider2D* water = swimmableCollider.get()) water->setIsTrigger(true);
    // Below zero means that no pellet is due; zero or more is a running countdown.
    dispenseFoodRemain = -1;
    lastDispensedFood = {};
}

void FishAquariumItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    ResetForMode();
    RemoveAllFood();
}

void FishAquariumItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    ResetForMode();
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<FishFoodItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<FishFoodItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // Cleared before it is filled, so a second setup does not list pellets twice. From here on
        // EnclosureChanged keeps it up to date.
        foodInPlayground.clear();
        for (FishFoodItem* pellet : home->GetItemsInEnclosure<FishFoodItem>())
            foodInPlayground.emplace_back(pellet);
    }
    SetFoodDepths();
    RemoveAllFood();
}

// Uses world depths, smaller being nearer to the camera. With border and feeder at 0.1, a dragged
// pellet goes to 0.09, in front of both. If the eyes come out at 0, a pellet in the water goes to
// (0 + 0.1) / 2 = 0.05.
void FishAquariumItem::SetFoodDepths() {
    // Starting from 0 means the result is never deeper than 0, whatever depths the fish report.
    float eyes = 0;
    for (const auto& fish : petFish)
        if (PetFish* f = fish.get()) eyes = std::min(eyes, f->GetEyeZ());
    float border = transform().position().z;
    if (engine::SpriteRenderer* look = aquariumBorder.get()) border = look->transform().position().z;
    float front = border;
    if (engine::BoxCollider2D* box = feeder.get()) front = std::min(front, box->transform().position().z);
    dragFoodZPosition = front - 0.01f;
    containedFoodZPosition = (eyes + border) / 2;
}

void FishAquariumItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The exact type is compared, so classes derived from FishFoodItem are left out; this check is
    // what makes the static_cast valid.
    if (!item || typeid(*item) != typeid(FishFoodItem)) return;
    auto* pellet = static_cast<FishFoodItem*>(item);
    // Removal also sweeps out references whose pellet no longer exists.
    if (type == Enclosure::ChangeListenerType::ItemRemoved)
        std::erase_if(foodInPlayground, [&](const auto& r) { return !r.get() || r.get() == pellet; });
    else
        foodInPlayground.emplace_back(pellet);
}

void FishAquariumItem::Update() {
    PlaygroundItem::Update();
    UpdateBabyFish();
    // A pooled pellet goes inactive rather than away, so its reference would not empty by itself.
    if (FishFoodItem* last = lastDispensedFood.get(); last && !last->gameObject().activeSelf())
        lastDispensedFood = {};
    // Pellets are offered again each frame, so a fish that had no wish for one can still take it
    // later. The index is checked against the current size, which holds up if a fish's answer
    // changes the list.
    for (size_t i = 0; i < containedFood.size(); ++i)
        if (FishFoodItem* pellet = containedFood[i].food.get()) SetEatTarget(*pellet);
    if (dispenseFoodRemain >= 0) {
        dispenseFoodRemain -= engine::Time::deltaTime();
        // The countdown passes zero once and then stays negative, so one request gives one pellet.
        if (dispenseFoodRemain < 0) DispenseFood();
    }
}

// Handles the four lists in turn: fresh pellets are pushed from the feeder, dragged ones checked,
// contained ones held in place, expelled ones driven out. A branch that takes its record out of
// the list must not advance `i`, as the next record has moved into that slot.
void FishAquariumItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    const float step = engine::Time::fixedDeltaTime();
    const Vector3 left3 = transform().TransformDirection(Vector3(-1, 0, 0));
    const Vector2 left(left3.x, left3.y);
    std::erase_if(dispensingFood, [&](DispensingFood& d) { return d.MoveFood(left, step); });

    for (size_t i = 0; i < draggingFood.size();) {
        FishFoodItem* pellet = draggingFood[i].food.get();
        if (!pellet) {
            draggingFood.erase(draggingFood.begin() + long(i));
        } else if (pellet->IsDragging()) {
            if (IsFoodTouchingAquarium(*pellet)) {
                ++i;
            } else {
                // Dragged clear of the tank, the pellet becomes solid again and gets its old depth
                // back.
                if (engine::CircleCollider2D* c = pellet->collider.get()) c->setIsTrigger(false);
                EndDraggingFood(*pellet);
            }
        } else {
            // Let go while over the tank. DropFood moves the record to another list, which
            // shortens this one; the loop relies on a pellet being in one list at a time, or it
            // would not end.
            DropFood(*pellet);
        }
    }

    for (size_t i = 0; i < containedFood.size();) {
        FishFoodItem* pellet = containedFood[i].food.get();
        if (!pellet) {
            containedFood.erase(containedFood.begin() + long(i));
        } else if (pellet->IsDragging()) {
            AddDraggingFood(*pellet);
        } else {
            // The place is kept in the item's frame, so the pellet follows when the tank moves or
            // turns.
            const Vector3 at = transform().TransformPoint(containedFood[i].containedLocalPosition);
            if (engine::Rigidbody2D* body = pellet->rb.get()) body->MovePosition(Vector2(at.x, at.y));
            ++i;
        }
    }

    engine::BoxCollider2D* tank = fullCollider.get();
    for (size_t i = 0; i < expellingFood.size();) {
        FishFoodItem* pellet = expellingFood[i].food.get();
        if (!pellet) {
            expellingFood.erase(expellingFood.begin() + long(i));
        } else if (pellet->IsDragging()) {
            AddDraggingFood(*pellet);
        } else if (tank && IsFoodTouchingAquarium(*pellet)) {
            const Vector3 p = FullLocal(pellet->transform().position());
            const Vector2 o = tank->offset(), half = tank->size() / 2.0f;
            // Distances to the four edges, in the tank's frame. A pellet at (29.5, 3) in the 60 by
            // 40 tank has dR = 0.5 as the smallest and is pushed right. Top is the default, so it
            // also wins a tie with bottom.
            const float dL = std::abs(p.x - (o.x - half.x)), dR = std::abs(p.x - (o.x + half.x));
            const float dB = std::abs(p.y - (o.y - half.y)), dT = std::abs(p.y - (o.y + half.y));
            Vector3 axis(0, 1, 0);
            if (dL < dR && dL < dB && dL < dT)
                axis = Vector3(-1, 0, 0);
            else if (dR < dB && dR < dT)
                axis = Vector3(1, 0, 0);
            else if (dB < dT)
                axis = Vector3(0, -1, 0);
            const Vector3 world = tank->transform().rotation() * axis;
            // Applied again in each physics step until the pellet no longer touches the tank.
            if (engine::Rigidbody2D* body = pellet->rb.get())
                body->AddForce(Vector2(world.x, world.y) * expelForce);
            ++i;
        } else {
            // Clear of the tank, or no tank to leave: the pellet turns solid again.
            RemoveExpellingFood(*pellet);
        }
    }
}

// Takes over a pellet that is being dragged against the tank; one that merely bumps into it stays
// an ordinary solid body. AddDraggingFood turns its collider into a trigger, so it can then be
// pulled in through the wall.
void FishAquariumItem::ContactWith(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || !GlobalTags::IsPlaygroundItemTag(*other)) return;
    for (const auto& ref : foodInPlayground) {
        FishFoodItem* pellet = ref.get();
        if (pellet && &pellet->gameObject() == other && pellet->IsDragging()) {
            AddDraggingFood(*pellet);
            return;
        }
    }
}

void FishAquariumItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    ContactWith(collision);
}

void FishAquariumItem::OnCollisionStay2D(const engine::Collision2D& collision) {
    // Needed beside the enter event: a drag can begin while the pellet already rests against the
    // tank.
    ContactWith(collision);
}

// ---- Touches

bool FishAquariumItem::HandleTouchDown(TouchInfo& info) {
    SetFishTargetPosition(Vector3(info.touchPosition, 0), true);
    if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
    return PlaygroundItem::HandleTouchDown(info);
}

void FishAquariumItem::HandleTouchMove(TouchInfo& info) {
    PlaygroundItem::HandleTouchMove(info);
    SetFishTargetPosition(Vector3(info.touchPosition, 0), true);
}

void FishAquariumItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    if (engine::Camera* camera = CameraManager::main()) {
        const Vector3 point = camera->ScreenToWorldPoint(Vector3(info.touchPosition, 0));
        // A tap on the frame or the feeder drops no pellet but still calls an amoeba below.
        if (IsInsideSwimmableArea(point))
            if (TransientPlaygroundItems* pool = transientItems())
                if (PlaygroundItemContainer* made =
                        pool->NewItem<FishFoodItem>(Vector3(point.x, point.y, 0), false, true))
                    if (auto* pellet = dynamic_cast<FishFoodItem*>(made->playgroundItem.get())) {
                        // Skips the dragging stage: the pellet is held in the water at once, moved
                        // inwards if the tap was close to the edge.
                        AddContainedFood(*pellet);
                        if (foodDropAudio) PlayAudioClip(foodDropAudio, -1);
                    }
    }
    // Runs for taps in the water too, so a tap can both feed the fish and send the closest amoeba
    // to feed them.
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

bool FishAquariumItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    // False when the amoeba has no behaviour manager; otherwise the manager's own answer.
    return manager && manager->ReplaceActiveBehaviors<AquariumBehavior>(userInitiated, this, true);
}

void FishAquariumItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    // An amoeba that no longer uses the tank loses its side and spot, so a later lookup finds no
    // record.
    RemoveFeedingAmoeba(amoeba);
}

// ---- For the fish

void FishAquariumItem::EatFood(FishFoodItem& food, PetFish*) {
    // The record goes first, so Update cannot offer the eaten pellet again, and the contained flag
    // is cleared before the pellet returns to the pool for reuse.
    RemoveFoodFromList(food, containedFood);
    RemoveFoodFromList(food, draggingFood);
    RemoveFoodFromList(food, expellingFood);
    ClearEatTarget(food);
    InactivateFood(food);
}

void FishAquariumItem::InactivateFood(FishFoodItem& food) {
    // Hands the pellet back to the pool; without a pool nothing happens.
    if (TransientPlaygroundItems* pool = transientItems()) pool->InactivateItem(food, false);
}

void FishAquariumItem::SetEatTarget(FishFoodItem& food) {
    // Inactive fish are passed over, which keeps babies not yet born from claiming food.
    for (const auto& ref : petFish)
        if (PetFish* fish = ref.get(); fish && fish->gameObject().activeInHierarchy())
            fish->SetTargetFoodIfDesired(food);
}

void FishAquariumItem::ClearEatTarget(FishFoodItem& food) {
    for (const auto& ref : petFish)
        if (PetFish* fish = ref.get(); fish && fish->gameObject().activeInHierarchy())
            fish->ClearTargetFoodIfMatches(food);
}

// With `screenPosition` set, `localPos` holds screen coordinates and is converted to the item's
// frame first; without a main camera the fish keep their old target.
void FishAquariumItem::SetFishTargetPosition(Vector3 localPos, bool screenPosition) {
    if (screenPosition) {
        engine::Camera* camera = CameraManager::main();
        if (!camera) return;
        localPos =
            transform().InverseTransformPoint(camera->ScreenToWorldPoint(Vector3(localPos.x, localPos.y, 0)));
    }
    // Unborn babies get the target as well, since activity is not checked here.
    for (const auto& ref : petFish)
        if (PetFish* fish = ref.get()) fish->setTargetLocalPosition(localPos);
}

// ---- Feeder and pellets

void FishAquariumItem::RequestDispenseFood() {
    // The pellet follows after this delay. Pressing again before it ends restarts the delay, so
    // two quick presses give one pellet.
    dispenseFoodRemain = dispenseFoodDuration;
    if (feederPressAudio) PlayAudioClip(feederPressAudio, -1);
}

void FishAquariumItem::DispenseFood() {
    engine::BoxCollider2D* box = feeder.get();
    TransientPlaygroundItems* pool = transientItems();
    if (!box || !pool) return;
    const Vector2 o = box->offset(), s = box->size();
    // Keeps to the middle two thirds of the feeder's height: for a height of 10, at most 3.33
    // above or below the centre.
    const float u = engine::Random::Range(-s.y / 3, s.y / 3);
    // The pellet appears on the feeder's left edge, the side towards which FixedUpdate pushes it.
    const Vector3 point = box->transform().TransformPoint(Vector3(o.x - s.x / 2, o.y + u, 0));
    PlaygroundItemContainer* made = pool->NewItem<FishFoodItem>(point, false, true);
    auto* pellet = made ? dynamic_cast<FishFoodItem*>(made->playgroundItem.get()) : nullptr;
    if (!pellet) return;
    lastDispensedFood = pellet;
    // This list only carries the push and is separate from the three tank lists, so the pellet can
    // be picked up or dragged meanwhile.
    dispensingFood.emplace_back(*pellet);
}

bool FishAquariumItem::IsInsideSwimmableArea(Vector3 worldPos) const {
    const engine::BoxCollider2D* water = swimmableCollider.get();
    return water && InsideBox(*water, worldPos);
}

Vector3 FishAquariumItem::FullLocal(Vector3 world) const {
    const engine::BoxCollider2D* tank = fullCollider.get();
    // Without a tank collider the item's own frame stands in.
    return tank ? tank->transform().InverseTransformPoint(world) : transform().InverseTransformPoint(world);
}

bool FishAquariumItem::IsFoodTouchingAquarium(FishFoodItem& food) const {
    const engine::BoxCollider2D* tank = fullCollider.get();
    if (!tank) return false;
    const Vector3 local = FullLocal(food.transform().position());
    const Vector2 p = Vector2(local.x, local.y) - tank->offset();
    // The pellet's diameter in the tank's units; x stands for the scale on both axes.
    const float d = 2 * food.FoodRadius() / tank->transform().lossyScale().x;
    // The tank grown by the pellet's radius plus 0.5. With radius 1 and scale 1 the limits are (60
    // + 2 + 1) / 2 = 31.5 and 21.5, so a pellet is let go a little after it stops touching.
    return std::abs(p.x) <= (tank->size().x + d + 1) / 2 && std::abs(p.y) <= (tank->size().y + d + 1) / 2;
}

bool FishAquariumItem::ShouldFoodBeKeptInside(FishFoodItem& food) const {
    const engine::BoxCollider2D* tank = fullCollider.get();
    if (!tank) return false;
    const Vector3 local = FullLocal(food.transform().position());
    const Vector2 p = Vector2(local.x, local.y) - tank->offset();
    const float d = 2 * food.FoodRadius() / tank->transform().lossyScale().x;
    // The tank shrunk by the radius: with radius 1, up to 29 across and 19 up. A pellet that
    // overlaps the edge fails the test and DropFood expels it.
    return std::abs(p.x) <= (tank->size().x - d) / 2 && std::abs(p.y) <= (tank->size().y - d) / 2;
}

void FishAquariumItem::DropFood(FishFoodItem& food) {
    if (ShouldFoodBeKeptInside(food))
        AddContainedFood(food);
    else
        AddExpellingFood(food);
}

FishAquariumItem::TrackingFood* FishAquariumItem::Find(std::vector<TrackingFood>& list,
                                                       const FishFoodItem& food) {
    // The pointer leads into the list and holds only until the list changes.
    for (TrackingFood& record : list)
        if (record.food.get() == &food) return &record;
    return nullptr;
}

std::optional<FishAquariumItem::TrackingFood> FishAquariumItem::RemoveFoodFromList(
    FishFoodItem& food, std::vector<TrackingFood>& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->food.get() != &food) continue;
        // The list is recognised by its address: leaving containedFood is the one removal that
        // must clear the pellet's flag.
        if (&list == &containedFood) food.SetIsContainedInAquarium(false);
        // Copied out before the erase, so the caller can pass the record on with its original
        // depth.
        TrackingFood record = *it;
        list.erase(it);
        return record;
    }
    return std::nullopt;
}

FishAquariumItem::TrackingFood& FishAquariumItem::AddContainedFood(FishFoodItem& food) {
    // A pellet that is already held keeps its place; it is not clamped again.
    if (TrackingFood* known = Find(containedFood, food)) return *known;
    std::optional<TrackingFood> record = RemoveFoodFromList(food, draggingFood);
    if (!record) record = RemoveFoodFromList(food, expellingFood);
    // A new record is made only for a pellet from outside the lists, and it notes the depth the
    // pellet has now.
    if (!record) record.emplace(food);
    containedFood.push_back(*record);
    food.SetIsContainedInAquarium(true);
    // Leftover speed would work against FixedUpdate, which moves the pellet back to its held
    // place.
    food.ClearVelocities();
    TrackingFood& held = containedFood.back();
    if (const engine::BoxCollider2D* water = swimmableCollider.get()) {
        const Vector3 local = water->transform().InverseTransformPoint(food.transform().position());
        const float q = food.FoodRadius() / water->transform().lossyScale().x;
        const Vector2 o = water->offset(), half = water->size() / 2.0f;
        // Keeps the whole pellet in the water: with radius 1 and water 55 wide, x stays within
        // 26.5, so one let go at 28.5 is moved in by 2. The max covers water narrower than the
        // pellet, as std::clamp must not get a lower bound above the upper one.
        const float x = std::clamp(local.x, o.x - half.x + q, std::max(o.x - half.x + q, o.x + half.x - q));
        const float y = std::clamp(local.y, o.y - half.y + q, std::max(o.y - half.y + q, o.y + half.y - q));
        Vector3 world = water->transform().TransformPoint(Vector3(x, y, local.z));
        // Depth is set in world units before the conversion, so the stored place already includes
        // it.
        world.z = containedFoodZPosition;
        held.containedLocalPosition = transform().InverseTransformPoint(world);
    }
    held.SetZPosition(containedFoodZPosition);
    return held;
}

FishAquariumItem::TrackingFood& FishAquariumItem::AddDraggingFood(FishFoodItem& food) {
    if (TrackingFood* known = Find(draggingFood, food)) return *known;
    // Leaving containedFood also clears the pellet's contained flag, so fish and behaviours see it
    // as out of the water.
    std::optional<TrackingFood> record = RemoveFoodFromList(food, containedFood);
    if (!record) record = RemoveFoodFromList(food, expellingFood);
    if (!record) record.emplace(food);
    draggingFood.push_back(*record);
    // Fish stop chasing the pellet as soon as it is held; otherwise they would follow the finger.
    ClearEatTarget(food);
    food.ClearVelocities();
    // As a trigger the pellet passes through the tank's wall. EndDraggingFood does not undo this,
    // so FixedUpdate makes it solid before that call.
    if (engine::CircleCollider2D* c = food.collider.get()) c->setIsTrigger(true);
    draggingFood.back().SetZPosition(dragFoodZPosition);
    return draggingFood.back();
}

FishAquariumItem::TrackingFood& FishAquariumItem::AddExpellingFood(FishFoodItem& food) {
    if (TrackingFood* known = Find(expellingFood, food)) return *known;
    std::optional<TrackingFood> record = RemoveFoodFromList(food, containedFood);
    if (!record) record = RemoveFoodFromList(food, draggingFood);
    if (!record) record.emplace(food);
    expellingFood.push_back(*record);
    // Must be a trigger, or the solid tank would block the push that drives it out.
    if (engine::CircleCollider2D* c = food.collider.get()) c->setIsTrigger(true);
    food.ClearVelocities();
    ClearEatTarget(food);
    return expellingFood.back();
}

void FishAquariumItem::EndDraggingFood(FishFoodItem& food) {
    for (auto it = draggingFood.begin(); it != draggingFood.end(); ++it)
        if (it->food.get() == &food) {
            // Before the erase, because the old depth is stored in the record.
            it->RestoreZ();
            draggingFood.erase(it);
            // The erase has made `it` invalid, so the loop must end here.
            return;
        }
}

bool FishAquariumItem::RemoveExpellingFood(FishFoodItem& food) {
    for (auto it = expellingFood.begin(); it != expellingFood.end(); ++it)
        if (it->food.get() == &food) {
            // The counterpart of AddExpellingFood: outside the tank the pellet collides again.
            if (engine::CircleCollider2D* c = food.collider.get()) c->setIsTrigger(false);
            expellingFood.erase(it);
            return true;
        }
    return false;
}

// Returns the pellets in the three tank lists to the pool. They are gathered first and handed back
// after the lists are empty, so anything their deactivation sets off finds no half-cleared
// records.
void FishAquariumItem::RemoveAllFood() {
    std::vector<engine::Ref<FishFoodItem>> pellets;
    for (std::vector<TrackingFood>* list : {&containedFood, &draggingFood, &expellingFood})
        for (TrackingFood& record : *list) {
            // Unuse empties the record's reference, so it has to be copied before.
            pellets.push_back(record.food);
            record.Unuse();
        }
    containedFood.clear();
    draggingFood.clear();
    expellingFood.clear();
    for (const auto& ref : pellets)
        if (FishFoodItem* pellet = ref.get()) InactivateFood(*pellet);
}

// Forgets dragged and contained pellets but leaves them in the playground, unlike RemoveAllFood,
// which pools them. Pellets on their way out stay tracked.
void FishAquariumItem::ClearAllFood() {
    for (TrackingFood& record : draggingFood) record.Unuse();
    for (TrackingFood& record : containedFood) {
        if (FishFoodItem* pellet = record.food.get()) ClearEatTarget(*pellet);
        record.Unuse();
    }
    draggingFood.clear();
    containedFood.clear();
}

// ---- For other creatures

PetFish* FishAquariumItem::GetRandomFish() const {
    // Null for an empty list or a fish that is gone. The pick may also be a baby that is still
    // inactive.
    if (petFish.empty()) return nullptr;
    return petFish[size_t(engine::Random::Range(0, int(petFish.size())))].get();
}

bool FishAquariumItem::IsPartOfAquarium(const engine::GameObject* obj) const {
    if (!obj) return false;
    if (obj == &gameObject()) return true;
    // Looks one level up: water, feeder and the fish themselves count, while deeper parts such as
    // a fish's fins do not.
    const engine::Transform* parent = obj->transform().parent();
    return parent == &transform();
}

// ---- The fish's looks

int FishAquariumItem::GetUniqueIndex(std::vector<bool>& usedIndices) {
    const int n = int(usedIndices.size());
    if (n == 0) {
        engine::Log::Error("GetUniqueIndex was given an empty list; index 0 is used");
        return 0;
    }
    // Starts at a random index and goes round to the first free one: with 6 entries, start 4 and
    // both 4 and 5 taken, the result is 0. When none is free the start itself is returned, so
    // repeats begin only after the list is used up.
    const int start = engine::Random::Range(0, n);
    for (int i = 0; i < n; ++i) {
        const int index = (start + i) % n;
        if (!usedIndices[size_t(index)]) {
            usedIndices[size_t(index)] = true;
            return index;
        }
    }
    return start;
}

std::string FishAquariumItem::ColorString(const engine::Color& color) {
    // Alpha is not stored; StringToColor sets it to 1. The commas mean that the config's own
    // separators must be other characters, or the pieces would be cut in the wrong places.
    return engine::StringFormat("{0:G7},{1:G7},{2:G7}", color.r, color.g, color.b);
}

engine::Color FishAquariumItem::StringToColor(const std::string& str) {
    const std::vector<std::string> parts = SplitKeepingEmpty(str, ',');
    if (parts.size() != 3) {
        engine::Log::Error("Incorrect number of components for color: " + str);
        // A malformed colour becomes white and is logged; it does not make ReadFishSettings fail.
        return engine::Color::white();
    }
    float rgb[3];
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<float> value = engine::ParseFloat(parts[i]);
        if (!value) {
            engine::Log::Error("Failed to parse color: " + str);
            return engine::Color::white();
        }
        rgb[i] = *value;
    }
    return engine::Color(rgb[0], rgb[1], rgb[2], 1);
}

// Draws body colours and skins without repeats while they last; pupil colours may repeat. The fish
// are not touched here: the looks go into the config string, and ReadFishSettings applies them.
void FishAquariumItem::CreateInitialSettings() {
    std::vector<bool> bodyUsed(bodyColors.size(), false), skinUsed(fishSkins.size(), false);
    std::string config;
    for (size_t i = 0; i < petFish.size(); ++i) {
        const int body = GetUniqueIndex(bodyUsed);
        const int pupil = pupilColors.empty() ? 0 : engine::Random::Range(0, int(pupilColors.size()));
        const int skin = GetUniqueIndex(skinUsed);
        // Put between fish and not after the last, since a trailing separator would count as one
        // more fish.
        if (!config.empty()) config += configFishSeparator;
        const engine::Color bodyColor =
            bodyColors.empty() ? engine::Color::white() : bodyColors[size_t(body)];
        const engine::Color pupilColor =
            pupilColors.empty() ? engine::Color::black() : pupilColors[size_t(pupil)];
        config += std::string(configBodyColor) + configEquals + ColorString(bodyColor) +
                  configInternalSeparator + configEyeColor + configEquals + ColorString(pupilColor) +
                  configInternalSeparator + configSkin + configEquals + std::to_string(skin);
    }
    // Without an owned instance the string is dropped.
    if (ownedInstance) ownedInstance->SetConfigString(config);
}

// Applies the looks while it parses, so a false result can leave some fish already changed. Pieces
// belong to petFish by position, so the order of the fish must stay the same between sessions.
bool FishAquariumItem::ReadFishSettings(const std::string& config) {
    const std::vector<std::string> pieces = SplitKeepingEmpty(config, configFishSeparator);
    if (pieces.size() != petFish.size()) {
        engine::Log::Error("Fish config string has " + std::to_string(pieces.size()) + " fish, but " +
                           std::to_string(petFish.size()) + " are required: " + config);
        return false;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string index = std::to_string(i);
        const std::vector<std::string> parts = SplitKeepingEmpty(pieces[i], configInternalSeparator);
        if (parts.size() != 3) {
            engine::Log::Error("Fish number " + index +
                               " does not have correct number of components: " + pieces[i]);
            return false;
        }
        PetFish* fish = petFish[i].get();
        // The three parts may come in any order, as each is recognised by its key.
        for (const std::string& part : parts) {
            const std::vector<std::string> keyValue = SplitKeepingEmpty(part, configEquals);
            if (keyValue.size() != 2) {
                engine::Log::Error("A component of fish " + index +
                                   " does not have the correct format (key=value): " + part);
                return false;
            }
            const std::string& key = keyValue[0];
            const std::string& value = keyValue[1];
            if (key == configBodyColor) {
                if (fish) fish->setBodyColor(StringToColor(value));
            } else if (key == configEyeColor) {
                if (fish) fish->setPupilColor(StringToColor(value));
            } else if (key == configSkin) {
                const std::optional<int> skin = engine::ParseInt(value);
                // With six skins, 0 to 5 are accepted. The range check protects the index into
                // fishSkins below.
                if (!skin || *skin < 0 || *skin >= int(fishSkins.size())) {
                    engine::Log::Error("Could not parse skin string to valid (in-range) index: " + part);
                    return false;
                }
                if (fish) fish->setSkinSprite(fishSkins[size_t(*skin)]);
            } else {
                engine::Log::Error("Unrecognized key value for fish " + index + ": " + part);
                return false;
            }
        }
    }
    return true;
}

void FishAquariumItem::LoadFishSettings() {
    // Read anew on each call, because CreateInitialSettings replaces the string in between.
    auto current = [&]() { return ownedInstance ? ownedInstance->ConfigString() : std::string(); };
    if (current().empty()) CreateInitialSettings();
    if (ReadFishSettings(current())) return;
    // A string that cannot be read is replaced by new random looks, which also overwrite whatever
    // the failed attempt applied. There is a single retry, so a second failure leaves the fish as
    // they are.
    CreateInitialSettings();
    ReadFishSettings(current());
}

// ---- Baby fish

void FishAquariumItem::SetupBabyFish() {
    // Runs parallel to babyFish, one entry per baby; an empty entry means already born, so
    // UpdateBabyFish skips it.
    babyBirthDate.clear();
    if (babyFish.empty()) return;
    // Without an owned instance the count starts now, so the babies begin unborn.
    const engine::DateTime bought = ownedInstance ? ownedInstance->buyDate : engine::DateTime::Now();
    const engine::DateTime now = engine::DateTime::Now();
    for (size_t i = 0; i < babyFish.size(); ++i) {
        // The first baby is due one babyBirthDays after purchase, the second after two, and so on.
        const engine::DateTime due = bought.AddDays(double(i + 1) * babyBirthDays);
        PetFish* baby = babyFish[i].get();
        if (now >= due) {
            // A baby that came due before this setup is simply there; StartBirth runs only for
            // births during play.
            if (baby) baby->gameObject().SetActive(true);
            babyBirthDate.emplace_back(std::nullopt);
        } else {
            if (baby) baby->gameObject().SetActive(false);
            babyBirthDate.emplace_back(due);
        }
    }
}

void FishAquariumItem::UpdateBabyFish() {
    if (babyBirthDate.empty()) return;
    const engine::DateTime now = engine::DateTime::Now();
    for (size_t i = 0; i < babyBirthDate.size() && i < babyFish.size(); ++i) {
        PetFish* baby = babyFish[i].get();
        // Skips babies that are born, gone or already active, so a birth is started once.
        if (!babyBirthDate[i] || !baby || baby->gameObject().activeSelf()) continue;
        if (now >= *babyBirthDate[i]) {
            baby->gameObject().SetActive(true);
            // Called after SetActive, so the fish is active when its birth begins.
            baby->StartBirth();
            babyBirthDate[i].reset();
        }
    }
}
