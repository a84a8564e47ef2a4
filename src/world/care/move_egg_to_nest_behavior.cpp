/*
 * Has an amoeba carry a loose egg to a nest, building on MoveObjectBehavior for the carrying
 * itself. BeginBehavior settles on an egg and a nest, packs both into a new session for the base
 * class and then claims the egg. Update watches for the egg to arrive and may hand over to
 * CareForEggBehavior. The lists of eggs and nests, kept current by EnclosureChanged, serve both
 * the selection weight and the search for a pair.
 */
#include "world/care/move_egg_to_nest_behavior.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/care_for_egg_behavior.h"

const MoveEggToNestBehavior::SelectionWeights& MoveEggToNestBehavior::selectionWeightsTable() {
    static const SelectionWeights table = CareBehavior::LinearWeights({1, 0, 1, 1, 0, 1, 0, 0, 0});
    return table;
}
const MoveEggToNestBehavior::StateUnits& MoveEggToNestBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.5f}};
    return table;
}

MoveEggToNestBehavior::MoveEggToNestBehavior(BehaviorManager& manager) : MoveObjectBehavior(manager) {
    SetBehaviorName("Move Egg To Nest");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (EggItem* egg : home->GetItemsInEnclosure<EggItem>()) allEggs.emplace_back(egg);
        for (EggNestItem* nest : home->GetItemsInEnclosure<EggNestItem>()) allNests.emplace_back(nest);
    }
}

// Gives 0 unless some egg lies outside a nest and can be used by this amoeba, and at least one
// nest exists. Whether a nest is free is not tested here but in BeginBehavior, so a start can
// still fail after a positive weight.
float MoveEggToNestBehavior::GetSelectionWeight() {
    CareBehavior::DropDead(allEggs);
    CareBehavior::DropDead(allNests);
    AmoebaMaker* maker = amoebaMaker();
    if (allEggs.empty() || allNests.empty() || !maker) return 0;
    bool loose = false;
    for (const auto& ref : allEggs)
        if (EggItem* egg = ref.get(); egg && !egg->eggInNest() && egg->CanUse(*maker)) loose = true;
    if (!loose) return 0;
    return BaseBehavior::GetSelectionWeight() * selectionWeightMultiplier;
}

// An egg or nest named by the session is taken as it is; the tests for a loose, usable egg and an
// empty nest apply to the ones searched for here.
void MoveEggToNestBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    AmoebaMaker* maker = amoebaMaker();
    EggItem* egg =
        sessionInfo ? dynamic_cast<EggItem*>(sessionInfo->parameters.playgroundItemParam.get()) : nullptr;
    engine::GameObject* target = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr;
    EggNestItem* nest = target ? target->GetComponent<EggNestItem>() : nullptr;
    CareBehavior::DropDead(allEggs);
    CareBehavior::DropDead(allNests);
    if (!egg && maker) {
        const int count = int(allEggs.size());
        // Starts at a random place and wraps round, so each entry is tried at most once: with 3
        // eggs and start 2 the order is 2, 0, 1. An empty list skips both the draw and the loop.
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        for (int i = 0; i < count && !egg; ++i) {
            EggItem* candidate = allEggs[size_t((start + i) % count)].get();
            if (candidate && !candidate->eggInNest() && candidate->CanUse(*maker)) egg = candidate;
        }
    }
    if (egg && !nest) {
        const int count = int(allNests.size());
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        for (int i = 0; i < count && !nest; ++i) {
            EggNestItem* candidate = allNests[size_t((start + i) % count)].get();
            if (candidate && !candidate->HasEggInNest()) nest = candidate;
        }
    }
    if (!egg || !nest) {
        engine::Log::Error(std::string("Missing: Egg: ") + (egg ? "set" : "<null>") +
                           ", Nest: " + (nest ? "set" : "<null>"));
        // Begins only the plain base behavior, bypassing the carrying set-up that needs an egg and
        // a nest, so that EndBehavior has a begun behavior to close.
        BaseBehavior::BeginBehavior(std::move(sessionInfo));
        EndBehavior();
        return;
    }
    const bool userInitiated = sessionInfo && sessionInfo->parameters.userInitiated;
    // The given session may lack the egg or the nest, so a new one carries the pair actually
    // chosen, along with the user flag and the behavior of the old one.
    BehaviorSession session =
        behaviorManager.NewSession(userInitiated, static_cast<PlaygroundItem*>(egg), &nest->gameObject());
    if (sessionInfo) session->behavior = sessionInfo->behavior;
    forceToTarget = overrideForceToTarget;
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    // Head diameter plus egg radius: a head of radius 4 and an egg of radius 3 give 11. Without a
    // head only the egg's radius counts.
    movementRadius = 2 * (head ? head->Radius() : 0.0f) + egg->WorldRadius();
    movementPad = overrideMovementPad;
    MoveObjectBehavior::BeginBehavior(session);
    // Read back from the base class, so both references follow what it accepted as target and
    // item.
    currentNest = dynamic_cast<EggNestItem*>(targetItem.get());
    currentEgg = dynamic_cast<EggItem*>(currentItem.get());
    if (!IsRunning()) return;
    if (maker) egg->AddInUse(*maker);
    // The claim on the egg is confirmed after the fact; if it did not take, the run ends at once.
    if (!maker || !egg->IsInUseByAmoeba(*maker)) EndBehavior();
}

