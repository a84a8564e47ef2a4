// Use by amoebas: the in-use list, holds, putting away and regenerating, ignoring amoebas through
// physics layers, the nearest amoeba and sending one to explore the item.

#include <algorithm>
#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/log.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/ignore_amoeba_collisions.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item.h"

namespace {

// Compares by address, so an empty reference never matches.
bool Contains(const std::vector<engine::Ref<AmoebaMaker>>& list, const AmoebaMaker& amoeba) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<AmoebaMaker>& r) { return r.get() == &amoeba; });
}

void Remove(std::vector<engine::Ref<AmoebaMaker>>& list, const AmoebaMaker& amoeba) {
    std::erase_if(list, [&](const engine::Ref<AmoebaMaker>& r) { return r.get() == &amoeba; });
}

}  // namespace

// Also tidies the list: references to amoebas that are gone are dropped first, so they do not take
// up places. A negative limit means no limit and 0 admits nobody; with a limit of 2, a third
// amoeba is refused. An amoeba already using the item gets false too.
bool PlaygroundItem::CanUse(AmoebaMaker& amoeba) {
    std::erase_if(inUseByAmoebas, [](const engine::Ref<AmoebaMaker>& r) { return !r; });
    if (maxAmoebasAtOnce >= 0 && int(inUseByAmoebas.size()) >= maxAmoebasAtOnce) return false;
    return !Contains(inUseByAmoebas, amoeba);
}

// Does not check the limit, so callers ask CanUse first. Skipping duplicates makes each amoeba
// count once toward the limit.
void PlaygroundItem::AddInUse(AmoebaMaker& amoeba) {
    if (!Contains(inUseByAmoebas, amoeba)) inUseByAmoebas.emplace_back(&amoeba);
}

void PlaygroundItem::RemoveInUse(AmoebaMaker& amoeba) {
    Remove(inUseByAmoebas, amoeba);
}

bool PlaygroundItem::IsInUseByAmoeba(const AmoebaMaker& amoeba) const {
    return Contains(inUseByAmoebas, amoeba);
}

// Puts the item out of use: users are forgotten, motion stops and the original scale returns. The
// flag set here stays until Regenerate clears it.
void PlaygroundItem::Unuse() {
    inUseByAmoebas.clear();
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setAngularVelocity(0.0f);
        body->setVelocity({0.0f, 0.0f});
    }
    requiresRegenerate_ = true;
    RestoreOriginalScale();
}

void PlaygroundItem::Regenerate() {
    requiresRegenerate_ = false;
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setAngularVelocity(0.0f);
        body->setVelocity({0.0f, 0.0f});
    }
    // Both flags are cleared first so that a scaling cut short earlier does not carry on in the
    // fresh item. An item that does not scale in is left with no scaling running.
    scalingIn = false;
    scalingOut = false;
    if (scaleInWhenCreated) BeginScalingIn(true);
}

// Counts holds, since several can overlap. While the count is at least 1, HandleTouchDown refuses
// to start a drag.
void PlaygroundItem::ItemPickedUp(AmoebaSphere*, PlaygroundItem*, engine::Rigidbody2D*) {
    ++pickedUpCount;
    // The player lets go of an item an amoeba has taken.
    std::vector<int> pointers;
    // EndDrag shifts the trackers and lowers numberOfTouches, so the pointer IDs are copied before
    // it is called. Looping over the live trackers with fingers 7 and 9 would end 7, move 9 into
    // slot 0, and stop with 9 still dragging.
    for (int i = 0; i < numberOfTouches; ++i) pointers.push_back(touchTrackers[size_t(i)].pointerID);
    for (int pointer : pointers) EndDrag(pointer);
}

void PlaygroundItem::ItemDropped(AmoebaSphere*, PlaygroundItem*, engine::Rigidbody2D*) {
    // A drop without a matching pickup is logged and the count put back to 0. Left at -1, the next
    // pickup would only bring it to 0, and the player could drag an item an amoeba holds.
    if (--pickedUpCount < 0) {
        engine::Log::Error("Picked up count is negative!");
        pickedUpCount = 0;
    }
}

