/*
 * Runs the sleep as a state machine: BeginBehavior picks a usable place, EnterState does the
 * one-time work of a state, and Update counts the timers down and decides on the next state. The
 * usual path goes from walking to the nest, through positioning and preparing, to sleep and a
 * short waking phase before the end. A nest that is shifted sends the amoeba back to walking or
 * ends the sleep, and a touch wakes it for a while. FixedUpdate adds the body movements that go
 * with the current state. The held nest is marked in use until EndBehavior or its removal from the
 * enclosure releases it.
 */
#include "world/care/sleep_on_nest_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/build_nest_behavior.h"
#include "world/care/care_behavior_helpers.h"
#include "world/playground/item_behaviors.h"

using engine::Vector3;
using State = SleepOnNestBehavior::NestState;

const SleepOnNestBehavior::SelectionWeights& SleepOnNestBehavior::selectionWeightsTable() {
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, -1, 0, 0, 0, 1, 0.5f, 2});
    return table;
}
// These rates apply only during Sleep: EnterState starts them there and stops them on entering
// another state. Before multipliers, ten seconds asleep come to moo +15, str -15 and bor -25.
const SleepOnNestBehavior::StateUnits& SleepOnNestBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.5f}, {"str", -1.5f}, {"bor", -2.5f}};
    return table;
}

SleepOnNestBehavior::SleepOnNestBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Sleep On Nest");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    Enclosure* home = enclosure();
    if (!home) return;
    home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
    // Amoeba nests first, then the other sleep places (the egg nests).
    for (AmoebaNestItem* nest : home->GetItemsInEnclosure<AmoebaNestItem>()) allNests.emplace_back(nest);
    // The second pass skips amoeba nests, since the first has listed them and they would otherwise
    // appear twice and be picked more often.
    if (allowEggNests)
        for (PlaygroundItem* item : home->GetItemsInEnclosure<PlaygroundItem>())
            if (dynamic_cast<SleepPlaygroundItem*>(item) && !dynamic_cast<AmoebaNestItem*>(item))
                allNests.emplace_back(item);
}

void SleepOnNestBehavior::Shutdown() {
    BaseBehavior::Shutdown();
}

// Swaps the held nest and moves the in-use mark with it: the old nest is released before the new
// one is marked. Passing null only releases. Go through this method instead of writing
// _amoebaNest, or the mark is left behind.
void SleepOnNestBehavior::setAmoebaNest(SleepPlaygroundItem* nest) {
    AmoebaMaker* maker = amoebaMaker();
    PlaygroundItem* next = nest ? nest->playgroundItem() : nullptr;
    PlaygroundItem* old = _amoebaNest.get();
    if (old && old != next && maker) old->RemoveInUse(*maker);
    _amoebaNest = engine::Ref<PlaygroundItem>(next);
    if (next && maker) next->AddInUse(*maker);
}

PlaygroundItem* SleepOnNestBehavior::Nest() const {
    return _amoebaNest.get();
}

// Gives the origin when no nest is held, which is a valid-looking position. Update and KeepInside
// therefore check for a nest before they use it.
Vector3 SleepOnNestBehavior::NestPosition() const {
    PlaygroundItem* item = Nest();
    return item ? item->transform().position() : Vector3(0.0f);
}

// Without a head the result is 0, which would read as having arrived. Update ends the behaviour on
// a missing head before it compares distances.
float SleepOnNestBehavior::HeadSqrDistance(const Vector3& point) const {
    AmoebaSphere* head = headSphere();
    return head ? CareMath::PlanarSqrDistance(head->transform().position(), point) : 0.0f;
}

