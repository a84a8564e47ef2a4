/*
 * Lets an amoeba tend an egg that lies in a nest by walking up to it and then playing randomly
 * chosen actions until a total time runs out. EnterState sets up each state, Update runs timers,
 * forces and transitions, and HandleSphereCollision starts an action when the head touches the
 * egg. Actions return to RepositionForAction, from which the next is drawn, while sitting is a
 * chain of its own: approach, turn, back up, sit. An egg outside its nest is handed to
 * MoveEggToNestBehavior. Running out of time leads through LeaveUntilNoIgnoreAmoeba, so the amoeba
 * moves clear of the egg before the behaviour ends.
 */
#include "world/care/care_for_egg_behavior.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/move_egg_to_nest_behavior.h"

using engine::Vector2;
using engine::Vector3;
using State = CareForEggBehavior::CareState;

// "int", "fri" and "moo" count with weight 1 and "str" with -1; the remaining keys are 0.
const CareForEggBehavior::SelectionWeights& CareForEggBehavior::selectionWeightsTable() {
    static const SelectionWeights table = CareBehavior::LinearWeights({1, 0, 0, 1, 0, 1, 0, -1, 0});
    return table;
}
const CareForEggBehavior::StateUnits& CareForEggBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}};
    return table;
}

CareForEggBehavior::CareForEggBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Care Egg");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    Enclosure* home = enclosure();
    if (!home) return;
    home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
    for (EggNestItem* nest : home->GetItemsInEnclosure<EggNestItem>()) allNests.emplace_back(nest);
    for (EggItem* egg : home->GetItemsInEnclosure<EggItem>()) allEggs.emplace_back(egg);
}

// An egg can have an owning nest without lying in it, so the nest is returned only while
// eggInNest() holds. HandOver reads owningNest directly because it needs the nest of an egg that
// is outside.
EggNestItem* CareForEggBehavior::CurrentEggNest() const {
    EggItem* egg = currentEgg.get();
    return egg && egg->eggInNest() ? egg->owningNest.get() : nullptr;
}

bool CareForEggBehavior::IsEggCanShake() const {
    EggItem* egg = currentEgg.get();
    return egg && egg->CanShake();
}

// Eggs outside a nest count too, since BeginBehavior passes them on through HandOver.
float CareForEggBehavior::GetSelectionWeight() {
    CareBehavior::DropDead(allEggs);
    if (allEggs.empty()) return 0;
    return selectionWeightMultiplier * BaseBehavior::GetSelectionWeight();
}

// Passes the egg, its owning nest if there is one, and the user-initiated flag to the behaviour
// that carries eggs. The flag and the egg are read first because ending this behaviour clears
// currentEgg.
void CareForEggBehavior::HandOver() {
    EggItem* egg = currentEgg.get();
    BehaviorSessionInfo* session = currentSessionInfo();
    const bool userInitiated = session && session->parameters.userInitiated;
    if (!egg) {
        EndBehavior();
        return;
    }
    EggNestItem* nest = egg->owningNest.get();
    behaviorManager.ReplaceActiveBehaviors<MoveEggToNestBehavior>(
        userInitiated, static_cast<PlaygroundItem*>(egg), nest ? &nest->gameObject() : nullptr, true);
    // Covers the case where the replacement left this behaviour running.
    if (IsRunning()) EndBehavior();
}

void CareForEggBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentState = State::None;
    BehaviorSessionInfo* session = currentSessionInfo();
    currentEgg = dynamic_cast<EggItem*>(session ? session->parameters.playgroundItemParam.get() : nullptr);
    AmoebaSphere* head = headSphere();
    // With no egg given, the nearest one to the head is taken. The random start only matters for
    // ties: the strict comparison keeps the first egg met at the smallest distance. DropDead has
    // removed empty references, so egg can be used without a check.
    if (!currentEgg.get() && head) {
        CareBehavior::DropDead(allEggs);
        const int count = int(allEggs.size());
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        float best = std::numeric_limits<float>::infinity();
        for (int i = 0; i < count; ++i) {
            EggItem* egg = allEggs[size_t((start + i) % count)].get();
            const float d =
                CareMath::PlanarSqrDistance(egg->transform().position(), head->transform().position());
            if (d < best) {
                best = d;
                currentEgg = egg;
            }
        }
    }
    EggItem* egg = currentEgg.get();
    if (!egg) {
        EndBehavior();
        return;
    }
    if (!egg->eggInNest()) {
        HandOver();
        return;
    }
    if (AmoebaMaker* maker = amoebaMaker()) egg->AddInUse(*maker);
    if (session && session->parameters.userInitiated)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    // Must be set before entering Approach. That state can pass straight on to
    // LeaveUntilNoIgnoreAmoeba, where a total of 0 or less would end the behaviour.
    totalRemain = totalDuration.RandomValueInRange();
    EnterState(State::Approach);
}