// ---- Ignoring amoebas

void PlaygroundItem::SetLayerToIgnoreAmoebaCollisions() {
    // An object sits on one layer at a time, so that layer has to cover all ignored amoebas
    // together. The list is therefore rebuilt on each call from what
    // PopulateIgnoreAmoebaCollisions adds plus the until-exited amoebas.
    if (collidersForIgnoringAmoebas.empty()) return;
    ignoreAmoebaCollisions.clear();
    PopulateIgnoreAmoebaCollisions(ignoreAmoebaCollisions);
    for (const auto& amoeba : ignoreUntilExitedAmoebas) ignoreAmoebaCollisions.push_back(amoeba);
    const int layer = LayerToIgnoreCollisionsWithAmoebas(ignoreAmoebaCollisions);
    // A negative result means there is no layer to use, and the colliders stay on the one they
    // have.
    if (layer < 0) return;
    for (const auto& collider : collidersForIgnoringAmoebas)
        if (engine::Collider2D* c = collider.get()) c->gameObject().setLayer(layer);
}

// Null arguments are skipped, so callers with fewer than three amoebas can pass null for the rest.
int PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(AmoebaMaker* amoebaA, AmoebaMaker* amoebaB,
                                                       AmoebaMaker* amoebaC) {
    std::vector<engine::Ref<AmoebaMaker>> list;
    for (AmoebaMaker* amoeba : {amoebaA, amoebaB, amoebaC})
        if (amoeba) list.emplace_back(amoeba);
    return LayerToIgnoreCollisionsWithAmoebas(list);
}

int PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(std::vector<engine::Ref<AmoebaMaker>>& amoebas) {
    return IgnoreAmoebaCollisions::LayerIgnoringAmoebas(amoebas);
}

// With immediateCalculation the overlap test runs at once, so an amoeba that does not touch the
// item is dropped again straight away. Without it the amoeba is ignored at least until the next
// update.
void PlaygroundItem::AddIgnoreAmoebaCollisionsUntilExited(AmoebaMaker& amoeba, bool immediateCalculation) {
    if (!Contains(ignoreUntilExitedAmoebas, amoeba)) ignoreUntilExitedAmoebas.emplace_back(&amoeba);
    if (immediateCalculation)
        UpdateIgnoreAmoebaCollisionsUntilExited(true);
    else
        SetLayerToIgnoreAmoebaCollisions();
}

// Changes only the list; the colliders keep their layer until SetLayerToIgnoreAmoebaCollisions
// next runs.
void PlaygroundItem::RemoveIgnoreAmoebaCollisionsUntilExited(AmoebaMaker& amoeba) {
    Remove(ignoreUntilExitedAmoebas, amoeba);
}

bool PlaygroundItem::IsIgnoringAmoebaCollisionsUntilExited(const AmoebaMaker& amoeba) const {
    return Contains(ignoreUntilExitedAmoebas, amoeba);
}

// Keeps an amoeba ignored while it overlaps at least one of the item's colliders, so the two are
// not made to collide while still inside each other. An amoeba that no longer exists counts as not
// overlapping and is dropped.
void PlaygroundItem::UpdateIgnoreAmoebaCollisionsUntilExited(bool alwaysSetLayer) {
    if (collidersForIgnoringAmoebas.empty()) return;
    bool changed = false;
    for (auto it = ignoreUntilExitedAmoebas.begin(); it != ignoreUntilExitedAmoebas.end();) {
        AmoebaMaker* amoeba = it->get();
        bool overlaps = false;
        if (amoeba)
            for (const auto& collider : collidersForIgnoringAmoebas) {
                engine::Collider2D* c = collider.get();
                if (c && amoeba->HasAmoebaOverlap(*c)) {
                    overlaps = true;
                    break;
                }
            }
        if (overlaps) {
            ++it;
        } else {
            // Erasing invalidates the iterator, so the loop continues from the one erase returns
            // and advances by itself only past kept entries.
            it = ignoreUntilExitedAmoebas.erase(it);
            changed = true;
        }
    }
    // A newly added amoeba that overlaps leaves the list unchanged during this pass, yet the layer
    // does not cover it. AddIgnoreAmoebaCollisionsUntilExited passes true for that case.
    if (alwaysSetLayer || changed) SetLayerToIgnoreAmoebaCollisions();
}

