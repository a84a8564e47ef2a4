/*
 * Runs a meal as a state machine that Update steps by time and head collisions step by contact.
 * The enclosure's change events keep the list of foods current, and a meal takes its food from the
 * session or from that list. Every state change goes through StartState, which also sets
 * currentRemain, the one timer shared by all states, so a caller that wants another time must
 * write it afterwards. Bites happen only in EatSlice and lead to PullBack, which returns to
 * EatSlice when its time is up. The food and slice are held as references that can become empty at
 * any moment, so each step fetches and checks them again.
 */
#include "world/care/eat_food_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/food_item.h"

using engine::Vector3;
using Sounds = AmoebaSounds::Sounds;
using Style = AmoebaSphere::LocomotionStyle;

namespace {
// Ignores z and stays squared, so it must be compared with squared limits: 25 stands for 5 units
// and 1600 for 40.
float PlanarSqr(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace

const BaseBehavior::SelectionWeights& EatFoodBehavior::selectionWeightsTable() {
    // A function static, because the constructor hands out its address and the table has to
    // outlive every behaviour that uses it.
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 0, 0, 0, 0, 2, 0, 0});
    return table;
}

EatFoodBehavior::EatFoodBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Eat Food");
    SetSelectionWeights(&selectionWeightsTable());
    Enclosure* home = enclosure();
    if (!home) return;
    // Listeners are registered per food type. Foods already present raise no event for this new
    // listener, so they are collected separately below.
    for (std::type_index type : FoodItem::FoodItemTypes()) {
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded, type);
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved, type);
    }
    for (FoodItem* food : home->GetItemsInEnclosure<FoodItem>()) allItems.emplace_back(food);
}

void EatFoodBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The enclosure was given this object as a listener, so it must be withdrawn before the
    // behaviour goes away.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void EatFoodBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* food = dynamic_cast<FoodItem*>(item);
    if (!food) return;
    CareBehavior::DropDead(allItems);
    // The food is taken out for both kinds of event and put back only for an addition. A repeated
    // addition therefore still leaves one entry.
    std::erase_if(allItems, [&](const engine::Ref<FoodItem>& r) { return r.get() == food; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allItems.emplace_back(food);
}

// Also prunes dead references, so an entry read from allItems right after a true result is a live
// one.
bool EatFoodBehavior::HasItems() {
    CareBehavior::DropDead(allItems);
    return !allItems.empty();
}

float EatFoodBehavior::GetSelectionWeight() {
    // Without food the weight is zero, whatever the weights table would give.
    return HasItems() ? BaseBehavior::GetSelectionWeight() : 0.0f;
}

float EatFoodBehavior::StopChanceWhenFull(float overeater) const {
    return stopEatingWhenFullProbability.ValueInRange(std::clamp(overeater, 0.0f, 1.0f), true);
}

void EatFoodBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    BehaviorSessionInfo* session = currentSessionInfo();
    // A food named by the session wins. Otherwise one is drawn at random, and HasItems must run
    // first because it clears dead entries from the list being indexed.
    FoodItem* food =
        dynamic_cast<FoodItem*>(session ? session->parameters.playgroundItemParam.get() : nullptr);
    if (!food && HasItems()) food = allItems[size_t(engine::Random::Range(0, int(allItems.size())))].get();
    if (!food || food->IsRemoved()) {
        EndBehavior();
        return;
    }
    currentItem = food;
    // Written back so that the session names the food really chosen, even when it was drawn at
    // random.
    if (session) session->parameters.playgroundItemParam = food;
    // Zero means no direction yet; StartState then falls back on the food's own eat direction.
    pullBackDirection = Vector3(0.0f);
    StartState(EatState::MoveToFood);
    // The result can be ignored here: without a slice the first Update tries again and ends the
    // behaviour if that fails too.
    GetNewSlice();
}

bool EatFoodBehavior::GetNewSlice() {
    FoodItem* food = currentItem.get();
    if (!food) return false;
    // A new slice during EatSlice gets a full second of pushing instead of what was left from the
    // previous one.
    if (currentState == EatState::EatSlice) currentRemain = maxDurationForSlice;
    AmoebaMaker* maker = amoebaMaker();
    if (PathFinder* finder = maker ? maker->pathFinder() : nullptr) food->RemoveAllIgnoreSlices(*finder);
    AmoebaSphere* head = headSphere();
    currentSlice =
        food->GetSliceForPosition(head ? head->transform().position() : food->transform().position());
    return currentSlice.get() != nullptr;
}

void EatFoodBehavior::StopSounds() {
    if (AmoebaMaker* maker = amoebaMaker()) {
        maker->StopAmoebaSound(Sounds::Eating);
        maker->StopAmoebaSound(Sounds::Excited);
    }
}

void EatFoodBehavior::StartState(EatState state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case EatState::MoveToFood:
            StopSounds();
            StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
            FixAnchors(false);
            consecutiveEatFails = 0;
            // Already below zero, so the move may turn into EatSlice as soon as the head is near
            // enough.
            currentRemain = -1;
            if (head) head->EndLocalMovement(AmoebaSphere::LocalMovement::BackupMovement);
            break;
        case EatState::EatSlice:
            IgnoreAutoEndBehavior();
            FixAnchors(false);
            if (head) {
                head->EndMoveTo(true);
                head->EndLocalMovement(AmoebaSphere::LocalMovement::BackupMovement);
            }
            if (AmoebaController* controller = amoebaController()) controller->ClearAllVelocities(false);
            currentRemain = maxDurationForSlice;
            break;
        case EatState::PullBack:
        case EatState::FixPullBack:
            IgnoreAutoEndBehavior();
            if (head) head->EndMoveTo(true);
            // A direction set by a bite is kept; only a zero one is replaced, by the reverse of
            // the food's eat direction.
            if (pullBackDirection == Vector3(0.0f))
                if (FoodItem* food = currentItem.get()) pullBackDirection = -food->GetEatDirection();
            currentRemain = state == EatState::PullBack ? pullBackDuration.RandomValueInRange()
                                                        : fixPullBackDuration.RandomValueInRange();
            break;
    }
}

