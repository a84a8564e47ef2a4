/*
 * Runs an amoeba's toilet visit as a state machine. BeginBehavior picks a toilet and a first
 * state, EnterState does a state's one-time setup, and Update advances it each frame by timers,
 * distances and random draws against two skill levels. Touches of the lever or the bowl only start
 * timers, which Update then counts down. A run without a toilet goes through WagTail, Poo and
 * WaitAfterPoo. Between runs, enclosure notifications keep the toilet list current and lastPooTime
 * feeds the selection weight.
 */
#include "world/care/poo_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/poo_item.h"
#include "world/care/toilet_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;
using State = PooBehavior::PooState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

// Normalises in the plane and drops z. The negated comparison also catches NaN, so a zero, NaN or
// infinite length gives the zero vector instead of a division that spreads bad values into
// positions and forces.
Vector3 Unit(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0) || !std::isfinite(length)) return Vector3(0.0f);
    return Vector3(v.x / length, v.y / length, 0);
}
float Draw() {
    return engine::Random::value();
}

// Sets all nine keys to 0 before applying the given values, so a skill's weights hold an entry for
// each key and callers name only those that count.
AmoebaSkills::Weights SkillWeights(std::initializer_list<std::pair<const char*, float>> values) {
    AmoebaSkills::Weights weights;
    for (const char* key : {"int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"})
        weights.rawValues[key] = 0;
    for (const auto& [key, value] : values) weights.rawValues[key] = value;
    return weights;
}

}  // namespace

const PooBehavior::SelectionWeights& PooBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 0, 0, 0, 0, -3, 1, 0});
    return table;
}
// These rates take effect only once the Poo state calls StartAwardingStateUnits; walking, spinning
// and flushing before that earn nothing from this table.
const PooBehavior::StateUnits& PooBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -1.0f}};
    return table;
}

PooBehavior::PooBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Poo");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    const Range::FloatRange overshoot(0.05f, 0.15f);
    const auto flushStart = SkillWeights({{"int", 0.9f}, {"phy", 0.5f}, {"fri", 0.1f}});
    const auto flushLearn = SkillWeights({{"int", 0.9f}, {"fri", 0.1f}});
    AddSkill(flushSkillID, flushStart, 0.1f, flushLearn, 600, -1, -1, overshoot);
    AddSkill(pooSkillID, flushStart, 0.1f, flushStart, 600, -1, -1, overshoot);
    // Starting the clock at construction means a new amoeba begins with no accumulated urge.
    lastPooTime = engine::DateTime::Now();
    Enclosure* home = enclosure();
    if (!home) return;
    // Listening covers only later changes, so the toilets already in the enclosure are collected
    // right after it.
    home->AddChangeListener<ToiletItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<ToiletItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    subscribedEnclosure = home;
    for (ToiletItem* item : home->GetItemsInEnclosure<ToiletItem>()) allToilets.emplace_back(item);
}

PooBehavior::~PooBehavior() {
    if (Enclosure* home = subscribedEnclosure.get()) home->RemoveChangeListener(*this);
}

// Clearing subscribedEnclosure after unsubscribing keeps the destructor from removing the listener
// a second time.
void PooBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = subscribedEnclosure.get()) home->RemoveChangeListener(*this);
    subscribedEnclosure.reset();
}

void PooBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The exact type is compared, so a class derived from ToiletItem would be ignored here; the
    // static_cast below relies on this test.
    if (!item || typeid(*item) != typeid(ToiletItem)) return;
    auto* added = static_cast<ToiletItem*>(item);
    // Dead references and any earlier entry for the same toilet go first, whether it was added or
    // removed. A repeated ItemAdded therefore leaves one entry, not two.
    std::erase_if(allToilets,
                  [added](const engine::Ref<ToiletItem>& r) { return !r.get() || r.get() == added; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allToilets.emplace_back(added);
}

float PooBehavior::GetSelectionWeight() {
    const double since = (engine::DateTime::Now() - lastPooTime).TotalSeconds();
    // The elapsed share is clamped to 0..1 and then squared, so the urge builds slowly at first:
    // half of increaseToMaxSelectionTime gives 0.5 * 0.5 = 0.25, and the full time or more gives
    // 1.
    const float f = std::clamp(float(since) / increaseToMaxSelectionTime, 0.0f, 1.0f);
    return BaseBehavior::GetSelectionWeight() * selectionWeightMultiplier.ValueInRange(f * f, false);
}

// High priority covers the stretch from sitting down to leaving the seat. The Poo state also
// occurs with no toilet at all, which is why the toilet is tested first.
bool PooBehavior::IsHighPriority() {
    if (!toilet.get()) return false;
    return currentState == State::BackupToPoo || currentState == State::Poo ||
           currentState == State::MoveOffSeat;
}

// Without a pool the answer is 0, which BeginBehavior treats like a full quota.
int PooBehavior::AllowablePoos() const {
    TransientPlaygroundItems* pool = transientItems();
    return pool ? pool->AdditionalAllowableActiveItems<PooItem>() : 0;
}

// ---- Small pieces of the state table

void PooBehavior::Award() {
    ToiletItem* item = toilet.get();
    if (!item) return;
    if (!awardedFlushExperience && item->IsFlushing()) {
        AddSkillExperience(flushSkillID, seeFlushExperienceDuration);
        awardedFlushExperience = true;
    }
    if (!awardedPooExperience && item->NumberOfPoos() >= 1) {
        AddSkillExperience(pooSkillID, pooInToiletExperienceDuration);
        awardedPooExperience = true;
    }
}

bool PooBehavior::Near(const Vector3& target) const {
    AmoebaSphere* head = headSphere();
    if (!head) return false;
    const Vector3 d = head->transform().position() - target;
    // Compares squared distances in the plane: 25 means the head's centre is less than 5 units
    // from the target.
    return d.x * d.x + d.y * d.y < 25;
}

void PooBehavior::HeadMovesTo(const Vector3& target) {
    CareBehavior::HeadToPosition(headSphere(), target);
}
void PooBehavior::HeadStops() {
    if (AmoebaSphere* head = headSphere()) head->EndMoveTo(false);
}
void PooBehavior::HeadClears() {
    if (AmoebaSphere* head = headSphere()) {
        head->EndAllLocalMovements();
        head->EndMoveTo(false);
    }
}
void PooBehavior::EndRun() {
    if (IsRunning()) EndBehavior();
}

// ---- Begin and end

void PooBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    BehaviorSessionInfo* session = currentSessionInfo();
    // A toilet passed in by the session, as when one is chosen for the amoeba, is used without the
    // CanUse test that a randomly drawn one has to pass.
    toilet = dynamic_cast<ToiletItem*>(session ? session->parameters.playgroundItemParam.get() : nullptr);
    initiatedExternally = toilet.get() != nullptr;
    pooSkillLevel = GetSkillLevel(pooSkillID);
    flushSkillLevel = GetSkillLevel(flushSkillID);
    AmoebaMaker* maker = amoebaMaker();
    if (!toilet.get()) {
        CareBehavior::DropDead(allToilets);
        // No toilets: nothing to draw from.
        const int count = int(allToilets.size());
        if (count > 0 && maker) {
            // Starts at a random toilet and wraps around, so each is tried once and the first
            // usable one wins: with three toilets and a start of 2 the order is 2, 0, 1.
            const int start = engine::Random::Range(0, count);
            for (int i = 0; i < count; ++i) {
                ToiletItem* candidate = allToilets[size_t((start + i) % count)].get();
                if (candidate && candidate->CanUse(*maker)) {
                    toilet = candidate;
                    break;
                }
            }
        }
    }
    bool mustFlush = false;
    // When no further poo may exist, the visit can only serve to flush. An empty bowl makes even
    // that mostly pointless, so the run goes on only if the draw falls below
    // flushProbabilityIfTooMuchPoo; a bowl with something in it always leads on.
    if (ToiletItem* item = toilet.get(); item && AllowablePoos() == 0) {
        if (item->NumberOfPoos() == 0 && Draw() >= flushProbabilityIfTooMuchPoo) {
            EndRun();
            return;
        }
        mustFlush = true;
    }
    // Negative timers and counts mean "not started". They are reset here because the behaviour
    // object is reused from run to run.
    poosRemain = -1;
    awardedFlushExperience = awardedPooExperience = false;
    numBackupToPooWithoutSitting = 0;
    backupToPooCollisionRemain = -1;
    ToiletItem* item = toilet.get();
    // Without a toilet the amoeba wags its tail and then poos where it is. The code below may rely
    // on item.
    if (!item) {
        EnterState(State::WagTail);
        return;
    }
    const engine::Bounds bounds = item->GetBounds();
    const Vector3 size = bounds.size();
    // Half the diagonal of the bounds, as a circle around the whole toilet: a size of 6 by 8 gives
    // sqrt(9 + 16) = 5.
    toiletRadius = std::sqrt(0.25f * size.x * size.x + 0.25f * size.y * size.y);
    // An unskilled amoeba may only watch at first, even if it was sent here or has to flush. Both
    // draws must reach their skill level: with both levels at 0.1 the chance is 0.6 * 0.6 = 0.36,
    // and once either level is above 0.25 it is zero.
    if (engine::Random::Range(0.0f, 0.25f) >= pooSkillLevel &&
        engine::Random::Range(0.0f, 0.25f) >= flushSkillLevel)
        EnterState(State::MoveToWatchToilet);
    else if (mustFlush)
        EnterState(State::MoveToFlush);
    else if (initiatedExternally)
        EnterState(State::MoveToPoo);
    else if (item->NumberOfPoos() >= tryFlushOnBeginMinPoos && Draw() <= flushSkillLevel &&
             Draw() < flushProbabilityIfAlreadyPoo)
        EnterState(State::MoveToFlush);
    else
        EnterState(State::MoveToPoo);
}

void PooBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // The base class may keep the behaviour running after this call; the toilet and the head's
    // movements are then still needed and stay untouched.
    if (IsRunning()) return;
    AmoebaMaker* maker = amoebaMaker();
    // The seat has to be given up before the reference is cleared, or the toilet would not hear
    // that this amoeba is leaving.
    if (ToiletItem* item = toilet.get(); item && maker) item->UnsitCurrentAmoebaWhenReady(*maker);
    toilet.reset();
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
}

// ---- States

void PooBehavior::EnterState(State state) {
    currentState = state;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* head = headSphere();
    ToiletItem* item = toilet.get();
    switch (state) {
        case State::ExploreToilet:
        case State::WatchFlushLever:
            break;
        case State::MoveToWatchToilet:
            StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
            FixAnchors(false);
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            if (item && item->mainBowl.get()) CareBehavior::HeadToObject(head, &item->mainBowl->gameObject());
            break;
        case State::WatchToilet:
            IgnoreAutoEndBehavior();
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            // Both counters start from the poos already in the bowl, so only ones that arrive
            // during the watch draw a reaction.
            numberOfPoosAtStartOfWatch = lastNumberOfRegisteredPoos = item ? item->NumberOfPoos() : 0;
            hasRegisteredFlushing = false;
            HeadStops();
            if (head) head->StartLocalMovement(Movement::CuriousHead);
            currentRemain = watchToiletDuration.RandomValueInRange();
            break;
        case State::MoveToFlush:
            StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            HeadStops();
            break;
        case State::PauseBeforeFlushLever:
            IgnoreAutoEndBehavior();
            currentRemain = pauseBeforeFlushLeverDuration.RandomValueInRange();
            // A drawn pause of zero or less skips the state at once. The nested call has already
            // set up the next state, so returning here keeps the pause's anchors from being
            // applied over it.
            if (currentRemain <= 0) {
                EnterState(State::PressFlushLever);
                return;
            }
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            HeadStops();
            break;
        case State::PressFlushLever:
            StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
            IgnoreEscapeIfMinimalMovementExceeds();
            attemptToFlushRemain = attemptToFlushDuration.RandomValueInRange();
            // -1 marks the lever as not yet touched. HandleContact replaces it with the press time
            // on the first touch, while attemptToFlushRemain limits how long the amoeba may try
            // before that.
            currentRemain = -1;
            FixAnchors(false);
            HeadStops();
            break;
        case State::BackupAfterFlushLever: {
            IgnoreAutoEndBehavior();
            AmoebaController* controller = amoebaController();
            AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
            if (head) {
                Vector3 target;
                // The target continues the line from head to tail by four tail radii: with the
                // head at x = 10, the tail at x = 0 and a radius of 2 it is x = -8. A body of one
                // sphere has no such line, so the head's own backward direction is used.
                if (tail && tail != head) {
                    const Vector3 d = Unit(tail->transform().position() - head->transform().position());
                    target = tail->transform().position() + d * (tail->Radius() * 4);
                } else {
                    const Vector3 back = Unit(head->transform().TransformDirection(Vector3(-1, 0, 0)));
                    target = head->transform().position() + back * (head->Radius() * 4);
                }
                if (auto* backup =
                        dynamic_cast<BackupMovement*>(head->StartLocalMovement(Movement::BackupMovement)))
                    backup->setTargetPosition(target);
            }
            currentRemain = backupAfterFlushDuration.RandomValueInRange();
            break;
        }
        case State::WatchFlush:
            IgnoreAutoEndBehavior();
            IgnoreEscapeIfMinimalMovementExceeds();
            HeadClears();
            if (head) {
                head->StartLocalMovement(Movement::WagTail);
                if (item && item->mainBowl.get())
                    head->StartLocalMovement(Movement::LookAt, nullptr, &item->mainBowl->gameObject());
            }
            FixAnchors(true);
            currentRemain = watchFlushMaxDuration.RandomValueInRange();
            break;
        case State::MoveToPoo:
            StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            if (head) head->EndAllLocalMovements();
            break;
        case State::SpinToPoo:
        case State::SpinToPooWithoutSitting:
            IgnoreAutoEndBehavior();
            if (state == State::SpinToPoo) {
                // The bowl may have been taken since MoveToPoo tested it, so it is tested again
                // before the amoeba registers for the seat.
                if (!item || !maker || !item->CanSitOnBowl(*maker)) {
                    engine::Log::Info("PooState.SpinToPoo attempted but amoeba can not sit on bowl");
                    EndRun();
                    return;
                }
                item->RegisterForFutureSitting(*maker);
            }
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            HeadClears();
            spinToAlignMovement =
                head ? dynamic_cast<SpinToAlignMovement*>(head->StartLocalMovement(Movement::SpinToAlign))
                     : nullptr;
            // Update leaves the spin states only when this movement reports its axis reached, so
            // without one the run would hang; it ends instead.
            if (!spinToAlignMovement.get()) {
                engine::Log::Info("Could not start SpinToAlignMovement");
                EndRun();
                return;
            }
            if (item && maker) spinToAlignMovement->setAxis(item->PrepareToPooAxis(*maker));
            break;
        case State::BackupToPoo:
        case State::BackupToPooWithoutSitting:
            IgnoreAutoEndBehavior();
            // SitAmoeba is called only if everything before it holds. If the seat cannot be had,
            // both the local state and currentState switch to the variant without sitting, so the
            // setup below, Update and IsHighPriority all agree.
            if (state == State::BackupToPoo &&
                !(item && maker && item->CanSitOnBowl(*maker) && item->SitAmoeba(*maker)))
                state = currentState = State::BackupToPooWithoutSitting;
            if (state == State::BackupToPooWithoutSitting) {
                currentRemain = backupToPooWithoutSittingDuration.RandomValueInRange();
                // Counts the tries across the whole run;
                // AdvanceStateAfterBackupToPooWithoutSitting uses the count to stop the
                // back-and-forth.
                ++numBackupToPooWithoutSitting;
                backupToPooCollisionRemain = -1;
            }
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(false);
            HeadClears();
            backupToPooMovement =
                head ? dynamic_cast<BackupMovement*>(head->StartLocalMovement(Movement::BackupMovement))
                     : nullptr;
            if (!backupToPooMovement.get()) {
                engine::Log::Info("Could not start BackupMovement for PooState.BackupToPoo");
                EndRun();
                return;
            }
            if (item && maker) backupToPooMovement->setTargetPosition(item->PooTailPosition(*maker));
            break;
        case State::ForwardToPooWithoutSitting:
            IgnoreAutoEndBehavior();
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(false);
            HeadClears();
            currentRemain = forwardToPooWithoutSittingDuration.RandomValueInRange();
            break;
        case State::WagTail:
            IgnoreAutoEndBehavior();
            FixAnchors(true);
            HeadClears();
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->StartLocalMovement(Movement::WagTail);
            currentRemain = wagTailDuration.RandomValueInRange();
            break;
        case State::Poo: {
            IgnoreAutoEndBehavior();
            const bool sitting = item && maker && item->IsSittingAmoeba(*maker);
            // The number of poos depends on whether the amoeba really sits at this moment, not on
            // how it got here, and is capped by what the pool still allows.
            poosRemain =
                (sitting ? totalPoosWithToiletRange : totalPoosWithoutToiletRange).RandomValueInRange();
            poosRemain = std::min(poosRemain, AllowablePoos());
            FixAnchors(true);
            HeadClears();
            IgnoreEscapeIfMinimalMovementExceeds();
            currentRemain = firstPooDuration.RandomValueInRange();
            if (head) head->EndLocalMovement(Movement::WagTail);
            BehaviorSessionInfo* session = currentSessionInfo();
            if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
            StartAwardingStateUnits();
            break;
        }
        case State::MoveOffSeat:
            IgnoreAutoEndBehavior();
            StartEscapeIfMinimalMovementExceeds(defaultEscapeIfMinimalMovementExceeds);
            FixAnchors(false);
            HeadClears();
            currentRemain = moveOffSeatMaxDuration.RandomValueInRange();
            // Asks for the seat to be freed when the amoeba is ready, since its body is still on
            // the bowl at this point.
            if (item && maker) item->UnsitCurrentAmoebaWhenReady(*maker);
            break;
        case State::WaitAfterPoo:
            IgnoreAutoEndBehavior();
            FixAnchors(true);
            IgnoreEscapeIfMinimalMovementExceeds();
            currentRemain = waitAfterPooDuration.RandomValueInRange();
            break;
    }
}