// ---- Nearest amoeba

float PlaygroundItem::DistanceToAmoebaSq(AmoebaMaker& amoeba) const {
    const engine::Vector3 c = amoeba.GetAmoebaWorldCenterPosition(false);
    const engine::Vector3 p = transform().position();
    const float dx = c.x - p.x, dy = c.y - p.y;
    // The squared distance is enough for comparing and saves the root: offsets of 3 and 4 give 25.
    // Depth is left out.
    return dx * dx + dy * dy;
}

// Looks only at amoebas using the item and returns null when none is left after the exclusion. On
// equal distances the earlier entry wins.
AmoebaMaker* PlaygroundItem::GetClosestInUseAmoeba(AmoebaMaker* excludeAmoeba) {
    AmoebaMaker* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : inUseByAmoebas) {
        AmoebaMaker* amoeba = ref.get();
        if (!amoeba || amoeba == excludeAmoeba) continue;
        const float d = DistanceToAmoebaSq(*amoeba);
        if (!best || d < bestDistance) {
            best = amoeba;
            bestDistance = d;
        }
    }
    return best;
}

// Searches all of the master's amoebas, not just the item's users. The two behaviour filters apply
// only to amoebas with a behaviour manager; one without passes both. Null comes back when there is
// no master or nobody qualifies.
AmoebaMaker* PlaygroundItem::GetClosestAmoeba(AmoebaMaker* excludeAmoebaA, AmoebaMaker* excludeAmoebaB,
                                              bool onlyIfNoHighPriorityBehavior,
                                              std::optional<std::type_index> nonActiveBehavior) {
    AmoebaMaster* master = amoebaMaster();
    if (!master) return nullptr;
    AmoebaMaker* best = nullptr;
    float bestDistance = 0.0f;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers) {
        if (!info || !info->amoebaController) continue;
        AmoebaMaker* amoeba = info->amoebaController->RegisteredObject().GetComponent<AmoebaMaker>();
        if (!amoeba || amoeba == excludeAmoebaA || amoeba == excludeAmoebaB) continue;
        BehaviorManager* behaviors = amoeba->behaviorManager();
        if (onlyIfNoHighPriorityBehavior && behaviors && behaviors->IsActiveBehaviorHighPriority()) continue;
        if (nonActiveBehavior && behaviors && behaviors->IsActiveBehaviorOfType(*nonActiveBehavior)) continue;
        const float d = DistanceToAmoebaSq(*amoeba);
        // A null best marks the first candidate, so the starting distance of 0 is never compared.
        if (!best || d < bestDistance) {
            best = amoeba;
            bestDistance = d;
        }
    }
    return best;
}

// Tries only the nearest amoeba, even one busy with a high-priority behaviour. If that one cannot
// explore, the result is false and no other amoeba is asked.
bool PlaygroundItem::StartExploratoryBehavior(bool userInitiated) {
    AmoebaMaker* amoeba = GetClosestAmoeba(nullptr, nullptr, false);
    BehaviorManager* behaviors = amoeba ? amoeba->behaviorManager() : nullptr;
    ExploreItemBehavior* explore = behaviors ? behaviors->GetBehavior<ExploreItemBehavior>() : nullptr;
    if (!explore) return false;
    // If the amoeba is already exploring this very item, the request counts as met and the running
    // session is not restarted. A session for another item does not match and goes on to be
    // replaced.
    if (BehaviorSessionInfo* session = explore->currentSessionInfo();
        explore->IsRunning() && session && session->parameters.playgroundItemParam.get() == this)
        return true;
    return behaviors->ReplaceActiveBehaviors<ExploreItemBehavior>(userInitiated, this, true);
}
