/*
 * Flyers enter and leave a registry, which tells its listeners of each change and passes mode
 * switches on to the flyers present. A touch on a flyer looks through the amoeba master's
 * controllers for the nearest amoeba that is not yet chasing, and asks its behaviour manager to
 * start a chase. The registry is found in Awake, so adding or removing a flyer has an effect only
 * after that. Lists are copied before calls go out, because those calls may change them.
 */
#include "world/playground/flying_playground_item.h"

#include <algorithm>
#include <array>
#include <limits>

#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/playground/item_behaviors.h"

namespace {

// Tells each listener of the moment, on a copy of the list.
template <class Tell>
void ForEachListener(const std::vector<FlyingPlaygroundItemManager::FlyingChangeListener*>& listeners,
                     const Tell& tell) {
    // The listeners as they stand now, so that one added or removed by a call changes nothing
    // here; a playground's few are copied on the stack, since visitors come and go all day.
    constexpr size_t onStack = 16;
    if (listeners.size() > onStack) {
        const auto snapshot = listeners;
        for (FlyingPlaygroundItemManager::FlyingChangeListener* listener : snapshot) tell(*listener);
        return;
    }
    std::array<FlyingPlaygroundItemManager::FlyingChangeListener*, onStack> snapshot{};
    const size_t count = listeners.size();
    std::copy(listeners.begin(), listeners.end(), snapshot.begin());
    // Only the first `count` slots are filled and the rest stay null, so the loop must not run
    // over the whole array. A listener removed by an earlier call is still told in this round and
    // has to be alive for it.
    for (size_t i = 0; i < count; ++i) tell(*snapshot[i]);
}

}  // namespace

void FlyingPlaygroundItem::Awake() {
    // Looked up once; without a registry above the flyer, adding and removing it do nothing.
    manager = gameObject().GetComponentInParent<FlyingPlaygroundItemManager>(true);
    if (engine::Transform* own = shadow.get()) {
        // Taken in world space from the starting pose. With the flyer at (10, 20) and its shadow
        // at (12, 15) the offset is (2, -5), so a flyer at (30, 20) has its shadow at (32, 15).
        shadowOffset = own->position() - transform().position();
        own->gameObject().SetActive(true);
    }
}

void FlyingPlaygroundItem::Start() {
    if (TouchHandler* handler = touchHandler()) {
        handler->AddListener(*this);
        // Remembers that the listener was really added, so that OnDestroy removes it only in that
        // case.
        listeningToTouches = true;
    }
}

void FlyingPlaygroundItem::Update() {
    // The shadow keeps its first offset and does not turn with the flyer.
    if (engine::Transform* own = shadow.get()) own->setPosition(transform().position() + shadowOffset);
}

void FlyingPlaygroundItem::OnDisable() {
    if (TouchHandler* handler = touchHandler()) handler->CancelAllTouches();
}

void FlyingPlaygroundItem::OnDestroy() {
    // Harmless if the flyer has already left: the registry does not find it and tells nobody a
    // second time.
    RemoveFromFlyingManager();
    if (listeningToTouches)
        if (TouchHandler* handler = touchHandler()) handler->RemoveListener(*this);
    listeningToTouches = false;
}

void FlyingPlaygroundItem::AddToFlyingManager() {
    if (FlyingPlaygroundItemManager* registry = manager.get()) registry->AddFlyingItem(*this);
}

void FlyingPlaygroundItem::RemoveFromFlyingManager() {
    if (FlyingPlaygroundItemManager* registry = manager.get()) registry->RemoveFlyingItem(*this);
}

// Brings an angle within one turn of the range into [-180, 180]: 270 becomes -90 and -200 becomes
// 160. Only one turn is corrected, so 600 would give 240.
float FlyingPlaygroundItem::FixEulerAngle(float angle) {
    if (angle > 180.0f) return angle - 360.0f;
    if (angle < -180.0f) return angle + 360.0f;
    return angle;
}

bool FlyingPlaygroundItem::HandleTouchDown(TouchInfo&) {
    return amoebaChaseWhenTouchedDown && StartAmoebaChaseBehavior();
}

