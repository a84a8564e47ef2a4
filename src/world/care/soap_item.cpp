/*
 * Turns physics contacts and drag events into washing, egg scrubbing and collision changes.
 * Washing runs from trigger contacts alone, dragged or not, while scrubbing is measured in Update
 * and settled by ApplyDragWindow. A drag begins by making known obstacles passable. Its end moves
 * them, with the scene's amoebas, into two restoring lists, which FixedUpdate works through until
 * both are empty. The egg, shell and nest lists feed all of this, so enclosure events must keep
 * them current after Start has filled them.
 */
#include "world/care/soap_item.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/shell/constants/global_layers.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/care/bird_nest_item.h"
#include "world/care/egg_cracked_item.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Planar(const Vector3& v) {
    return Vector2(v.x, v.y);
}

// Compares by object identity. Null or expired references in the list simply fail to match, so
// callers need not prune first.
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
}
template <class T>
void Remove(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [&](const engine::Ref<T>& r) { return r.get() == item; });
}

// Null entries and controllers whose amoebaMaker is of another type are left out, so callers can
// dereference every result. A missing master gives an empty list.
std::vector<AmoebaMaker*> SceneAmoebas(AmoebaMaster* master) {
    std::vector<AmoebaMaker*> amoebas;
    if (!master) return amoebas;
    for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers)
        if (entry)
            if (auto* amoeba = dynamic_cast<AmoebaMaker*>(entry->amoebaMaker)) amoebas.push_back(amoeba);
    return amoebas;
}

}  // namespace

// Copies the collider reference and the filter but no run state: item lists, restoring lists and
// registration flags start empty or false. The copy registers itself and gathers its own lists in
// its own Start.
SoapItem::SoapItem(const SoapItem& other)
    : BallItem(other),
      Enclosure::ChangeListener(other),
      AmoebaMaster::AmoebaActivatedListener(other),
      mainCollider(other.mainCollider),
      contactFilter(other.contactFilter) {}

void SoapItem::Awake() {
    BallItem::Awake();
    // A collider that is already assigned wins; the lookup is only the fallback.
    if (!mainCollider.get()) mainCollider = gameObject().GetComponent<engine::Collider2D>();
}

bool SoapItem::InPlayground() {
    return amoebaPlayground() != nullptr;
}

void SoapItem::Start() {
    BallItem::Start();
    SetDraggable(true, true, false, true);
    // Outside a playground nothing is registered and the lists stay empty, so the later drag steps
    // find no eggs or nests to work on.
    if (!InPlayground()) return;
    if (Enclosure* home = enclosure()) {
        using Type = Enclosure::ChangeListenerType;
        home->AddChangeListener<EggItem>(*this, Type::ItemAdded);
        home->AddChangeListener<EggItem>(*this, Type::ItemRemoved);
        home->AddChangeListener<EggNestItem>(*this, Type::ItemAdded);
        home->AddChangeListener<EggNestItem>(*this, Type::ItemRemoved);
        home->AddChangeListener<EggCrackedItem>(*this, Type::ItemAdded);
        home->AddChangeListener<EggCrackedItem>(*this, Type::ItemRemoved);
        // Only removal matters for bird nests. They enter ignoredBirdNests through the egg nest
        // they replaced, not through their own arrival.
        home->AddChangeListener<BirdNestItem>(*this, Type::ItemRemoved);
        registeredWithEnclosure_ = true;
        // Emptied first so that the snapshot below holds each present item once, whatever was in
        // the lists before.
        allEggs.clear();
        allCrackedEggs.clear();
        allNests.clear();
        for (EggItem* egg : home->GetItemsInEnclosure<EggItem>()) allEggs.emplace_back(egg);
        for (EggCrackedItem* shell : home->GetItemsInEnclosure<EggCrackedItem>())
            allCrackedEggs.emplace_back(shell);
        for (EggNestItem* nest : home->GetItemsInEnclosure<EggNestItem>()) allNests.emplace_back(nest);
    }
    if (AmoebaMaster* master = amoebaMaster()) {
        master->AddAmoebaActivatedListener(this);
        registeredWithMaster_ = true;
    }
}

void SoapItem::OnDestroy() {
    BallItem::OnDestroy();
    // The flags record what Start really registered, and the owner is looked up again because it
    // may be gone by now.
    if (registeredWithEnclosure_)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    if (registeredWithMaster_)
        if (AmoebaMaster* master = amoebaMaster()) master->RemoveAmoebaActivatedListener(this);
    registeredWithEnclosure_ = registeredWithMaster_ = false;
}

// ---- Washing amoebas