// Chooses what follows a failed try to back up. Below the limit of tries, 80% go forward for
// another, 18% wag the tail and 2% poo on the spot (0.2 * 0.9 and 0.2 * 0.1). At the limit the
// split is 90% to 10% between the last two.
void PooBehavior::AdvanceStateAfterBackupToPooWithoutSitting() {
    backupToPooCollisionRemain = -1;
    if (Draw() < 0.8f && numBackupToPooWithoutSitting < maxBackupToPooWithoutSitting)
        EnterState(State::ForwardToPooWithoutSitting);
    else if (Draw() < 0.9f)
        EnterState(State::WagTail);
    else
        EnterState(State::Poo);
}

void PooBehavior::Update() {
    if (!IsRunning()) return;
    const float dt = engine::Time::deltaTime();
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* head = headSphere();
    ToiletItem* item = toilet.get();
    // A toilet that left the enclosure ends a run that needs it.
    if (!item && currentState != State::WagTail && currentState != State::Poo &&
        currentState != State::WaitAfterPoo) {
        EndRun();
        return;
    }
    // The lever press counts its own timer.
    if (currentState != State::PressFlushLever) currentRemain -= dt;
    // Only WagTail, Poo and WaitAfterPoo can get here without a toilet, so the other cases may use
    // item unchecked, while these three must test it. A new state that works without a toilet has
    // to be added to the exception above.
    switch (currentState) {
        case State::ExploreToilet:
        case State::WatchFlushLever:
            break;
        case State::MoveToWatchToilet:
            if (head && item && item->mainBowl.get()) {
                const Vector3 d = head->transform().position() - item->mainBowl->transform().position();
                if (std::sqrt(d.x * d.x + d.y * d.y) < toiletRadius + extraDistanceToWatchToilet)
                    EnterState(State::WatchToilet);
            }
            break;
        case State::WatchToilet: {
            Award();
            const int count = item ? item->NumberOfPoos() : 0;
            // Reacts once per increase: if the watch starts at 1 and the count becomes 2, the head
            // bobs and 2 is remembered, so the following frames with 2 do nothing.
            if (count > lastNumberOfRegisteredPoos) {
                if (count > numberOfPoosAtStartOfWatch && head) {
                    head->EndLocalMovement(Movement::CuriousHead);
                    head->StartLocalMovement(Movement::HeadBob);
                }
                lastNumberOfRegisteredPoos = count;
            }
            if (!hasRegisteredFlushing && item && item->IsFlushing()) {
                hasRegisteredFlushing = true;
                if (head) {
                    head->EndLocalMovement(Movement::CuriousHead);
                    head->StartLocalMovement(Movement::HeadBob);
                    head->StartLocalMovement(Movement::WagTail);
                }
            }
            if (currentRemain < 0) {
                // Draw returns a random share, so comparing it with a skill level makes that level
                // the chance of success: at 0.3 about three watches in ten go on to flush.
                if (Draw() <= flushSkillLevel)
                    EnterState(State::MoveToFlush);
                else
                    EndRun();
            }
            break;
        }
        case State::MoveToFlush: {
            if (!maker) break;
            const Vector3 target = item->FlushAmoebaPosition(*maker);
            if (Near(target))
                EnterState(State::PauseBeforeFlushLever);
            else
                HeadMovesTo(target);
            break;
        }
        case State::PauseBeforeFlushLever:
            if (currentRemain < 0) EnterState(State::PressFlushLever);
            break;
        case State::PressFlushLever: {
            if (attemptToFlushRemain >= 0) {
                // Runs only until the lever is touched, since the contact sets it to -1. If it
                // runs out first, the amoeba gives up and the run ends.
                attemptToFlushRemain -= dt;
                if (attemptToFlushRemain < 0) {
                    EndRun();
                    return;
                }
            }
            AmoebaController* controller = amoebaController();
            if (head && controller && maker) {
                const Vector3 d = Unit(item->FlushLeverPosition() - head->transform().position());
                const float mul = maker->numberOfSpheres() <= 1 ? 1.5f : 3.0f;
                // Pushes the head straight at the lever on each frame instead of using a move
                // target. A body of more than one sphere gets twice the factor, 3 against 1.5.
                const Vector3 force = d * (controller->movementToTargetForce() * mul);
                if (std::isfinite(force.x) && std::isfinite(force.y))
                    head->AddLocalMovementForce(Vector2(force.x, force.y));
            }
            // The flush timer is handled before the press timer, because leaving the state below
            // would otherwise drop a flush that falls due on the same frame. Setting it to -1
            // makes the flush happen once per press.
            if (initiateFlushRemain >= 0) {
                initiateFlushRemain -= dt;
                if (initiateFlushRemain <= 0) {
                    initiateFlushRemain = -1;
                    item->FlushToilet();
                }
            }
            if (currentRemain >= 0) {
                currentRemain -= dt;
                if (currentRemain <= 0) {
                    EnterState(State::BackupAfterFlushLever);
                    break;
                }
            }
            Award();
            break;
        }
        case State::BackupAfterFlushLever:
            Award();
            if (currentRemain <= 0) EnterState(State::WatchFlush);
            break;
        case State::WatchFlush:
            Award();
            // Ends with the flush itself or after the maximum time, whichever comes first.
            if (currentRemain <= 0 || !item->IsFlushing()) EndRun();
            break;
        case State::MoveToPoo: {
            if (!maker) break;
            const Vector3 target = item->PrepareToPooAmoebaPosition(*maker);
            HeadMovesTo(target);
            // Near the bowl but unable to sit, the amoeba stays in this state and asks again on
            // the next frame.
            if (Near(target) && item->CanSitOnBowl(*maker)) {
                if (Draw() <= pooSkillLevel) {
                    EnterState(State::SpinToPoo);
                } else {
                    Award();
                    // With a poo skill of 0.3, 30% go to sit; of the other 70%, six tenths spin
                    // without sitting (42%), two tenths go to flush (14%) and two tenths wag the
                    // tail (14%). All outcomes change the state, so the draw is made once per
                    // arrival.
                    const float roll = Draw();
                    if (roll < 0.6f)
                        EnterState(State::SpinToPooWithoutSitting);
                    else if (roll < 0.8f)
                        EnterState(State::MoveToFlush);
                    else
                        EnterState(State::WagTail);
                }
            }
            break;
        }
        case State::SpinToPoo:
        case State::SpinToPooWithoutSitting: {
            Award();
            SpinToAlignMovement* spin = spinToAlignMovement.get();
            if (!spin || !spin->reachedAxis()) break;
            const bool seated = currentState == State::SpinToPoo;
            if (Draw() <= pooSkillLevel) {
                EnterState(seated ? State::BackupToPoo : State::BackupToPooWithoutSitting);
            } else {
                // A failed draw gives up the claim on the seat that SpinToPoo registered, so that
                // the toilet is not kept from others. The amoeba that meant to sit then wags its
                // tail; the other one backs up regardless.
                if (maker) item->UnsitAmoeba(*maker);
                EnterState(seated ? State::WagTail : State::BackupToPooWithoutSitting);
            }
            break;
        }
        case State::BackupToPoo:
        case State::BackupToPooWithoutSitting: {
            if (currentState == State::BackupToPooWithoutSitting) {
                if (currentRemain <= 0) {
                    AdvanceStateAfterBackupToPooWithoutSitting();
                    break;
                }
                // After touching the bowl the amoeba keeps pushing for a short drawn time and then
                // counts the try as failed, without waiting for the longer state timer.
                if (backupToPooCollisionRemain >= 0) {
                    backupToPooCollisionRemain -= dt;
                    if (backupToPooCollisionRemain < 0) {
                        backupToPooCollisionRemain = -1;
                        AdvanceStateAfterBackupToPooWithoutSitting();
                        break;
                    }
                }
            }
            BackupMovement* backup = backupToPooMovement.get();
            // Reaching the target leads to Poo from both variants; whether the amoeba sits is
            // looked up again on entry there.
            if (backup && backup->targetReached()) {
                EnterState(State::Poo);
                break;
            }
            // The target is refreshed on each frame, because the position the toilet reports can
            // change while the amoeba backs up.
            if (backup && maker) backup->setTargetPosition(item->PooTailPosition(*maker));
            Award();
            break;
        }
        case State::ForwardToPooWithoutSitting:
            if (currentRemain > 0) {
                // The target is set three direction lengths ahead of the head's present position
                // each frame, so the head keeps moving away from the toilet until the time is up.
                if (head && maker)
                    HeadMovesTo(head->transform().position() + item->AwayFromToiletDirection(*maker) * 3.0f);
            } else {
                // The skill draw is tested first: at a poo skill of 0.5, half retry with sitting,
                // 40% back up without it, 5% wag the tail and 5% poo where they are.
                const float a = Draw(), b = Draw();
                if (b < pooSkillLevel)
                    EnterState(State::BackupToPoo);
                else if (a < 0.8f)
                    EnterState(State::BackupToPooWithoutSitting);
                else if (a < 0.9f)
                    EnterState(State::WagTail);
                else
                    EnterState(State::Poo);
            }
            break;
        case State::WagTail:
            if (currentRemain <= 0) EnterState(State::Poo);
            break;
        case State::Poo: {
            Award();
            // Holds the tail in place over the bowl on each physics move while seated, as other
            // forces on the body could pull it off.
            if (item && maker && item->IsSittingAmoeba(*maker))
                if (AmoebaController* controller = amoebaController())
                    if (AmoebaSphere* tail = controller->tail.get(); tail && tail->rb.get()) {
                        const Vector3 at = item->PooTailPosition(*maker);
                        tail->rb->MovePosition(Vector2(at.x, at.y));
                    }
            // With poosRemain at 2, the first poo comes after firstPooDuration and leaves 1, the
            // second after nextPooDuration and leaves 0, which moves on to WaitAfterPoo.
            if (currentRemain <= 0) {
                MakePoo();
                --poosRemain;
                if (poosRemain <= 0)
                    EnterState(State::WaitAfterPoo);
                else
                    currentRemain = nextPooDuration.RandomValueInRange();
            }
            break;
        }
        case State::MoveOffSeat:
            // Keeps moving until the body is clear of the bowl or the time is up. In the last
            // alternateMoveOffSeatTime seconds another target is asked for, in case the first way
            // off is blocked.
            if (currentRemain > 0 && maker && !item->IsOutsideOfBowl(*maker)) {
                HeadMovesTo(item->MoveOffSeatPosition(*maker, currentRemain < alternateMoveOffSeatTime));
            } else if (Draw() <= flushSkillLevel) {
                EnterState(State::MoveToFlush);
            } else {
                EnterState(State::MoveToWatchToilet);
            }
            break;
        case State::WaitAfterPoo:
            if (currentRemain <= 0) {
                if (item) {
                    // A seated amoeba has to leave the seat before it can do anything else;
                    // MoveOffSeat then makes its own draw about flushing.
                    if (maker && item->IsSittingAmoeba(*maker))
                        EnterState(State::MoveOffSeat);
                    else if (Draw() <= flushSkillLevel)
                        EnterState(State::MoveToFlush);
                    else
                        EndRun();
                } else {
                    EndRun();
                }
            }
            break;
    }
}