// Passing 1, 1 restores the natural values; sitting passes the sleep multipliers to make the
// spheres heavy.
void CareForEggBehavior::ResetHeadAndTail(float mass, float drag) {
    AmoebaController* controller = amoebaController();
    if (!controller) return;
    if (AmoebaSphere* head = controller->head.get()) head->ResetToNaturalMassAndDrag(mass, drag);
    if (AmoebaSphere* tail = controller->tail.get()) tail->ResetToNaturalMassAndDrag(mass, drag);
}

void CareForEggBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // The cleanup below runs only once the base class has really stopped the behaviour.
    if (IsRunning()) return;
    AmoebaMaker* maker = amoebaMaker();
    CareBehavior::ForceEyesClosed(maker, false);
    AmoebaSphere* head = headSphere();
    if (head) head->EndAllLocalMovements();
    if (EggItem* egg = currentEgg.get(); egg && maker) {
        // The amoeba may still be on top of the egg. Swapping the plain ignore for one that lasts
        // until it has moved off keeps the two from colliding while they overlap.
        if (egg->IsIgnoringAmoeba(*maker)) {
            egg->RemoveIgnoreAmoeba(*maker);
            egg->AddIgnoreAmoebaCollisionsUntilExited(*maker, true);
        }
        egg->RemoveInUse(*maker);
    }
    currentEgg.reset();
    if (head) head->EndAllLocalMovements();
    ResetHeadAndTail(1, 1);
    currentState = State::None;
}

// Starts at index and takes the first allowed state, wrapping round. Sitting is ruled out while
// the egg can shake: with 4 entries and index 3, if entry 3 is ApproachToSitOnEgg, entry 0 is
// tried next. An empty list, or one with nothing but sitting, gives RepositionForAction.
State CareForEggBehavior::RandomAction(int index) const {
    const int count = int(actionStates.size());
    if (count == 0) return State::RepositionForAction;
    if (!IsEggCanShake()) return actionStates[size_t(index % count)];
    for (int i = 0; i < count; ++i) {
        const State candidate = actionStates[size_t((index + i) % count)];
        if (candidate != State::ApproachToSitOnEgg) return candidate;
    }
    return State::RepositionForAction;
}

void CareForEggBehavior::SelectRandomAction() {
    EnterState(RandomAction(engine::Random::Range(0, int(actionStates.size()))));
}

// Any earlier move is ended and the anchors are released before the head sets off for the egg.
// Three states share this: Approach, RepositionForAction and ApproachToSitOnEgg.
void CareForEggBehavior::MoveToEgg() {
    StartEscapeIfMinimalMovementExceeds(-1);
    AmoebaSphere* head = headSphere();
    if (head) head->EndMoveTo(false);
    FixAnchors(false);
    if (EggItem* egg = currentEgg.get()) CareBehavior::HeadToObject(head, &egg->gameObject());
}