void SoapItem::OnTriggerEnter2D(engine::Collider2D& other) {
    HandleContact(other);
}

// Finds the amoeba from the layer of the touching object, so contact with any of its body parts
// leads to the same CleanInfo entry. Contacts on other layers are ignored.
void SoapItem::HandleContact(engine::Collider2D& other) {
    AmoebaMaster* master = amoebaMaster();
    if (!master) return;
    auto* amoeba = dynamic_cast<AmoebaMaker*>(master->GetAmoebaFromLayer(other.gameObject().layer()));
    if (!amoeba) return;
    auto info = std::find_if(amoebaInfo.begin(), amoebaInfo.end(),
                             [&](const CleanInfo& entry) { return entry.amoeba.get() == amoeba; });
    if (info == amoebaInfo.end()) {
        amoebaInfo.push_back(CleanInfo{engine::Ref<AmoebaMaker>(amoeba), -1});
        // push_back may move the storage, so the iterator is taken afresh.
        info = amoebaInfo.end() - 1;
    }
    if (BehaviorManager* behaviors = amoeba->behaviorManager(); behaviors && behaviors->CanPet())
        amoeba->BeginPetMovement(true);
    const int frame = int(engine::Time::frameCount());
    // Several body parts can touch in one frame. Three contacts in frame 120 add -0.8 once, not
    // -2.4; the next contact in frame 121 adds it again. The starting value of -1 lets the first
    // contact count.
    if (info->lastCleanFrame != frame) {
        if (amoeba->stateDynamics) amoeba->stateDynamics->AddStateUnits("drt", dirtinessUnitsForClean);
        info->lastCleanFrame = frame;
    }
}

// ---- Scrubbing eggs

void SoapItem::Update() {
    BallItem::Update();
    if (!IsDragging()) return;
    // Unscaled time, so the window does not stretch or shrink with the game's time scale.
    dragDistanceRemain -= engine::Time::unscaledDeltaTime();
    const Vector2 p = Planar(transform().position());
    const Vector2 step = p - lastDragPosition;
    // Adds up path length, not net displacement, so rubbing back and forth over one spot counts in
    // full.
    dragDistance += std::sqrt(step.x * step.x + step.y * step.y);
    lastDragPosition = p;
    if (engine::Collider2D* own = mainCollider.get()) {
        for (const engine::Ref<EggItem>& ref : allEggs) {
            EggItem* egg = ref.get();
            if (!egg || Contains(dragCleanedEggs, egg)) continue;
            // The egg's own position must lie inside the soap's collider; touching its edge is not
            // enough. One such frame enters the egg for the whole window.
            if (own->OverlapPoint(Planar(egg->transform().position()))) dragCleanedEggs.emplace_back(egg);
        }
    }
    if (dragDistanceRemain <= 0) ApplyDragWindow();
}

void SoapItem::ResetDragWindow() {
    dragDistance = 0;
    dragDistanceRemain = dragDistanceDuration;
    // Measuring restarts from the present position; otherwise the first step would include the
    // distance from wherever the last drag stopped.
    lastDragPosition = Planar(transform().position());
    dragCleanedEggs.clear();
}

// Settles the window, full or cut short by release, and opens a new one. Each egg's credit is the
// elapsed share of seven seconds: 0.25 s gives about 0.036.
void SoapItem::ApplyDragWindow() {
    const float elapsed = dragDistanceDuration - dragDistanceRemain;
    // The required distance shrinks with a short window but never grows with a long one. Released
    // after 0.1 s the soap needs 0.4 * 7.5 = 3 units; a slow frame that stretches the window to
    // 0.3 s still needs 7.5.
    const float required = std::min(elapsed / dragDistanceDuration, 1.0f) * requiredDragDistanceForCleaning;
    if (dragDistance >= required)
        for (const engine::Ref<EggItem>& ref : dragCleanedEggs)
            if (EggItem* egg = ref.get()) egg->CleanEgg(elapsed / secondsForCleanEgg);
    ResetDragWindow();
}

// ---- Passing through while dragged

void SoapItem::SetIgnoreWithMain(engine::Collider2D* other, bool ignore) {
    engine::Collider2D* own = mainCollider.get();
    if (own && other) engine::Physics2D::IgnoreCollision(*own, *other, ignore);
}