// ---- Contacts

void PooBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                                        bool, bool) {
    HandleContact(originatingSphere, collision.otherCollider());
}

void PooBehavior::HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider, bool) {
    HandleContact(originatingSphere, &collider);
}

// Collisions and triggers both end up here, so the lever and the bowl work with either kind of
// collider. Nothing changes state directly: only timers are set, and Update acts on them.
void PooBehavior::HandleContact(AmoebaSphere& sphere, engine::Collider2D* collider) {
    ToiletItem* item = toilet.get();
    if (!IsRunning() || !item || !collider) return;
    // Only the head can press the lever, and only the first touch counts, because currentRemain is
    // no longer negative after it. Lasting contact therefore does not restart the press.
    if (currentState == State::PressFlushLever && currentRemain < 0 && &sphere == headSphere() &&
        collider == item->flushLever.get()) {
        currentRemain = pressLeverDuration.RandomValueInRange();
        // The flush comes initiateFlushDelay before the end of the press: a press of 1.0 and a
        // delay of 0.3 flush after 0.7 seconds. A press shorter than the delay gives 0, which
        // flushes on the next Update.
        initiateFlushRemain = std::max(currentRemain - initiateFlushDelay, 0.0f);
        attemptToFlushRemain = -1;
    }
    // Any sphere of the body may touch the bowl, and further touches leave a running timer alone.
    if (currentState == State::BackupToPooWithoutSitting && backupToPooCollisionRemain < 0 &&
        item->mainBowl.get() && &collider->gameObject() == &item->mainBowl->gameObject())
        backupToPooCollisionRemain = backupToPooCollisionDuration.RandomValueInRange();
}