// Dead handles are dropped first, so a list made up only of destroyed nests counts as empty and
// gives weight 0.
float SleepOnNestBehavior::GetSelectionWeight() {
    std::erase_if(allNests, [](const engine::Ref<PlaygroundItem>& r) { return !r.get(); });
    if (allNests.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void SleepOnNestBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    AmoebaMaker* maker = amoebaMaker();
    BehaviorSessionInfo* session = currentSessionInfo();
    SleepPlaygroundItem* place =
        session ? dynamic_cast<SleepPlaygroundItem*>(session->parameters.playgroundItemParam.get()) : nullptr;
    // A place passed in with the session wins if it is a sleep place that this amoeba can use.
    // Otherwise the known places are tried once each from a random start, wrapping at the end:
    // with 3 places and start 2 the order is 2, 0, 1. The first usable one is taken.
    if (maker && (!place || !place->playgroundItem()->CanUse(*maker))) {
        place = nullptr;
        std::erase_if(allNests, [](const engine::Ref<PlaygroundItem>& r) { return !r.get(); });
        const int count = int(allNests.size());
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        for (int i = 0; i < count && !place; ++i) {
            auto* candidate = dynamic_cast<SleepPlaygroundItem*>(allNests[size_t((start + i) % count)].get());
            if (candidate && candidate->playgroundItem()->CanUse(*maker)) place = candidate;
        }
    }
    // The run ends here before setAmoebaNest is called, so there is no in-use mark to give back.
    if (!maker || !place || !place->playgroundItem()->CanUse(*maker)) {
        EndSelfEndedBehavior();
        return;
    }
    // A place that can't be slept on yet goes to BuildNestBehavior as its item. The user flag and
    // the item are read before this behaviour ends, so nothing has to be fetched from the session
    // afterwards.
    if (!place->CanSleepOnNest()) {
        const bool userInitiated = session && session->parameters.userInitiated;
        PlaygroundItem* item = place->playgroundItem();
        EndSelfEndedBehavior();
        behaviorManager.ReplaceActiveBehaviors<BuildNestBehavior>(userInitiated, item, true);
        return;
    }
    // The nest has to be set before the state is entered, because EnterState reads it to aim the
    // head.
    setAmoebaNest(place);
    EnterState(State::MoveToNest);
}

void SleepOnNestBehavior::ResetHeadAndTail(float massMultiplier, float dragMultiplier) {
    AmoebaController* controller = amoebaController();
    if (!controller) return;
    if (AmoebaSphere* head = controller->head.get())
        head->ResetToNaturalMassAndDrag(massMultiplier, dragMultiplier);
    if (AmoebaSphere* tail = controller->tail.get())
        tail->ResetToNaturalMassAndDrag(massMultiplier, dragMultiplier);
}

void SleepOnNestBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // The clean-up runs only if the base class has really stopped the behaviour; while it still
    // runs, nest and body settings must stay as they are.
    if (IsRunning()) return;
    ResetHeadAndTail(1, 1);
    AmoebaMaker* maker = amoebaMaker();
    // The sleeper is taken off the place before the nest is cleared, since amoebaNest() returns
    // null after that.
    if (SleepPlaygroundItem* place = amoebaNest(); place && maker) place->RemoveSleeping(*maker);
    setAmoebaNest(nullptr);
    CareBehavior::ForceEyesClosed(maker, false);
    if (AmoebaController* controller = amoebaController()) controller->applyRandomForcesToRootSpheres = true;
}