// The visitor may be handed null, because an item can exist without its collider. Visitors must
// check for it.
void SoapItem::ForEachPassableCollider(const std::function<void(engine::Collider2D*)>& visit) {
    for (const auto& egg : allEggs)
        if (egg.get()) visit(egg->eggCollider());
    for (const auto& shell : allCrackedEggs)
        if (shell.get()) visit(shell->eggCollider());
    for (const auto& nest : allNests)
        if (EggNestItem* n = nest.get()) {
            visit(n->circleCollider.get());
            visit(n->lampCollider.get());
        }
    for (const auto& bird : ignoredBirdNests)
        if (bird.get()) visit(bird->mainCollider.get());
}

// Clears both restoring lists, so it must run before HandleEndDrag fills them. A new drag likewise
// cancels any restoring still under way. A negative layer leaves the object's layer unchanged.
void SoapItem::IgnoreEverything() {
    restoringColliders.clear();
    restoringAmoebas.clear();
    ForEachPassableCollider([this](engine::Collider2D* collider) { SetIgnoreWithMain(collider, true); });
    const int layer = GlobalLayers::PlaygroundItemNotAllAmoebasLayer();
    if (layer >= 0) gameObject().setLayer(layer);
}

void SoapItem::HandleBeginDrag() {
    BallItem::HandleBeginDrag();
    ResetDragWindow();
    RemoveAllIgnoreAmoebaCollisionsUntilExited();
    IgnoreEverything();
}

void SoapItem::HandleEndDrag() {
    BallItem::HandleEndDrag();
    // Settles the last partial window, so scrubbing just before release is not lost.
    ApplyDragWindow();
    IgnoreEverything();
    ForEachPassableCollider([this](engine::Collider2D* collider) {
        if (collider) restoringColliders.emplace_back(collider);
    });
    // Every amoeba in the scene is listed, touched or not; the pass below drops those that do not
    // overlap.
    for (AmoebaMaker* amoeba : SceneAmoebas(amoebaMaster())) {
        AddIgnoreAmoebaCollisionsUntilExited(*amoeba, true);
        restoringAmoebas.emplace_back(amoeba);
    }
    // Without force, this only gives collisions back at once to whatever the soap is already clear
    // of. Pushing is left to the physics step.
    HandleRestoringCollisions(false);
}

void SoapItem::FixedUpdate() {
    BallItem::FixedUpdate();
    // Objects that appeared during the drag become passable too.
    if (IsDragging())
        ForEachPassableCollider([this](engine::Collider2D* collider) { SetIgnoreWithMain(collider, true); });
    HandleRestoringCollisions(true);
}

// Keeps entries that still overlap the soap and releases the rest, then pushes along the average
// direction away from those kept. Every kept entry raises count, so a count of zero means both
// lists are now empty.
void SoapItem::HandleRestoringCollisions(bool withForce) {
    if (!IsRestoring()) return;
    engine::Collider2D* own = mainCollider.get();
    int n = 0;
    // Limits the result to the buffer size, since n bounds the search through overlapColliders.
    if (own) n = std::min(own->OverlapCollider(contactFilter, overlapColliders), overlapBufferSize);
    Vector2 sum(0.0f);
    int count = 0;
    const Vector2 c = own ? own->bounds().center() : Planar(transform().position());
    const auto overlapping = [&](const engine::Collider2D* k) {
        return std::find(overlapColliders.begin(), overlapColliders.begin() + n, k) !=
               overlapColliders.begin() + n;
    };
    for (size_t i = 0; i < restoringColliders.size();) {
        engine::Collider2D* k = restoringColliders[i].get();
        if (k && overlapping(k)) {
            SetIgnoreWithMain(k, true);
            sum += c - k->bounds().center();
            ++count;
            ++i;
        } else {
            // Erasing shifts the next entry into slot i, so the index stays put. A destroyed
            // collider also ends up here and is just dropped.
            SetIgnoreWithMain(k, false);
            restoringColliders.erase(restoringColliders.begin() + std::ptrdiff_t(i));
        }
    }
    for (size_t i = 0; i < restoringAmoebas.size();) {
        AmoebaMaker* amoeba = restoringAmoebas[i].get();
        if (amoeba && own && amoeba->HasAmoebaOverlap(*own)) {
            sum += c - Planar(amoeba->GetAmoebaWorldCenterPosition(false));
            ++count;
            ++i;
        } else {
            // Amoebas were not ignored through SetIgnoreWithMain, so there is nothing to undo with
            // it here.
            restoringAmoebas.erase(restoringAmoebas.begin() + std::ptrdiff_t(i));
        }
    }
    if (withForce)
        if (engine::Rigidbody2D* body = rb.get()) {
            if (count == 0) {
                // Happens once, in the step that finishes restoring: a speed of 10 from the
                // pushing drops to 1, so the soap does not shoot away.
                body->setVelocity(body->velocity() * endRestoringVelocityMul);
            } else {
                // With the soap at (3, 4) and one egg at the origin, d becomes (0.6, 0.8) and the
                // force (1200, 1600).
                Vector2 d = sum / float(count);
                const float length = std::sqrt(d.x * d.x + d.y * d.y);
                d = length > 0 && std::isfinite(length) ? d / length : Vector2(0.0f);
                // After normalising, the length is either about 1 or 0. Zero means coinciding
                // centres or pushes that cancel out, and a fixed direction gets the soap moving
                // anyway.
                if (d.x * d.x + d.y * d.y < 0.5f) d = Vector2(1, 0);
                body->AddForce(d * restoreForce);
            }
        }
    if (count == 0) {
        for (const auto& bird : ignoredBirdNests)
            if (bird.get()) SetIgnoreWithMain(bird->mainCollider.get(), false);
        ignoredBirdNests.clear();
    }
}

