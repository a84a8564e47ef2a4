/*
 * Runs an amoeba's strikes on a bag as a cycle held in two numbers, stopSeekingRemain and
 * nextPokeTime, where -1 means unset. BeginBehavior picks a bag and sends the head to it;
 * HandleSphereCollision takes the head's contact and sets both numbers. Update then pulls the head
 * back when the first has run down and sends it in again once the second has passed. The bags to
 * choose from are gathered in the constructor and kept current by EnclosureChanged.
 */
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"

#include <algorithm>
#include <typeinfo>

#include <glm/glm.hpp>

#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using Style = AmoebaSphere::LocomotionStyle;

// The table is static because the constructor hands out its address. The numbers follow the order
// named below, so phy gets 5, str 3 and bor 1.
const PunchingBagBehavior::SelectionWeights& PunchingBagBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 5, 0, 0, 0, 0, 3, 1});
    return table;
}

// Awarding starts with the first hit, not with the walk to the bag: four seconds of it, with no
// multiplier, come to phy +4 and str -12.
const PunchingBagBehavior::StateUnits& PunchingBagBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{
        {"phy", 1.0f}, {"moo", 0.5f}, {"hun", 1.0f}, {"str", -3.0f}, {"bor", -0.5f}};
    return table;
}

PunchingBagBehavior::PunchingBagBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Punching Bag");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<PunchingBagItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<PunchingBagItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // The listeners report changes, so the bags that already stand in the enclosure are taken
        // here.
        for (PunchingBagItem* bag : home->GetItemsInEnclosure<PunchingBagItem>()) pokeItems.emplace_back(bag);
    }
}

void PunchingBagBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The exact type is compared, so an item of a class derived from PunchingBagItem is passed
    // over as well.
    if (!item || typeid(*item) != typeid(PunchingBagItem)) return;
    auto* bag = static_cast<PunchingBagItem*>(item);
    // Dropping the bag before adding it keeps one entry even if an addition is reported twice, and
    // it is all that a removal needs.
    std::erase_if(pokeItems, [&](const auto& r) { return !r.get() || r.get() == bag; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) pokeItems.emplace_back(bag);
}

void PunchingBagBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

float PunchingBagBehavior::GetSelectionWeight() {
    std::erase_if(pokeItems, [](const auto& r) { return !r.get(); });
    const AmoebaMaker* self = amoebaMaker();
    // Four spheres give 0, while five go on to the weight of the base class.
    if (!self || self->numberOfSpheres() < minSpheresForPoking || pokeItems.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

bool PunchingBagBehavior::IsHighPriority() {
    PunchingBagItem* bag = currentItem.get();
    return IsRunning() && bag && bag->IsTouchTracking();
}

float PunchingBagBehavior::Draw(float from, float to) {
    return randomRange ? randomRange(from, to) : engine::Random::Range(from, to);
}

void PunchingBagBehavior::MoveToBag() {
    PunchingBagItem* bag = currentItem.get();
    AmoebaSphere* head = headSphere();
    if (!bag || !head) return;
    head->MoveToTargetObject(&bag->gameObject(), Vector3(0.0f), true, -1.0f,
                             hasFirstHit ? Style::Direct : Style::InchWorm, true);
}

void PunchingBagBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    endTime = CalculateEndTimeFromNow(Draw(minDuration, maxDuration));
    currentItem = {};
    std::erase_if(pokeItems, [](const auto& r) { return !r.get(); });
    BehaviorSessionInfo* session = currentSessionInfo();
    // A bag named by the session goes before the random draw, provided it is still in the list.
    if (session && session->parameters.gameObjectParam.get())
        for (const auto& bag : pokeItems)
            if (&bag.get()->gameObject() == session->parameters.gameObjectParam.get())
                currentItem = bag.get();
    if (!currentItem.get() && !pokeItems.empty()) {
        const size_t n = pokeItems.size();
        // The cap covers a draw of exactly 1: with three bags that gives index 3, cut to 2, while
        // 0.5 gives index 1.
        currentItem = pokeItems[std::min(size_t(Draw(0, 1) * float(n)), n - 1)].get();
    }
    PunchingBagItem* bag = currentItem.get();
    if (!bag) {
        EndBehavior();
        return;
    }
    // The session then names the bag in use even when it was drawn at random.
    if (session) session->parameters.gameObjectParam = &bag->gameObject();
    hasFirstHit = false;
    nextPokeTime = -1;
    stopSeekingRemain = -1;
    FixAnchors(false);
    MoveToBag();
}

void PunchingBagBehavior::EndBehavior() {
    FixAnchors(false);
    EndSeekingWithHead(nullptr, false);
    BaseBehavior::EndBehavior();
}

void PunchingBagBehavior::HandleSphereCollision(AmoebaSphere& sphere, const engine::Collision2D& collision,
                                                bool, bool) {
    PunchingBagItem* bag = currentItem.get();
    AmoebaController* controller = amoebaController();
    // A contact counts only while nextPokeTime is unset, so a head that stays against the bag
    // makes one strike, not one for every report.
    if (!IsRunning() || !bag || !controller || &sphere != controller->head.get() || nextPokeTime >= 0) return;
    engine::Collider2D* other = collision.otherCollider();
    if (!other || !bag->OwnsObject(other->gameObject())) return;
    stopSeekingRemain = Draw(minStopSeekingDuration, maxStopSeekingDuration);
    if (AmoebaMaker* self = amoebaMaker()) self->PlayShortEffortSound();
    timeSinceLastSuccessful = 0;
    // The wait is added to the short delay before the pull back: a hit at 2.0 s with a delay of
    // 0.015 and a wait of 0.5 allows the next poke after 2.515 s.
    nextPokeTime = stopSeekingRemain + CurrentBehaviorElapsed() + Draw(minPokeWait, maxPokeWait);
    // Only the first hit has to stop the crawl towards the bag; hasFirstHit also switches
    // MoveToBag from InchWorm to Direct.
    if (!hasFirstHit) {
        ClearAllVelocities();
        if (AmoebaSphere* head = headSphere()) head->EndMoveTo(false);
        StartAwardingStateUnits();
    }
    hasFirstHit = true;
}

void PunchingBagBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    PunchingBagItem* bag = currentItem.get();
    if (bag && bag->TimeSinceLastUserInteraction() < applyMultiplierIfLastInteractionBelow)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    // A bag held by the player postpones the end: if the time is up at 8 s and the bag is let go
    // at 10 s, the run ends in the next update after that.
    if (engine::DateTime::Now() > endTime && !(bag && bag->IsTouchTracking())) {
        EndBehavior();
        return;
    }
    if (!bag) return;
    AmoebaSphere* head = headSphere();
    if (stopSeekingRemain >= 0) {
        stopSeekingRemain -= engine::Time::deltaTime();
        if (stopSeekingRemain <= 0) {
            // Unset at once, so that each strike pulls the head back a single time.
            stopSeekingRemain = -1;
            if (head) {
                Vector3 away = head->transform().position() - bag->transform().position();
                away.z = 0;
                // A head exactly on the bag's centre has no direction, and normalizing a zero
                // vector would yield NaN.
                if (glm::length(away) > 0) away = glm::normalize(away);
                head->MoveToTargetDirection(away, false, pullbackForce, Style::Direct, true);
            }
        }
    }
    if (nextPokeTime >= 0) {
        timeSinceLastSuccessful = 0;
        if (CurrentBehaviorElapsed() > nextPokeTime) {
            nextPokeTime = -1;
            MoveToBag();
        }
    }
}