void EatFoodBehavior::Update() {
    if (!IsRunning()) return;
    const float dt = engine::Time::deltaTime();
    AmoebaSphere* head = headSphere();
    if (currentState == EatState::MoveToFood || currentState == EatState::EatSlice) {
        // The reference empties when the slice is destroyed. Another one is then fetched, and the
        // meal ends when the food has none left.
        if (!currentSlice.get() && !GetNewSlice()) {
            EndBehavior();
            return;
        }
        engine::GameObject* slice = currentSlice.get();
        FoodItem* food = currentItem.get();
        if (!slice || !food || !head) return;
        const Vector3 centre = FoodSlicer::SliceBounds(*slice).center;
        if (currentState == EatState::EatSlice) {
            head->MoveToTargetPosition(Vector3(centre.x, centre.y, 0.0f), true, -1, Style::Direct, true);
            currentRemain -= dt;
            // A full second of pushing without a bite leads to a longer pull back and a new
            // attempt.
            if (currentRemain <= 0) StartState(EatState::FixPullBack);
        } else {
            // The waiting point lies three head radii before the slice, against the eat direction.
            // With a radius of 2, a slice at (10, 0) and direction (1, 0) it is (4, 0).
            Vector3 approach = centre - food->GetEatDirection() * (3.0f * head->CurrentRadius());
            approach.z = 0;
            const float sqr = PlanarSqr(head->transform().position(), approach);
            if (sqr < startExcitedSqrDistance)
                if (AmoebaMaker* maker = amoebaMaker()) maker->StartAmoebaSound(Sounds::Excited);
            head->MoveToTargetPosition(approach, true, -1, Style::InchWorm, true);
            currentRemain -= dt;
            // Both conditions must hold: the timer has run out and the head is within 5 units of
            // the waiting point.
            if (currentRemain < 0 && sqr < maxSqrDistanceForMovement) StartState(EatState::EatSlice);
        }
        return;
    }
    currentRemain -= dt;
    if (currentRemain <= 0) {
        StartState(EatState::EatSlice);
    } else if (head && std::isfinite(pullBackDirection.x) && std::isfinite(pullBackDirection.y)) {
        head->MoveToTargetDirection(pullBackDirection * 100.0f, false, -1, Style::Direct, false);
    }
    if (currentState == EatState::FixPullBack && ++consecutiveEatFails >= consecutiveEatFailsRestart) {
        StartState(EatState::MoveToFood);
        // Must follow StartState, which has just set the timer to -1. It keeps the head in
        // MoveToFood for at least two seconds, even if it is already close.
        currentRemain = minTimeToMoveToFoodAfterFixPullBack;
    }
}

void EatFoodBehavior::HandleSphereCollision(AmoebaSphere& sphere, const engine::Collision2D& collision, bool,
                                            bool) {
    // The first bite switches to PullBack, so further contacts of the same push are ignored here
    // and each push gives at most one bite.
    if (!IsRunning() || currentState != EatState::EatSlice) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    FoodItem* food = currentItem.get();
    if (!maker || !controller || !food || maker->IsPaused() || &sphere != controller->head.get()) return;
    engine::Collider2D* other = collision.otherCollider();
    if (!other || !food->IsEdibleSlice(other->gameObject())) return;

    maker->StartAmoebaSound(Sounds::Eating);
    maker->StopAmoebaSound(Sounds::Excited);
    if (engine::Random::value() < startEffortSoundProb) maker->PlayShortEffortSound();
    const engine::Vector2 contact = collision.contactCount > 0
                                        ? collision.GetContact(0).point
                                        : engine::Vector2(sphere.transform().position());
    const Vector3 point(contact.x, contact.y, 0.0f);
    const Vector3 forward = controller->HeadUnitForward();
    // Has to be set before StartState(PullBack), which keeps a direction that is not zero.
    pullBackDirection = -forward;
    timeSinceLastSuccessful = 0;
    std::optional<FoodItem::StateUnits> award = food->BiteAt(point, sphere.CurrentRadius(), forward);
    consecutiveEatFails = 0;
    // Comes before the award is checked, so a bite that yields nothing still makes the head pull
    // back.
    StartState(EatState::PullBack);
    if (!award) return;
    AmoebaStateDynamics* states = stateDynamics();
    if (!states) return;
    states->AddStateUnits(*award, 1, 1);
    const float hunger = states->GetStateValue("hun", false);
    if (hunger > 0) return;
    const float overeater = maker->genetics ? maker->genetics->geneticsRawValues.overeater : 0.0f;
    // Above zero hunger the meal goes on. From 0 down to just above -0.25 a random draw decides,
    // so -0.1 may continue, while -0.3 ends it for certain.
    if (hunger <= -0.25f || StopChanceWhenFull(overeater) > engine::Random::value()) EndBehavior();
}

void EatFoodBehavior::EndBehavior() {
    StopSounds();
    currentSlice = engine::Ref<engine::GameObject>();
    // The food is still needed to clear its slices from the path finder, so currentItem is
    // released only after this.
    if (FoodItem* food = currentItem.get()) {
        AmoebaMaker* maker = amoebaMaker();
        if (PathFinder* finder = maker ? maker->pathFinder() : nullptr) food->RemoveAllIgnoreSlices(*finder);
    }
    currentItem = engine::Ref<FoodItem>();
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
    BaseBehavior::EndBehavior();
}