// ---- Enclosure and scene

void SoapItem::AddCollider(engine::Collider2D* collider) {
    if (!collider) return;
    if (IsDragging()) SetIgnoreWithMain(collider, true);
    // An item arriving while colliders are being restored joins them, and the next pass decides
    // whether it overlaps.
    if (!restoringColliders.empty()) restoringColliders.emplace_back(collider);
}

void SoapItem::DropCollider(engine::Collider2D* collider) {
    Remove(restoringColliders, collider);
}

// Keeps the lists in step with the enclosure. Additions check for duplicates, and removals also
// take the collider out of the restoring list so that it no longer pushes the soap.
void SoapItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item) return;
    const bool added = type == Enclosure::ChangeListenerType::ItemAdded;
    if (auto* egg = dynamic_cast<EggItem*>(item)) {
        if (added) {
            if (!Contains(allEggs, egg)) allEggs.emplace_back(egg);
            AddCollider(egg->eggCollider());
        } else {
            Remove(allEggs, egg);
            DropCollider(egg->eggCollider());
        }
    }
    if (auto* shell = dynamic_cast<EggCrackedItem*>(item)) {
        if (added) {
            if (!Contains(allCrackedEggs, shell)) allCrackedEggs.emplace_back(shell);
            AddCollider(shell->eggCollider());
        } else {
            Remove(allCrackedEggs, shell);
            DropCollider(shell->eggCollider());
        }
    }
    if (auto* nest = dynamic_cast<EggNestItem*>(item)) {
        if (added) {
            if (!Contains(allNests, nest)) allNests.emplace_back(nest);
            AddCollider(nest->circleCollider.get());
            AddCollider(nest->lampCollider.get());
        } else {
            Remove(allNests, nest);
            DropCollider(nest->circleCollider.get());
            DropCollider(nest->lampCollider.get());
            // The bird nest takes the place of an egg nest the soap may be passing through, so it
            // has to become passable as well.
            if (BirdNestItem* bird = nest->replacedBirdNest.get()) {
                if ((IsDragging() || IsRestoring()) && !Contains(ignoredBirdNests, bird))
                    ignoredBirdNests.emplace_back(bird);
                AddCollider(bird->mainCollider.get());
            }
        }
    }
    if (auto* bird = dynamic_cast<BirdNestItem*>(item); bird && !added) Remove(ignoredBirdNests, bird);
}

// Needed only while restoring. An amoeba that appears during a drag is picked up by HandleEndDrag,
// which lists the whole scene.
void SoapItem::AmoebaActivated(AmoebaLifeLink& amoeba) {
    if (!IsRestoring()) return;
    auto* maker = dynamic_cast<AmoebaMaker*>(&amoeba);
    if (!maker) return;
    restoringAmoebas.emplace_back(maker);
    AddIgnoreAmoebaCollisionsUntilExited(*maker, false);
}

// ---- Touches and placement

void SoapItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    Vector3 at = position;
    // In playground mode the caller's depth is replaced by the soap's fixed one.
    if (inPlaygroundMode) at.z = zPosition;
    BallItem::SetPlaygroundPosition(at, inPlaygroundMode);
}

void SoapItem::HandleSingleTap(TouchInfo& info) {
    BallItem::HandleSingleTap(info);
    // With no amoeba found, the tap does nothing beyond the base handling.
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

bool SoapItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    // Unlike a plain ball the soap does not ask whether the amoeba may use it.
    BehaviorManager* behaviors = amoeba.behaviorManager();
    if (!behaviors) return false;
    return behaviors->ReplaceActiveBehaviors<ChaseBallBehavior>(userInitiated, &gameObject(), true);
}