// ---- Making a poo

void PooBehavior::MakePoo() {
    TransientPlaygroundItems* pool = transientItems();
    AmoebaMaker* maker = amoebaMaker();
    if (!pool || !maker) return;
    PlaygroundItemContainer* container = pool->NewItem<PooItem>(Vector3(0.0f), false, false);
    auto* poo = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
    if (!poo) return;
    // The urge restarts only when a poo was really made; the early returns above leave the old
    // time standing.
    lastPooTime = engine::DateTime::Now();
    poo->InitWithAmoeba(maker);
    // The enclosure puts the container where the poo is to lie, and the poo goes with it: it takes
    // its own place in its container first, which a reused poo left far off, with its container
    // parked out of the world.
    const Vector3 madeAt = poo->transform().position();
    // This moves the poo, so madeAt has to be read before it.
    poo->transform().setLocalPosition(container->initialLocalItemPosition);
    if (Enclosure* home = enclosure())
        home->AddTransientPlaygroundItem(
            *poo, PlaygroundItemContainer::GetSKUFromName(container->gameObject().name()), madeAt, true);
    // The bowl is handed each poo made in a run that has a toilet, even if the amoeba was not
    // sitting.
    if (ToiletItem* item = toilet.get())
        if (ToiletMainBowl* bowl = item->mainBowl.get()) bowl->AddPoo(*poo);
    CareBehavior::PlayShortEffortSound(maker);
}