// Work that depends on the state being left has to come before currentState is overwritten. Cases
// may call EnterState again, directly or through a helper, so nothing after such a call should
// rely on state still being current.
void CareForEggBehavior::EnterState(State state) {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* head = headSphere();
    EggItem* egg = currentEgg.get();
    // Extra weight is applied only on the way into SitOnEgg; every other change puts head and tail
    // back to natural values.
    if (state == State::SitOnEgg && currentState != State::SitOnEgg)
        ResetHeadAndTail(sleepMassMultiplier, sleepDragMultiplier);
    else
        ResetHeadAndTail(1, 1);
    // Sleep happens within SitOnEgg, so leaving that state is where closed eyes have to be opened
    // again.
    if (currentState == State::SitOnEgg && state != State::SitOnEgg)
        CareBehavior::ForceEyesClosed(maker, false);
    currentState = state;
    // Walking up to the egg earns nothing; awarding runs in all the other states.
    if (state == State::Approach)
        StopAwardingStateUnits(true);
    else
        StartAwardingStateUnits();

    switch (state) {
        case State::Approach:
            // Contact with the egg would not register while collisions are still being ignored
            // from an earlier sit, so the amoeba moves off first.
            if (egg && maker && egg->IsIgnoringAmoebaCollisionsUntilExited(*maker))
                EnterState(State::LeaveUntilNoIgnoreAmoeba);
            else
                MoveToEgg();
            break;
        case State::LeaveUntilNoIgnoreAmoeba:
            StartEscapeIfMinimalMovementExceeds(-1);
            if (head) head->EndMoveTo(false);
            FixAnchors(false);
            if (egg && maker &&
                (egg->IsIgnoringAmoeba(*maker) || egg->IsIgnoringAmoebaCollisionsUntilExited(*maker))) {
                // Replaces the lasting ignore set for sitting with one that ends when the amoeba
                // has left the egg, which is what HandleLeaveUntilNoIgnoreAmoeba waits for.
                egg->RemoveIgnoreAmoeba(*maker);
                egg->AddIgnoreAmoebaCollisionsUntilExited(*maker, true);
            }
            // If there is no ignored contact to wait for, this moves on at once instead of waiting
            // for the next Update.
            HandleLeaveUntilNoIgnoreAmoeba();
            break;
        case State::RepositionForAction:
        case State::ApproachToSitOnEgg:
            MoveToEgg();
            break;
        case State::PushEgg:
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->EndMoveTo(false);
            FixAnchors(false);
            if (egg) CareBehavior::HeadToObject(head, &egg->gameObject());
            currentRemain = actionDuration.RandomValueInRange();
            // Starting at 0 makes the first Update of a rub or poke draw a direction and a force
            // right away; pushing resets it as well.
            subCurrentRemain = 0;
            break;
        case State::RubHead:
        case State::GentlePoke:
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            currentRemain = actionDuration.RandomValueInRange();
            subCurrentRemain = 0;
            if (state == State::GentlePoke) pokeForward = false;
            break;
        case State::RubSide:
        case State::Cuddle:
        case State::SleepOnEgg:
            IgnoreEscapeIfMinimalMovementExceeds();
            currentRemain = actionDuration.RandomValueInRange();
            subCurrentRemain = 0;
            break;
        case State::TurnToSitOnEgg:
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->EndMoveTo(false);
            FixAnchors(false);
            break;
        case State::BackupToSitOnEgg:
            IgnoreEscapeIfMinimalMovementExceeds();
            // The body has to slide over the egg to sit on it, so their collisions are switched
            // off before backing up.
            if (egg && maker) egg->AddIgnoreAmoeba(*maker);
            if (head) {
                head->EndMoveTo(false);
                backupMovement = dynamic_cast<BackupMovement*>(
                    head->StartLocalMovement(AmoebaSphere::LocalMovement::BackupMovement));
            }
            FixAnchors(false);
            // Needs backupMovement from just above. The result is ignored here because Update
            // calls it again and acts on it.
            SetBackupTarget();
            currentRemain = maxBackupDuration;
            break;
        case State::SitOnEgg: {
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) {
                // Ending the move puts the head back to natural weight: only the tail stays heavy.
                head->EndMoveTo(false);
                head->ResetToNaturalMassAndDrag(1, 1);
                head->headLookObject.reset();
            }
            FixAnchors(true);
            const float a = sitOnEggDuration.RandomValueInRange();
            // Sitting replaces whatever was left of the total time with its own duration.
            totalRemain = a;
            currentRemain = sitOnEggWagTailWait.RandomValueInRange();
            if (head)
                if (auto* shift = dynamic_cast<ShiftCenterMovement*>(
                        head->StartLocalMovement(AmoebaSphere::LocalMovement::ShiftCenter))) {
                    shift->SetMovementForces(0, 0.1f);
                    if (egg) shift->targetPosition = egg->transform().position();
                    shiftCenterMovement = shift;
                }
            // The tail stays heavy whatever the movements just started did to the spheres.
            if (AmoebaController* controller = amoebaController())
                if (AmoebaSphere* tail = controller->tail.get(); tail && tail != head)
                    tail->ResetToNaturalMassAndDrag(sleepMassMultiplier, sleepDragMultiplier);
            // Either sleep begins halfway through the sit, or -1 keeps the countdown in Update
            // from ever starting. With a sit of 20 that passes the draw, it begins after 10.
            timeToSleepRemain = engine::Random::value() < sitOnEggSleepProb ? a * 0.5f : -1;
            break;
        }
        case State::None:
            break;
    }
}