// Changes state in two steps: first it undoes what the earlier state may have left on eyes,
// forces, mass and anchors, then the switch sets up the new one. A state therefore sets only what
// differs from the normal body. Changes of state must go through here, or timers and body settings
// would belong to different states.
void SleepOnNestBehavior::EnterState(State state) {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = headSphere();
    // currentState still holds the state being left, so this test has to come before the
    // assignment below.
    if (currentState == State::Sleep && state != State::Sleep) {
        CareBehavior::ForceEyesClosed(maker, false);
        MarkAsSelfEndedBehavior(false);
    }
    if (state != State::Sleep) {
        if (controller) controller->applyRandomForcesToRootSpheres = true;
        StopAwardingStateUnits(true);
    }
    // Natural mass and free anchors are the starting point for each state. PrepareToSleep and
    // Sleep fix the anchors again in their own branch.
    ResetHeadAndTail(1, 1);
    FixAnchors(false);
    currentState = state;

    SleepPlaygroundItem* place = amoebaNest();
    switch (state) {
        case State::MoveToNest:
            if (place && maker) place->RemoveSleeping(*maker);
            StartAutoEndBehavior(-1);
            if (head) {
                head->EndAllLocalMovements();
                if (place) CareBehavior::HeadToObject(head, &place->playgroundItem()->gameObject());
            }
            break;
        case State::PositionInNest:
        case State::ForcePositionInNest:
            IgnoreAutoEndBehavior();
            if (head) {
                head->EndAllLocalMovements();
                head->EndMoveTo(false);
            }
            // Both positioning states share one countdown and differ in its length: 4 to 6 for the
            // normal try, 3 to 4 for the forced one.
            currentRemain =
                (state == State::PositionInNest ? positionInNestDuration : forcePositionInNestDuration)
                    .RandomValueInRange();
            break;
        case State::PrepareToSleep: {
            // The amoeba is entered as a sleeper from the preparation on, before its eyes close.
            // NumSleeping() also decides how much room KeepInside leaves to a body.
            if (place && maker) place->AddSleeping(*maker);
            IgnoreAutoEndBehavior();
            if (head) {
                head->headLookObject.reset();
                head->EndMoveTo(false);
                head->EndAllLocalMovements();
            }
            const Vector3 at = NestPosition();
            // This is the reference point for NestMoved. Sleep does not renew it, so a slow shift
            // adds up over preparation and sleep together.
            nestStartingPosition = engine::Vector2(at.x, at.y);
            FixAnchors(true);
            currentRemain = prepareToSleepDuration.RandomValueInRange();
            if (head) head->StartLocalMovement(AmoebaSphere::LocalMovement::WagTail);
            break;
        }
        case State::Sleep: {
            // Random forces would keep pushing the head and tail of a sleeping body; entering
            // another state or ending the behaviour turns them on again.
            if (controller) controller->applyRandomForcesToRootSpheres = false;
            if (place && maker) place->AddSleeping(*maker);
            BehaviorSessionInfo* session = currentSessionInfo();
            if (session && session->parameters.userInitiated)
                UseDefaultPlayerInteractionMultipliers();
            else
                ResetAwardUnitsPerSecondMultipliers();
            StartAwardingStateUnits();
            IgnoreAutoEndBehavior();
            FixAnchors(true);
            MarkAsSelfEndedBehavior(true);
            if (head) {
                head->EndAllLocalMovements();
                head->EndMoveTo(false);
                head->StartLocalMovement(AmoebaSphere::LocalMovement::Breathe);
            }
            currentRemain = closeEyesDuration.RandomValueInRange();
            // This has to follow the reset to 1 further up, which would otherwise wipe out the
            // twentyfold mass and drag.
            ResetHeadAndTail(sleepMassMultiplier, sleepDragMultiplier);
            twitchRemain = firstTwitchDuration.RandomValueInRange();
            // A negative value means that the sleep time is not running yet; Update draws it when
            // the eyes close.
            sleepRemain = -1;
            break;
        }
        case State::TemporaryAwake:
            IgnoreAutoEndBehavior();
            if (head) head->EndAllLocalMovements();
            CareBehavior::ForceEyesClosed(maker, false);
            currentRemain = temporaryAwakeDuration.RandomValueInRange();
            // One half of the wakings show a curious head for 1 to 2 seconds, the other half start
            // no movement and get the shorter time of 0.5 to 1.
            if (engine::Random::value() < 0.5f) {
                if (head) head->StartLocalMovement(AmoebaSphere::LocalMovement::CuriousHead);
                subRemain = temporaryAwakeEndMovementsDuration.RandomValueInRange();
            } else {
                subRemain = temporaryAwakeEndStretchDuration.RandomValueInRange();
            }
            break;
        case State::AwakeBeforeStopping:
            IgnoreAutoEndBehavior();
            if (head) head->EndAllLocalMovements();
            CareBehavior::ForceEyesClosed(maker, false);
            currentRemain = awakeBeforeStoppingDuration.RandomValueInRange();
            break;
    }
}

// Compares squared lengths to save the root. With a limit of 1, a shift of 0.8 by 0.7 gives 0.64 +
// 0.49 = 1.13 and counts as moved, while 0.6 by 0.6 gives 0.72 and does not.
bool SleepOnNestBehavior::NestMoved() {
    const Vector3 at = NestPosition();
    const float dx = at.x - nestStartingPosition.x, dy = at.y - nestStartingPosition.y;
    return dx * dx + dy * dy > maxNestSqrMovementToRestart;
}

void SleepOnNestBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    SleepPlaygroundItem* place = amoebaNest();
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* head = headSphere();
    // Nest, amoeba or head can disappear between frames, and the states below use all three
    // without further checks.
    if (!place || !maker || !head) {
        EndSelfEndedBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Vector3 centre = NestPosition();
    const float radius = place->Radius();
    switch (currentState) {
        case State::MoveToNest:
            if (HeadSqrDistance(centre) < radius * radius) EnterState(State::PositionInNest);
            break;
        case State::PositionInNest: {
            currentRemain -= dt;
            // When the gentle approach takes too long, the forced one takes over with a fresh
            // countdown.
            if (currentRemain <= 0) {
                EnterState(State::ForcePositionInNest);
                break;
            }
            const Vector3 target = place->GetSleepPosition(*maker);
            CareBehavior::HeadToPosition(head, target);
            const float d2 = CareMath::PlanarSqrDistance(maker->GetAmoebaWorldCenterPosition(false), centre);
            // The limits are squared: the body centre must come within 8 units of an empty nest,
            // but only within 12 once somebody sleeps there. A head within 5 units of its resting
            // point is enough on its own.
            const float limit = place->NumSleeping() == 0 ? sqrDistToCenterToStartSleepWhenEmpty
                                                          : sqrDistToCenterToStartSleepWhenNotEmpty;
            if (d2 < limit || HeadSqrDistance(target) < sqrDistToReachRestingPoint)
                EnterState(State::PrepareToSleep);
            break;
        }
        case State::ForcePositionInNest: {
            const float far = radius + minDistForForcePositionInNest;
            // The head is too far off when it is more than 20 units beyond the rim: with radius 10
            // the attempt is given up past 30 units from the centre.
            if (HeadSqrDistance(centre) > far * far) {
                // If another amoeba sleeps here, three out of four failed attempts turn to
                // exploring; the rest simply end.
                if (place->GetOtherSleepingAmoeba(maker) && engine::Random::value() < 0.75f) {
                    behaviorManager.ReplaceActiveBehaviors<ExploreAmoebaBehavior>(
                        false, static_cast<PlaygroundItem*>(nullptr), true);
                } else {
                    EndSelfEndedBehavior();
                }
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) {
                EndSelfEndedBehavior();
            } else if (HeadSqrDistance(centre) < radius * minDistToSleepDuringForcePosition * radius *
                                                     minDistToSleepDuringForcePosition) {
                EnterState(State::PrepareToSleep);
            } else {
                CareBehavior::HeadInDirection(head, CareMath::Planar(centre - head->transform().position()));
            }
            break;
        }
        case State::PrepareToSleep:
            if (NestMoved()) {
                EnterState(State::MoveToNest);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) EnterState(State::Sleep);
            break;
        case State::Sleep:
            if (NestMoved()) {
                // A nest pulled away during sleep ends the behaviour in a quarter of the cases;
                // otherwise the amoeba walks after it.
                if (engine::Random::value() < 0.25f)
                    EndSelfEndedBehavior();
                else
                    EnterState(State::MoveToNest);
                break;
            }
            // The body is held still until the eyes close. The countdown passes zero only once:
            // 0.5 in steps of 0.2 goes 0.3, 0.1, -0.1, and the third step closes the eyes and
            // starts the sleep time. The negative rest then keeps this block from running again.
            if (currentRemain >= 0) {
                if (AmoebaController* controller = amoebaController()) controller->ClearAllVelocities(false);
                currentRemain -= dt;
                if (currentRemain < 0) {
                    CareBehavior::ForceEyesClosed(maker, true);
                    CareBehavior::PlayShortEffortSound(maker);
                    sleepRemain = sleepDuration.RandomValueInRange();
                }
            }
            if (sleepRemain >= 0) {
                sleepRemain -= dt;
                if (sleepRemain < 0) EnterState(State::AwakeBeforeStopping);
            }
            break;
        case State::TemporaryAwake:
            if (NestMoved()) {
                EnterState(State::MoveToNest);
                break;
            }
            // The movement stops before the waking phase is over, and the negative rest keeps it
            // from being stopped again each frame.
            if (subRemain >= 0) {
                subRemain -= dt;
                if (subRemain < 0) head->EndAllLocalMovements();
            }
            currentRemain -= dt;
            // Sleep starts over from here, with eyes to be closed again and a newly drawn sleep
            // time, not the remainder of the old one.
            if (currentRemain <= 0) EnterState(State::Sleep);
            break;
        case State::AwakeBeforeStopping:
            currentRemain -= dt;
            if (currentRemain <= 0) EndSelfEndedBehavior();
            break;
    }
}

// Twitch and KeepInside move rigid bodies, so they run in the physics step and not in Update.
// Twitches belong to Sleep, while the body is nudged inwards in the preparation and while briefly
// awake.
void SleepOnNestBehavior::FixedUpdate() {
    BaseBehavior::FixedUpdate();
    if (!IsRunning()) return;
    if (currentState == State::Sleep) {
        twitchRemain -= engine::Time::deltaTime();
        if (twitchRemain <= 0) {
            Twitch();
            twitchRemain = twitchDuration.RandomValueInRange();
        }
    } else if (currentState == State::PrepareToSleep || currentState == State::TemporaryAwake) {
        KeepInside();
    }
}