AmoebaMaker* FlyingPlaygroundItem::GetClosestAmoeba(bool notAlreadyChasing) {
    AmoebaMaster* registry = amoebaMaster();
    if (!registry) return nullptr;
    const engine::Vector3 here = transform().position();
    AmoebaMaker* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (AmoebaMaster::AmoebaControllerInfo* info : registry->allControllers) {
        AmoebaMaker* amoeba = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr;
        if (!amoeba) continue;
        const engine::Vector3 centre = amoeba->GetAmoebaWorldCenterPosition(false);
        // Distance is measured in the x-y plane only, so the depth at which a flyer hangs does not
        // affect the choice.
        const float dx = centre.x - here.x, dy = centre.y - here.y;
        const float sq = dx * dx + dy * dy;
        // The cheap distance test comes first, so the chase test runs only for an amoeba that
        // would win. With distances 5, 3 and 4, where the one at 3 is already chasing, the result
        // is the one at 4. On a tie the earlier amoeba stays.
        if (sq >= bestSq) continue;
        if (notAlreadyChasing) {
            const bool chasing = isChasing ? isChasing(*amoeba, *this)
                                           : amoeba->IsActiveBehaviorOfType(typeid(ChaseFlyingBehavior));
            if (chasing) continue;
        }
        bestSq = sq;
        best = amoeba;
    }
    return best;
}

bool FlyingPlaygroundItem::StartAmoebaChaseBehavior() {
    // Amoebas already chasing are passed over, so a repeated touch can send a further one.
    AmoebaMaker* amoeba = GetClosestAmoeba(true);
    if (!amoeba) return false;
    BehaviorManager* behaviours = amoeba->behaviorManager();
    return behaviours && behaviours->ReplaceActiveBehaviors<ChaseFlyingBehavior>(true, this, true);
}

// ---- The registry

void FlyingPlaygroundItemManager::AddFlyingItem(FlyingPlaygroundItem& item) {
    const bool known =
        std::any_of(activeFlyingItems.begin(), activeFlyingItems.end(),
                    [&](const engine::Ref<FlyingPlaygroundItem>& r) { return r.get() == &item; });
    if (known) return;
    // Entered before the listeners are told, so they find the flyer in the list; on removal it is
    // likewise gone before they hear of it.
    activeFlyingItems.emplace_back(&item);
    ForEachListener(listeners, [&item](FlyingChangeListener& listener) { listener.FlyingItemAdded(&item); });
}

void FlyingPlaygroundItemManager::RemoveFlyingItem(FlyingPlaygroundItem& item) {
    auto it = std::find_if(activeFlyingItems.begin(), activeFlyingItems.end(),
                           [&](const engine::Ref<FlyingPlaygroundItem>& r) { return r.get() == &item; });
    if (it == activeFlyingItems.end()) return;
    activeFlyingItems.erase(it);
    ForEachListener(listeners,
                    [&item](FlyingChangeListener& listener) { listener.FlyingItemRemoved(&item); });
}

void FlyingPlaygroundItemManager::AddChangeListener(FlyingChangeListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back(&listener);
}

void FlyingPlaygroundItemManager::RemoveChangeListener(FlyingChangeListener& listener) {
    std::erase(listeners, &listener);
}

// An entry whose reference reads null does not count, so the answer can be false while the list is
// not empty.
bool FlyingPlaygroundItemManager::HasItems() const {
    return std::any_of(activeFlyingItems.begin(), activeFlyingItems.end(),
                       [](const engine::Ref<FlyingPlaygroundItem>& r) { return r.get() != nullptr; });
}

void FlyingPlaygroundItemManager::SetPlaygroundMode() {
    // A flyer that is deactivated by its mode change may take itself off the list, which would
    // invalidate a loop over the list itself.
    const auto snapshot = activeFlyingItems;
    for (const auto& ref : snapshot)
        if (FlyingPlaygroundItem* item = ref.get()) item->SetPlaygroundMode();
}

void FlyingPlaygroundItemManager::SetPlacementMode() {
    const auto snapshot = activeFlyingItems;
    for (const auto& ref : snapshot)
        if (FlyingPlaygroundItem* item = ref.get()) item->SetPlacementMode();
}
