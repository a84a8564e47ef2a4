/*
 * Keeps a list of the pellets in the enclosure and chases one of them at a time. Enclosure notices
 * update the list and can start the behaviour, BeginSeekingNewPellet picks a target and marks it
 * in use, and Update drops a target that has gone before it looks for the next one. EndBehavior
 * gives back the in-use mark and clears the target. When the pool has no active pellet, control
 * passes to EatFoodBehavior if that has items.
 */
#include "world/care/seek_pellet_behavior.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/eat_food_behavior.h"
#include "world/care/food_capsule_item.h"
#include "world/playground/transient_playground_items.h"

const BaseBehavior::SelectionWeights& SeekPelletBehavior::selectionWeightsTable() {
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 0, 0, 0, 0, 2, 0, 0});
    return table;
}

SeekPelletBehavior::SeekPelletBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Seek Pellet");
    SetSelectionWeights(&selectionWeightsTable());
    Enclosure* home = enclosure();
    if (!home) return;
    home->AddChangeListener<FoodCapsuleItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<FoodCapsuleItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    // Pellets that lie there before the listeners are registered are collected here, or the
    // selection weight would stay zero with food around.
    for (FoodCapsuleItem* pellet : home->GetItemsInEnclosure<FoodCapsuleItem>())
        foodItems.emplace_back(pellet);
}

void SeekPelletBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void SeekPelletBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* pellet = dynamic_cast<FoodCapsuleItem*>(item);
    // Only the exact type counts: an item of a class derived from FoodCapsuleItem passes the cast
    // but is turned away by the typeid test.
    if (!pellet || typeid(*item) != typeid(FoodCapsuleItem)) return;
    CareBehavior::DropDead(foodItems);
    // The old entry goes first in both cases, so a pellet announced twice is still listed once,
    // and a removal is finished after this step.
    std::erase_if(foodItems, [&](const engine::Ref<FoodCapsuleItem>& r) { return r.get() == pellet; });
    if (type != Enclosure::ChangeListenerType::ItemAdded) return;
    foodItems.emplace_back(pellet);
    if (IsRunning()) {
        // A chase in progress is not interrupted by a newer pellet, even a closer one.
        if (!isSeeking) BeginSeekingNewPellet();
        return;
    }
    // Outside a run, a new pellet starts the chase only if nothing or just the blank behaviour is
    // active.
    const bool idle =
        !behaviorManager.HasActiveBehavior() || behaviorManager.IsActiveBehaviorOfType<BlankBehavior>();
    if (idle)
        behaviorManager.ReplaceActiveBehaviors<SeekPelletBehavior>(
            false, static_cast<PlaygroundItem*>(nullptr), true);
}

float SeekPelletBehavior::GetSelectionWeight() {
    CareBehavior::DropDead(foodItems);
    return foodItems.empty() ? 0.0f : BaseBehavior::GetSelectionWeight();
}

void SeekPelletBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    BeginSeekingNewPellet();
}

void SeekPelletBehavior::BeginSeekingNewPellet() {
    TransientPlaygroundItems* pool = transientItems();
    if (!pool) return;
    // The hand-over comes before a target is chosen, so no pellet is left marked in use, and it
    // passes on whether the user started this run.
    if (!pool->HasActiveItems<FoodCapsuleItem>()) {
        EatFoodBehavior* eat = behaviorManager.GetBehavior<EatFoodBehavior>();
        if (eat && eat->HasItems()) {
            BehaviorSessionInfo* session = currentSessionInfo();
            const bool userInitiated = session && session->parameters.userInitiated;
            behaviorManager.ReplaceActiveBehaviors<EatFoodBehavior>(
                userInitiated, static_cast<PlaygroundItem*>(nullptr), true);
            return;
        }
    }
    StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
    AmoebaMaker* amoeba = amoebaMaker();
    FoodCapsuleItem* pellet = amoeba ? pool->GetClosestItem<FoodCapsuleItem>(*amoeba, true) : nullptr;
    if (!pellet) {
        EndBehavior();
        return;
    }
    pellet->AddInUse(*amoeba);
    isSeeking = true;
    seekingItem = pellet;
    // The ID is kept beside the handle because the same object can turn up with another foodID.
    // Update then treats the old target as gone.
    seekingID = pellet->foodID();
    seekPelletRemain = seekPelletDuration.RandomValueInRange();
    SeekObjectWithHead(&pellet->gameObject(), engine::Vector3(0.0f), true);
}

void SeekPelletBehavior::Update() {
    if (!IsRunning()) return;
    seekPelletRemain -= engine::Time::deltaTime();
    // The limit is drawn anew for each target: a pellet not dealt with in 10 to 20 seconds ends
    // the whole behaviour.
    if (seekPelletRemain <= 0) {
        EndBehavior();
        return;
    }
    if (isSeeking) {
        FoodCapsuleItem* pellet = seekingItem.get();
        if (!pellet || pellet->foodID() != seekingID) {
            if (pellet) EndSeekingWithHead(&pellet->gameObject(), true);
            seekingItem = engine::Ref<FoodCapsuleItem>();
            isSeeking = false;
            // Half of the lost targets end the behaviour. Otherwise the last line of Update picks
            // the next pellet in the same frame, if the pool has one.
            if (engine::Random::value() < stopProbability) {
                EndBehavior();
                return;
            }
        }
    }
    if (!isSeeking) timeSinceLastSuccessful = 0;
    TransientPlaygroundItems* pool = transientItems();
    if (IsRunning() && pool && pool->HasActiveItems<FoodCapsuleItem>() && !isSeeking) BeginSeekingNewPellet();
}

void SeekPelletBehavior::EndBehavior() {
    EndSeekingWithHead(nullptr, true);
    // The mark must be released while the handle still points to the pellet; the next step clears
    // it.
    if (FoodCapsuleItem* pellet = seekingItem.get())
        if (AmoebaMaker* amoeba = amoebaMaker()) pellet->RemoveInUse(*amoeba);
    seekingItem = engine::Ref<FoodCapsuleItem>();
    isSeeking = false;
    BaseBehavior::EndBehavior();
}