// Returns false while the amoeba is still within the egg's ignored contact. After that, remaining
// time decides: with some left another action is drawn, with none the behaviour ends.
bool CareForEggBehavior::HandleLeaveUntilNoIgnoreAmoeba() {
    EggItem* egg = currentEgg.get();
    AmoebaMaker* maker = amoebaMaker();
    if (egg && maker && egg->IsIgnoringAmoebaCollisionsUntilExited(*maker)) return false;
    if (totalRemain <= 0)
        EndBehavior();
    else
        SelectRandomAction();
    return true;
}

// Aims the backup movement and reports whether it has arrived; a missing nest, maker, controller
// or movement counts as not arrived. Update calls it repeatedly, so the target follows the nest
// and the head.
bool CareForEggBehavior::SetBackupTarget() {
    EggItem* egg = currentEgg.get();
    EggNestItem* nest = egg ? egg->owningNest.get() : nullptr;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    BackupMovement* backup = backupMovement.get();
    if (!nest || !maker || !controller || !backup) return false;
    Vector3 target = nest->transform().position();
    // With several spheres the tail goes past the nest centre, on the side away from the head, so
    // that the body comes to lie over the egg. For a nest at (0, 0), head at (10, 0) and tail
    // radius 3 the target is (-6, 0). A single sphere aims at the centre itself.
    if (maker->numberOfSpheres() != 1) {
        AmoebaSphere* head = controller->head.get();
        AmoebaSphere* tail = controller->tail.get();
        if (head && tail)
            target = target -
                     CareMath::PlanarNormalized(head->transform().position() - target) * (2 * tail->Radius());
    }
    backup->setTargetPosition(target);
    return backup->targetReached();
}

// Returns true when the time is up and the state has already changed, so the caller must do no
// more work for the old state.
bool CareForEggBehavior::ActionTimer(float dt) {
    currentRemain -= dt;
    if (currentRemain <= 0) {
        EnterState(State::RepositionForAction);
        return true;
    }
    return false;
}

void CareForEggBehavior::DistanceCheck() {
    EggItem* egg = currentEgg.get();
    AmoebaSphere* head = headSphere();
    if (!egg || !head) return;
    // Much wider than the distance at which an action starts, so small drifts do not interrupt it.
    // With egg radius 10 and head radius 4 an action starts within 14.8 and is given up beyond 36.
    const float reach = 2 * egg->WorldRadius() + 4 * head->Radius();
    if (CareMath::PlanarSqrDistance(head->transform().position(), egg->transform().position()) >
        reach * reach)
        EnterState(State::RepositionForAction);
}

void CareForEggBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    EggItem* egg = currentEgg.get();
    if (!egg) {
        EndBehavior();
        return;
    }
    // Checked on each call because the egg can leave its nest at any moment, and then carrying it
    // back takes precedence over the current action.
    if (!egg->eggInNest()) {
        HandOver();
        return;
    }
    const float dt = engine::Time::deltaTime();
    totalRemain -= dt;
    // LeaveUntilNoIgnoreAmoeba is exempt because it is the way out; entering it again on each call
    // would restart it.
    if (totalRemain <= 0 && currentState != State::LeaveUntilNoIgnoreAmoeba) {
        EnterState(State::LeaveUntilNoIgnoreAmoeba);
        return;
    }
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = headSphere();
    if (!maker || !controller || !head) return;
    const Vector3 eggAt = egg->transform().position();
    const Vector3 headAt = head->transform().position();
    EggNestItem* nest = egg->owningNest.get();
    switch (currentState) {
        // Approach has no exit of its own here. It ends when HandleSphereCollision sees the head
        // touch the egg, or through the checks above.
        case State::None:
        case State::Approach:
            break;
        case State::LeaveUntilNoIgnoreAmoeba:
            // Steers straight away from the egg, with the direction renewed as both move.
            CareBehavior::HeadInDirection(head, CareMath::PlanarNormalized(headAt - eggAt));
            HandleLeaveUntilNoIgnoreAmoeba();
            break;
        case State::RepositionForAction: {
            // The radii alone would mean the two just touch; the extra 0.2 of a head radius lets
            // an action begin slightly before contact.
            const float reach = egg->WorldRadius() + 1.2f * head->Radius();
            if (CareMath::PlanarSqrDistance(headAt, eggAt) < reach * reach) SelectRandomAction();
            break;
        }
        case State::PushEgg:
            ActionTimer(dt);
            break;
        case State::RubHead:
        case State::GentlePoke: {
            if (ActionTimer(dt)) break;
            DistanceCheck();
            // DistanceCheck may have switched to RepositionForAction, in which case no more force
            // may be applied for the old action.
            if (currentState != State::RubHead && currentState != State::GentlePoke) break;
            const bool rub = currentState == State::RubHead;
            subCurrentRemain -= dt;
            // Each time the short timer runs out the direction flips and a new duration and force
            // are drawn, giving an uneven back-and-forth motion.
            if (subCurrentRemain < 0) {
                subCurrentRemain =
                    (rub ? rubHeadDirectionDuration : pokeDirectionDuration).RandomValueInRange();
                movementForce = (rub ? rubHeadForceRange : pokeForceRange).RandomValueInRange();
                if (rub)
                    rubHeadToRight = !rubHeadToRight;
                else
                    pokeForward = !pokeForward;
            }
            const Vector3 d = CareMath::PlanarNormalized(eggAt - headAt);
            Vector3 force;
            if (rub) {
                // Crossing d with the z axis gives a sideways vector, and the flag picks the side.
                // With the egg at (0, 0), radius 10, and a head of radius 4 to its left, d is (1,
                // 0); with the flag true n is (0, 1) and T is (-2, 14), a point beside the egg and
                // slightly back towards the head.
                const Vector3 n = glm::cross(d, Vector3(0, 0, rubHeadToRight ? -1.0f : 1.0f));
                const Vector3 T =
                    eggAt + n * (egg->WorldRadius() + head->Radius()) - d * (head->Radius() / 2);
                force = CareMath::PlanarNormalized(T - headAt);
            } else {
                // EnterState clears pokeForward and the first Update flips it to true, so the
                // first stroke moves away from the egg and the next one towards it.
                force = pokeForward ? -d : d;
            }
            force *= controller->defaultMovementToTargetForce() * movementForce;
            head->AddLocalMovementForce(Vector2(force.x, force.y));
            break;
        }
        case State::ApproachToSitOnEgg:
            // An egg that can shake must not be sat on. This is tested in every stage of sitting,
            // and RandomAction will not choose sitting again while it lasts.
            if (IsEggCanShake()) {
                EnterState(State::LeaveUntilNoIgnoreAmoeba);
            } else if (!nest) {
                EndBehavior();
            } else if (CareMath::PlanarSqrDistance(headAt, nest->transform().position()) <
                       sqrDistanceToTarget) {
                EnterState(State::TurnToSitOnEgg);
            }
            break;
        case State::TurnToSitOnEgg: {
            if (IsEggCanShake()) {
                EnterState(State::LeaveUntilNoIgnoreAmoeba);
                break;
            }
            if (!nest) {
                EndBehavior();
                break;
            }
            // The head turns to face away from the nest so that the tail points at it and the body
            // can back onto the egg.
            const Vector3 away = CareMath::PlanarNormalized(headAt - nest->transform().position());
            CareBehavior::HeadInDirection(head, away);
            // The absolute value accepts a deviation of less than 15 to either side.
            if (std::fabs(maker->BodyAxisAngle(away)) < 15) EnterState(State::BackupToSitOnEgg);
            break;
        }
        case State::BackupToSitOnEgg:
            if (IsEggCanShake()) {
                EnterState(State::LeaveUntilNoIgnoreAmoeba);
            } else if (SetBackupTarget()) {
                EnterState(State::SitOnEgg);
            } else {
                // Backing up has a time limit, so an amoeba that cannot reach the spot gives up
                // and tries something else.
                currentRemain -= dt;
                if (currentRemain <= 0) EnterState(State::RepositionForAction);
            }
            break;
        case State::SitOnEgg:
            if (IsEggCanShake()) {
                EnterState(State::LeaveUntilNoIgnoreAmoeba);
                break;
            }
            // Sitting goes on only while the egg's centre is inside the body. The centre-shifting
            // target is refreshed to follow the egg.
            if (maker->PointInsideAmoeba(Vector2(eggAt.x, eggAt.y))) {
                if (ShiftCenterMovement* shift = shiftCenterMovement.get()) shift->targetPosition = eggAt;
                currentRemain -= dt;
                // Wagging and pausing alternate, each with its own drawn duration. Breathing marks
                // sleep, and while it runs the tail is left alone.
                if (currentRemain <= 0 &&
                    !head->IsLocalMovementRunning(AmoebaSphere::LocalMovement::Breathe)) {
                    if (head->IsLocalMovementRunning(AmoebaSphere::LocalMovement::WagTail)) {
                        head->EndLocalMovement(AmoebaSphere::LocalMovement::WagTail);
                        currentRemain = sitOnEggWagTailWait.RandomValueInRange();
                    } else {
                        head->StartLocalMovement(AmoebaSphere::LocalMovement::WagTail);
                        currentRemain = sitOnEggWagTailDuration.RandomValueInRange();
                    }
                }
                if (timeToSleepRemain >= 0) {
                    timeToSleepRemain -= dt;
                    // Crossing below 0 happens once, since the outer test then fails. The total is
                    // replaced by a sleep duration, and wagging stops before breathing starts.
                    if (timeToSleepRemain < 0) {
                        totalRemain = sleepOnEggDuration.RandomValueInRange();
                        CareBehavior::ForceEyesClosed(maker, true);
                        head->EndLocalMovement(AmoebaSphere::LocalMovement::WagTail);
                        head->StartLocalMovement(AmoebaSphere::LocalMovement::Breathe);
                    }
                }
            } else {
                // The egg has slipped out from under the body, so the amoeba wakes, stops its
                // sitting movements and approaches the nest again.
                CareBehavior::ForceEyesClosed(maker, false);
                head->EndAllLocalMovements();
                EnterState(State::ApproachToSitOnEgg);
            }
            break;
        case State::RubSide:
        case State::Cuddle:
        case State::SleepOnEgg:
            ActionTimer(dt);
            break;
    }
}