void SleepOnNestBehavior::Twitch() {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return;
    for (const auto& ref : maker->bodySpheres) {
        AmoebaSphere* sphere = ref.get();
        if (!sphere || !sphere->HasGrowths()) continue;
        // One draw settles both chance and direction. With a probability of 0.5, a value of 0.1
        // turns the sphere by minus 30 to 40 degrees, 0.4 by plus 30 to 40, and 0.7 leaves it
        // alone. Spheres without growths are skipped before the draw.
        const float r = engine::Random::value();
        if (r >= twitchProbability) continue;
        engine::Rigidbody2D* body = sphere->rb.get();
        if (!body) continue;
        const float angle = twitchAngle.RandomValueInRange();
        body->MoveRotation(body->rotation() + (r < 0.25f ? -angle : angle));
    }
}

// Pulls each sphere that reaches over the rim half a unit towards the centre per physics step, so
// the body slides in instead of jumping. With a nest radius of 10 and a sphere radius of 2, a lone
// sleeper's sphere may lie up to 8 units out; with two sleepers the share is halved and the limit
// is 5 - 2 = 3.
void SleepOnNestBehavior::KeepInside() {
    AmoebaMaker* maker = amoebaMaker();
    SleepPlaygroundItem* place = amoebaNest();
    if (!maker || !place) return;
    const Vector3 c = NestPosition();
    const float share = place->NumSleeping() < 2 ? 1.0f : 0.5f;
    for (const auto& ref : maker->bodySpheres) {
        AmoebaSphere* sphere = ref.get();
        if (!sphere) continue;
        engine::Rigidbody2D* body = sphere->rb.get();
        if (!body) continue;
        const Vector3 at = sphere->transform().position();
        const Vector3 v = CareMath::Planar(at - c);
        const float allowed = place->Radius() * share - sphere->Radius();
        const float lengthSq = v.x * v.x + v.y * v.y;
        if (allowed * allowed <= lengthSq) {
            const Vector3 step = CareMath::PlanarNormalized(v) * nudgeDistanceToKeepAmoebaInside;
            body->MovePosition(engine::Vector2(at.x - step.x, at.y - step.y));
        }
    }
}

// Refuses each request by returning false, but a request by the user during Sleep also wakes the
// amoeba for a moment. Requests that are not from the user change nothing.
bool SleepOnNestBehavior::RequestEndSelfEndedBehavior(std::optional<std::type_index>, bool userInitiated,
                                                      BehaviorSessionInfo*) {
    if (IsRunning() && userInitiated && currentState == State::Sleep) EnterState(State::TemporaryAwake);
    return false;
}

// The first touch on a sleeper wakes it for a while, and a second one during that time ends the
// behaviour. Other states ignore touches, and the result is false in each case.
bool SleepOnNestBehavior::HandleTouchDown(TouchHandler::TouchInfo&) {
    if (!IsRunning()) return false;
    if (currentState == State::TemporaryAwake)
        EndSelfEndedBehavior();
    else if (currentState == State::Sleep)
        EnterState(State::TemporaryAwake);
    return false;
}

void SleepOnNestBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* place = dynamic_cast<SleepPlaygroundItem*>(item);
    if (!place) return;
    if (!allowEggNests && !dynamic_cast<AmoebaNestItem*>(item)) return;
    std::erase_if(allNests, [](const engine::Ref<PlaygroundItem>& r) { return !r.get(); });
    auto same = [&](const engine::Ref<PlaygroundItem>& r) { return r.get() == item; };
    if (type == Enclosure::ChangeListenerType::ItemRemoved) {
        if (item == _amoebaNest.get()) {
            // The sleeper and the mark are released while the item is still at hand. Clearing the
            // nest before the end means that EndBehavior finds none and does not release it again.
            if (AmoebaMaker* maker = amoebaMaker()) place->RemoveSleeping(*maker);
            setAmoebaNest(nullptr);
            if (IsRunning()) EndSelfEndedBehavior();
        }
        std::erase_if(allNests, same);
    } else if (std::find_if(allNests.begin(), allNests.end(), same) == allNests.end()) {
        allNests.emplace_back(item);
    }
}