void MoveEggToNestBehavior::Update() {
    MoveObjectBehavior::Update();
    if (!IsRunning()) return;
    EggItem* egg = currentEgg.get();
    EggNestItem* nest = currentNest.get();
    // Must come before the test for an occupied nest below: the delivered egg fills the nest too,
    // and that test would end the run without the chance of caring for the egg.
    if (egg && egg->eggInNest()) {
        if (engine::Random::value() < careForEggProb) {
            BehaviorSessionInfo* session = currentSessionInfo();
            const bool userInitiated = session && session->parameters.userInitiated;
            behaviorManager.ReplaceActiveBehaviors<CareForEggBehavior>(
                userInitiated, static_cast<PlaygroundItem*>(egg), true);
        } else {
            EndBehavior();
        }
        return;
    }
    // Ends the run if the egg or nest is gone, or if another egg has filled the nest meanwhile.
    if (!egg || !nest || nest->HasEggInNest()) EndBehavior();
}

// Releases the egg while the reference still holds it, then clears both references before the base
// class ends. A repeated call finds no egg and releases nothing twice.
void MoveEggToNestBehavior::EndBehavior() {
    if (EggItem* egg = currentEgg.get())
        if (AmoebaMaker* maker = amoebaMaker()) egg->RemoveInUse(*maker);
    currentEgg.reset();
    currentNest.reset();
    MoveObjectBehavior::EndBehavior();
}

// The null test has to come first, since typeid on a dereferenced null pointer throws. Comparing
// typeid matches the exact class, so items of derived classes are ignored. Erasing also clears out
// dead references, and the removal of the egg or nest in use ends a running move.
void MoveEggToNestBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item) return;
    const bool added = type == Enclosure::ChangeListenerType::ItemAdded;
    if (typeid(*item) == typeid(EggItem)) {
        auto* egg = static_cast<EggItem*>(item);
        std::erase_if(allEggs, [&](const auto& r) { return r.get() == egg || !r.get(); });
        if (added) allEggs.emplace_back(egg);
        if (!added && egg == currentEgg.get() && IsRunning()) EndBehavior();
    } else if (typeid(*item) == typeid(EggNestItem)) {
        auto* nest = static_cast<EggNestItem*>(item);
        std::erase_if(allNests, [&](const auto& r) { return r.get() == nest || !r.get(); });
        if (added) allNests.emplace_back(nest);
        if (!added && nest == currentNest.get() && IsRunning()) EndBehavior();
    }
}