// Only a touch by the head counts, and only while it is walking to the egg. In other states
// contact is part of the action and must not draw a new one.
void CareForEggBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                               const engine::Collision2D& collision, bool, bool) {
    if (currentState != State::Approach && currentState != State::RepositionForAction) return;
    EggItem* egg = currentEgg.get();
    AmoebaController* controller = amoebaController();
    if (!egg || !controller || &originatingSphere != controller->head.get()) return;
    engine::Collider2D* other = collision.otherCollider();
    if (other && egg->OwnsObject(other->gameObject())) SelectRandomAction();
}

void CareForEggBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    const bool added = type == Enclosure::ChangeListenerType::ItemAdded;
    if (auto* nest = dynamic_cast<EggNestItem*>(item)) {
        CareBehavior::DropDead(allNests);
        // Erasing before adding handles both kinds of change and keeps a nest from being listed
        // twice; eggs are treated the same way.
        std::erase_if(allNests, [&](const auto& r) { return r.get() == nest; });
        if (added) allNests.emplace_back(nest);
    } else if (auto* egg = dynamic_cast<EggItem*>(item)) {
        CareBehavior::DropDead(allEggs);
        std::erase_if(allEggs, [&](const auto& r) { return r.get() == egg; });
        if (added) {
            allEggs.emplace_back(egg);
        } else if (egg == currentEgg.get() && IsRunning()) {
            // Without its egg the behaviour has nothing to tend. Removing some other egg only
            // shortens the list.
            EndBehavior();
        }
    }
}
