/*
 * Runs the states through which an amoeba explores an item, another amoeba or a zork, and chases
 * balls or flying visitors. BeginBehavior settles on a target and draws random durations, Update
 * counts time and switches states, and EndBehavior clears the target. Collisions interrupt
 * exploring and ball chasing with a short recoil. Changes to the available items arrive through
 * listener callbacks, which Shutdown withdraws. Targets are held as references that can turn null
 * between frames, so Update fetches them afresh before use.
 */
#include "world/playground/item_behaviors.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_helpers.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/soap_item.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/ball_items.h"
#include "world/playground/zork_creature.h"

using engine::Vector2;
using engine::Vector3;
using Locomotion = AmoebaSphere::LocomotionStyle;
using Movement = AmoebaSphere::LocalMovement;

using namespace BehaviorHelpers;

const BaseBehavior::SelectionWeights& ExploreItemBehavior::classSelectionWeights() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // constructor can hand its address to SetSelectionWeights and all instances read one table.
    static const SelectionWeights table = LinearTable({{"cre", 1}, {"bor", 1}});
    return table;
}
const BaseBehavior::StateUnits& ExploreItemBehavior::classAwardUnits() {
    static const StateUnits table{{"cre", 1}, {"moo", 0.5f}, {"bor", -0.5f}};
    return table;
}

ExploreItemBehavior::ExploreItemBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Explore Item");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
    // allItems is filled once below and depends on these notices afterwards, so both additions and
    // removals are needed.
    if (Enclosure* own = enclosure()) {
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
    }
    FillCandidates();
}

// Rebuilds the list from scratch. Without the clear, a second call from a derived constructor
// would keep the entries admitted under the base's IsCandidate.
void ExploreItemBehavior::FillCandidates() {
    allItems.clear();
    if (Enclosure* own = enclosure())
        for (PlaygroundItem* item : own->GetAllItemsInEnclosure())
            if (item && IsCandidate(*item)) allItems.emplace_back(item);
}

// A removal also sweeps out references whose object has gone. An addition is tested just at this
// moment, so StartExploring checks CanUse and IsExplorable again before it picks.
void ExploreItemBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item) return;
    if (type == Enclosure::ChangeListenerType::ItemRemoved) {
        std::erase_if(allItems, [&](const auto& ref) { return ref.get() == item || !ref.get(); });
    } else if (IsCandidate(*item)) {
        allItems.emplace_back(item);
    }
}

// Counts live references, not the list's size, because an entry can outlast its object until the
// next removal notice.
int ExploreItemBehavior::LiveCandidateCount() const {
    int n = 0;
    for (const auto& ref : allItems)
        if (ref.get()) ++n;
    return n;
}

float ExploreItemBehavior::TargetRadius() const {
    if (PlaygroundItem* item = targetItem.get()) return item->initialContainingRadius();
    return nonPlaygroundItemRadius;
}

Vector3 ExploreItemBehavior::TargetPosition() const {
    engine::Transform* t = targetTransform.get();
    return t ? t->position() : Vector3(0.0f);
}

void ExploreItemBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartExploring();
}

// Takes the session's item first, then the session's game object, then a random candidate. It then
// resets the timers and recoil force left by an earlier run, and circles if the head is already
// near or approaches if not. It can end the behaviour itself, so a caller that does more
// afterwards must check IsRunning.
void ExploreItemBehavior::StartExploring() {
    hasHadFirstInteraction = false;
    BehaviorSessionInfo* session = currentSessionInfo();
    targetItem = session ? session->parameters.playgroundItemParam.get() : nullptr;
    targetTransform = nullptr;
    if (!targetItem.get() && session)
        if (engine::GameObject* obj = session->parameters.gameObjectParam.get())
            targetTransform = &obj->transform();
    AmoebaMaker* maker = amoebaMaker();
    if (!targetItem.get() && !targetTransform.get()) {
        const int count = int(allItems.size());
        // The scan starts one past the drawn index and wraps round, so a candidate is tried at
        // most once: four candidates and a draw of 2 give the order 3, 0, 1, 2. With no candidates
        // the loop body, and so the modulo by count, is never reached.
        int i = DrawIndex(count);
        for (int k = 0; k < count && maker; ++k) {
            i = (i + 1) % count;
            PlaygroundItem* candidate = allItems[size_t(i)].get();
            if (candidate && candidate->CanUse(*maker) && candidate->IsExplorable()) {
                targetItem = candidate;
                break;
            }
        }
        // Nothing to explore (also with no candidates at all).
        if (!targetItem.get()) {
            EndBehavior();
            return;
        }
    }
    // A target given as a plain game object has no item to record or mark. AddInUse is paired with
    // RemoveInUse in EndBehavior under the same flag.
    if (PlaygroundItem* item = targetItem.get()) {
        targetTransform = &item->transform();
        if (maker) {
            maker->AddExploredPlaygroundItem(*item);
            if (addToInUseList) item->AddInUse(*maker);
        }
    }
    restartSniffRemain = -1;
    jumpBackForce = startingJumpBackForce;
    jumpBackRemain = -1;
    exploreDuration = Draw(exploreDurationRange);
    currentDistanceStep = startingDistance;
    // Distances are measured to the target's centre, so its radius is added. With the default
    // radius of 10 the reach is 15 + 10 = 25, compared as 625 against the squared distance.
    const float reach = startingDistance + TargetRadius();
    if (SqrMagnitudeToPosition(TargetPosition()) <= reach * reach)
        CircleTarget();
    else
        MoveToTarget(false);
}

// An advance brings the head one step nearer, with a floor at finalDistance: 15 becomes 5, then 5
// - 10 is raised to 0. Passing false approaches again at the present step. The anchors must be
// freed because StartSniffing fixes them.
void ExploreItemBehavior::MoveToTarget(bool advanceStep) {
    if (advanceStep) currentDistanceStep = std::max(currentDistanceStep - stepDelta, finalDistance);
    FixAnchors(false);
    currentState = State::MovingToward;
    engine::Transform* t = targetTransform.get();
    if (AmoebaSphere* h = head(); h && t)
        h->MoveToTargetObject(&t->gameObject(), Vector3(0.0f), true, -1, Locomotion::InchWorm, true);
}

// Circling counts as an interaction even before any sniffing. circleDuration keeps the drawn
// length while stepRemain runs down, so that Update can work out the progress, and the direction
// is chosen once for the whole phase.
void ExploreItemBehavior::CircleTarget() {
    FixAnchors(false);
    FirstInteraction();
    currentState = State::Circling;
    circleDuration = stepRemain = Draw(circleDurationRange);
    circleClockwise = BestToCircleClockwise(TargetPosition());
}

// The approach is ended before the sniffing movement starts, and the anchors then stay fixed until
// MoveToTarget or CircleTarget frees them.
void ExploreItemBehavior::StartSniffing() {
    FirstInteraction();
    currentState = State::Sniffing;
    if (AmoebaSphere* h = head()) {
        h->EndMoveTo(false);
        engine::Transform* t = targetTransform.get();
        h->StartLocalMovement(Movement::SniffAir, nullptr, t ? &t->gameObject() : nullptr);
    }
    stepRemain = Draw(stepDurationRange);
    FixAnchors(true);
}

// Awards start with the first circling or sniffing, so the walk to the target earns nothing. The
// flag keeps later phases from starting them again.
void ExploreItemBehavior::FirstInteraction() {
    if (hasHadFirstInteraction) return;
    hasHadFirstInteraction = true;
    StartAwardingStateUnits();
    UseDefaultPlayerInteractionMultipliers();
}

// Ends the run when its time is up or the target is gone or inactive. Otherwise either a pending
// pause counts down to new sniffing or the state machine advances. The recoil push follows both,
// so it works while the pause holds the states still.
void ExploreItemBehavior::Update() {
    engine::Transform* t = targetTransform.get();
    if (CurrentBehaviorElapsed() > exploreDuration || !t || !t->gameObject().activeInHierarchy()) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Vector3 target = t->position();
    if (restartSniffRemain >= 0) {
        restartSniffRemain -= dt;
        if (restartSniffRemain < 0) StartSniffing();
    } else {
        switch (currentState) {
            case State::Circling:
                // Progress goes from 0 to 1 over the phase: with a duration of 3 and 1 second left
                // it is 1 - 1/3, about 0.67. When the time runs out, the head approaches at an
                // unchanged distance step.
                stepRemain -= dt;
                if (stepRemain < 0)
                    MoveToTarget(false);
                else
                    UpdateCircleTarget(target, circleClockwise,
                                       circleDuration > 0 ? 1 - stepRemain / circleDuration : 1);
                break;
            case State::MovingToward: {
                // For a target of radius 10, the head has arrived within 25, 15 or 10 as the step
                // goes from 15 to 5 to 0.
                const float reach = TargetRadius() + currentDistanceStep;
                if (SqrMagnitudeToPosition(target) < reach * reach) StartSniffing();
                break;
            }
            case State::Sniffing: {
                stepRemain -= dt;
                if (stepRemain < 0) {
                    // Three times in four the head moves a step closer. At step 0 there is nothing
                    // nearer to go to, so it circles.
                    if (currentDistanceStep > 0 && Draw01() < closeInProbability)
                        MoveToTarget(true);
                    else
                        CircleTarget();
                } else {
                    // The target may move while it is sniffed, and the extra distance keeps small
                    // movements from restarting the approach. With radius 10 and step 15, arrival
                    // is within 25 but following starts beyond 45.
                    const float drift = TargetRadius() + currentDistanceStep + maxExtraDistance;
                    if (SqrMagnitudeToPosition(target) > drift * drift) MoveToTarget(false);
                }
                break;
            }
        }
    }
    if (jumpBackRemain >= 0) {
        jumpBackRemain -= dt;
        AmoebaSphere* h = head();
        AmoebaController* controller = amoebaController();
        if (h && controller) {
            // The push points from the target to the head, driving it away. A head exactly over
            // the target yields no direction and gets no push.
            const Vector3 d = PlaneUnit(PositionOf(*h) - target);
            if (d != Vector3(0.0f))
                h->AddLocalMovementForce(Vector2(d.x, d.y) * controller->movementToTargetForce() *
                                         jumpBackForce);
        }
    }
}

void ExploreItemBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                                const engine::Collision2D& collision, bool, bool) {
    // Contacts during a running recoil are ignored, so a touch reported again within the push does
    // not weaken the force a second time.
    if (&originatingSphere != head() || jumpBackRemain >= 0) return;
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    PlaygroundItem* item = targetItem.get();
    engine::Transform* t = targetTransform.get();
    // An item can be touched through another object that it owns, so comparing with the target's
    // own game object is not enough.
    const bool ofTarget = (item && item->OwnsObject(*other)) || (t && &t->gameObject() == other);
    if (!ofTarget) return;
    // The force is lowered before it is tested. From 3.5 the contacts recoil with 3, 2.5, 2 and
    // 1.5; the fifth falls to 1, below the limit, and the head stays in contact from then on.
    jumpBackForce -= jumpBackForceDelta;
    if (jumpBackForce < endingJumpBackForce) return;
    jumpBackRemain = jumpBackDuration;
    PlayShortEffort(amoebaMaker());
    // The pause of 1 to 2 seconds outlasts the 0.2 second push, so sniffing resumes after the
    // recoil. Both movements are ended here because they would work against it.
    restartSniffRemain = Draw(restartSniffRange);
    if (AmoebaSphere* h = head()) {
        h->EndMoveTo(false);
        h->EndLocalMovement(Movement::SniffAir);
    }
}

// The item and head are read before the base ends the run, so the clean-up does not depend on what
// the base leaves in place.
void ExploreItemBehavior::EndBehavior() {
    PlaygroundItem* item = targetItem.get();
    AmoebaSphere* h = head();
    GenericBehavior::EndBehavior();
    if (h) h->EndLocalMovement(Movement::SniffAir);
    if (addToInUseList && item)
        if (AmoebaMaker* maker = amoebaMaker()) item->RemoveInUse(*maker);
    targetItem = nullptr;
    targetTransform = nullptr;
}

float ExploreItemBehavior::GetSelectionWeight() {
    if (LiveCandidateCount() == 0) return 0;
    return CalculateCurrentSelectionWeight();
}

void ExploreItemBehavior::Shutdown() {
    GenericBehavior::Shutdown();
    // The enclosure was given a reference to this object in the constructor and must not keep it
    // after shutdown.
    if (Enclosure* own = enclosure()) own->RemoveChangeListener(*this);
}

// ---- Explore amoeba

const BaseBehavior::SelectionWeights& ExploreAmoebaBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"fri", 1}, {"moo", 1}});
    return table;
}
const BaseBehavior::StateUnits& ExploreAmoebaBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", 1}, {"moo", 1}, {"str", -1}};
    return table;
}

ExploreAmoebaBehavior::ExploreAmoebaBehavior(BehaviorManager& manager) : ExploreItemBehavior(manager) {
    SetBehaviorName("Explore Amoeba");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
}

// Calls GenericBehavior's start directly, because ExploreItemBehavior's would run StartExploring
// before the session names the other head. A session object with an AmoebaController decides the
// partner; otherwise a random other amoeba is taken. With no head to visit or no session to write
// to, the run ends at once.
void ExploreAmoebaBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    AmoebaController* other = nullptr;
    if (engine::GameObject* obj = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr)
        other = obj->GetComponent<AmoebaController>();
    if (!other) other = GetRandomOtherAmoebaController(false);
    AmoebaSphere* otherHead = other ? other->head.get() : nullptr;
    if (!otherHead || !sessionInfo) {
        otherAmoeba = nullptr;
        EndBehavior();
        return;
    }
    otherAmoeba = other;
    // StartExploring prefers an item to a game object, so the item must be cleared for the head to
    // become the target.
    sessionInfo->parameters.playgroundItemParam = nullptr;
    sessionInfo->parameters.gameObjectParam = &otherHead->gameObject();
    StartExploring();
    if (!IsRunning()) return;
    AmoebaStateDynamics* dynamics = stateDynamics();
    // The factor falls from 1 at friendliness 0 to 0.25 at 1. At 0.5 the force is 3.5 * 0.625 =
    // 2.1875, so one bump recoils with 1.6875 and the next, at 1.1875, does not. At 1 it is 0.875
    // and no bump recoils. jumpBackForce is set again because StartExploring has already copied
    // the earlier value.
    const float friendliness = dynamics ? std::clamp(dynamics->GetStateValue("fri"), 0.0f, 1.0f) : 0.0f;
    startingJumpBackForce = defaultStartingJumpBackForce * (1 - friendlinessWeightForJumpBack * friendliness);
    jumpBackForce = startingJumpBackForce;
    if (Draw01() < reciprocateProbability) {
        // One start in four makes the other amoeba explore this one in return, unless it already
        // runs this behaviour or a high-priority one.
        BehaviorManager* theirs = other->behaviorManager();
        AmoebaController* own = amoebaController();
        if (theirs && own && !theirs->IsActiveBehaviorOfType<ExploreAmoebaBehavior>() &&
            !theirs->IsActiveBehaviorHighPriority())
            theirs->ReplaceActiveBehaviors<ExploreAmoebaBehavior>(sessionInfo->parameters.userInitiated,
                                                                  &own->gameObject(), true);
    }
}

void ExploreAmoebaBehavior::Update() {
    // The base goes first and may end the run, hence the check. The two radii added are the centre
    // distance at which the heads touch; the result serves the base's distance tests from the next
    // frame on.
    ExploreItemBehavior::Update();
    if (!IsRunning()) return;
    AmoebaController* other = otherAmoeba.get();
    AmoebaSphere* otherHead = other ? other->head.get() : nullptr;
    if (AmoebaSphere* h = head(); h && otherHead) nonPlaygroundItemRadius = h->Radius() + otherHead->Radius();
}

void ExploreAmoebaBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                                  const engine::Collision2D& collision, bool onMainBody,
                                                  bool collisionEnter) {
    engine::GameObject* obj = collision.gameObject();
    // Hitting a wall ends the visit if the other amoeba is running this behaviour too. Otherwise
    // the contact goes on to the base, which ignores objects that are not the target.
    if (&originatingSphere == head() && obj && wallLayer >= 0 && obj->layer() == wallLayer) {
        AmoebaController* other = otherAmoeba.get();
        BehaviorManager* theirs = other ? other->behaviorManager() : nullptr;
        if (theirs && theirs->IsActiveBehaviorOfType<ExploreAmoebaBehavior>()) {
            EndBehavior();
            return;
        }
    }
    ExploreItemBehavior::HandleSphereCollision(originatingSphere, collision, onMainBody, collisionEnter);
}

void ExploreAmoebaBehavior::EndBehavior() {
    ExploreItemBehavior::EndBehavior();
    otherAmoeba = nullptr;
}

float ExploreAmoebaBehavior::GetSelectionWeight() {
    float w = ExploreItemBehavior::GetSelectionWeight();
    AmoebaMaker* maker = amoebaMaker();
    if (maker && maker->HasParents()) w *= ChildSelectionWeightFactor(maker->numberOfSpheres());
    return w;
}

// ---- Explore zork

ExploreZorkBehavior::ExploreZorkBehavior(BehaviorManager& manager) : ExploreItemBehavior(manager) {
    // The name is replaced, but the weight and award tables set by the base constructor stay in
    // force.
    SetBehaviorName("Explore Zork");
    addToInUseList = true;
    // The base's constructor filled the list by the base's rule; zorks only from here on.
    FillCandidates();
}

bool ExploreZorkBehavior::IsCandidate(PlaygroundItem& item) const {
    return dynamic_cast<ZorkCreature*>(&item) != nullptr;
}

// ---- Follow amoeba

const BaseBehavior::SelectionWeights& ChaseBallBehavior::classSelectionWeights() {
    static const SelectionWeights table =
        LinearTable({{"phy", 4}, {"fri", 0.2f}, {"moo", 1}, {"str", 1}, {"bor", 1}});
    return table;
}
const BaseBehavior::StateUnits& ChaseBallBehavior::classAwardUnits() {
    static const StateUnits table{{"phy", 1}, {"fri", 1}, {"moo", 1}, {"hun", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

ChaseBallBehavior::ChaseBallBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Chase Ball");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    nextMoveToBall = -1;
    if (Enclosure* own = enclosure()) {
        // The enclosure tells of every item; the balls (soap and rolling balls too) are picked here.
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (BallItem* ball : own->GetItemsInEnclosure<BallItem>()) balls.emplace_back(ball);
    }
}

void ChaseBallBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The enclosure's notices come by exact class: plain balls, rolling balls and soap, not the
    // kinds made from them (an egg is a rolling ball, but a new egg is not a ball to chase).
    if (!item) return;
    const std::type_index kind(typeid(*item));
    if (kind != typeid(BallItem) && kind != typeid(RollingBallItem) && kind != typeid(SoapItem)) return;
    // The kinds accepted above are all BallItems, which the unchecked cast relies on. A kind added
    // to that test must derive from BallItem as well.
    auto* ball = static_cast<BallItem*>(item);
    if (type == Enclosure::ChangeListenerType::ItemAdded) {
        // A ball listed twice would be drawn twice as often in BeginBehavior.
        if (std::none_of(balls.begin(), balls.end(), [&](const auto& ref) { return ref.get() == ball; }))
            balls.emplace_back(ball);
        return;
    }
    std::erase_if(balls, [&](const auto& ref) { return ref.get() == ball || !ref.get(); });
    if (ball == currentBall.get() && IsRunning()) EndBehavior();
}

// Dead references are swept out first so that the random draw lands on an existing ball. A session
// object picks its own ball if that is listed, and otherwise the draw decides. The choice is
// written back to the session.
void ChaseBallBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    StartTimedRun(maxDuration);
    currentBall = nullptr;
    numBallPokes = 0;
    std::erase_if(balls, [](const auto& ref) { return !ref.get(); });
    if (engine::GameObject* obj = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr)
        for (const auto& ref : balls)
            if (BallItem* ball = ref.get(); ball && &ball->gameObject() == obj) {
                currentBall = ball;
                break;
            }
    if (!currentBall.get() && !balls.empty()) currentBall = balls[size_t(DrawIndex(int(balls.size())))].get();
    BallItem* ball = currentBall.get();
    if (!ball) {
        EndBehavior();
        return;
    }
    if (sessionInfo) sessionInfo->parameters.gameObjectParam = &ball->gameObject();
    nextMoveToBall = -1;
    SeekObjectWithHead(&ball->gameObject(), Vector3(0.0f), true);
    StartAwardingStateUnits();
}

void ChaseBallBehavior::HandleSphereCollision(AmoebaSphere&, const engine::Collision2D& collision,
                                              bool onMainBody, bool) {
    BallItem* ball = currentBall.get();
    // A nextMoveToBall of zero or more means the amoeba is already backing off, so further
    // contacts from the same poke do not count.
    if (!onMainBody || !ball || nextMoveToBall >= 0 || collision.gameObject() != &ball->gameObject()) return;
    EndSeekingWithHead(nullptr, true);
    timeSinceLastSuccessful = 0;
    ++numBallPokes;
    // The first two pokes never stop the chase. From the third on, each has a one in five chance,
    // so about half the chases (0.8 * 0.8 * 0.8) pass this test through the fifth. A ball being
    // touched keeps the chase going.
    if (numBallPokes >= minBallPokes && Draw01() < stopProbability && !ball->IsTouchTracking()) {
        EndBehavior();
        return;
    }
    FixAnchors(true);
    if (AmoebaSphere* h = head()) {
        const Vector3 back = PlaneUnit(-h->lastMovementDirection);
        if (back != Vector3(0.0f))
            h->MoveToTargetDirection(back, false, pullbackForce, Locomotion::Direct, true);
    }
    // This is a moment on the run's own clock, not a countdown: a poke at 6.0 seconds sets the
    // next approach between 6.2 and 6.4.
    nextMoveToBall = CurrentBehaviorElapsed() + Draw(minNextMoveToBall, maxNextMoveToBall);
    PlayShortEffort(amoebaMaker());
}

void ChaseBallBehavior::Update() {
    BallItem* ball = currentBall.get();
    if (!ball) {
        EndBehavior();
        return;
    }
    if (nextMoveToBall >= 0) timeSinceLastSuccessful = 0;
    const bool touched = ball->IsTouchTracking();
    // A touched ball carries the chase past its time limit; the run then ends at the first Update
    // that finds the ball released.
    if (!TimedRunOver() || touched) {
        if (nextMoveToBall >= 0 && CurrentBehaviorElapsed() >= nextMoveToBall) {
            nextMoveToBall = -1;
            SeekObjectWithHead(&ball->gameObject(), Vector3(0.0f), true);
        }
    } else {
        EndBehavior();
        return;
    }
    if (ball->TimeSinceLastUserInteraction() < applyMultiplierIfLastInteractionBelow)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
}

bool ChaseBallBehavior::IsHighPriority() {
    BallItem* ball = currentBall.get();
    return ball && ball->IsTouchTracking();
}

void ChaseBallBehavior::EndBehavior() {
    EndSeekingWithHead(nullptr, true);
    currentBall = nullptr;
    GenericBehavior::EndBehavior();
}

float ChaseBallBehavior::GetSelectionWeight() {
    if (std::none_of(balls.begin(), balls.end(), [](const auto& ref) { return ref.get() != nullptr; }))
        return 0;
    return CalculateCurrentSelectionWeight();
}

void ChaseBallBehavior::Shutdown() {
    GenericBehavior::Shutdown();
    if (Enclosure* own = enclosure()) own->RemoveChangeListener(*this);
}

// ---- Chase flying

const BaseBehavior::SelectionWeights& ChaseFlyingBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"cur", 2}, {"fri", 1}, {"moo", 1}});
    return table;
}
const BaseBehavior::StateUnits& ChaseFlyingBehavior::classAwardUnits() {
    static const StateUnits table{{"phy", 1}, {"fri", 1}, {"moo", 1}, {"hun", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

ChaseFlyingBehavior::ChaseFlyingBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Chase Flying");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    // The rotation is applied once per chasing Update, so the target point's circling speed
    // follows the frame rate and not the elapsed time.
    rotation = engine::QuaternionAngleAxis(targetRotationPerFrame, Vector3(0, 0, 1));
    if (AmoebaMaker* maker = amoebaMaker()) {
        flyingItems = maker->flyingItemsManager();
        if (FlyingPlaygroundItemManager* m = flyingItems.get()) m->AddChangeListener(*this);
    }
    if (Enclosure* own = enclosure())
        if (auto* walls = own->gameObject().GetComponentInChildren<EnclosureMaker>(true)) {
            // Padding keeps the target point off the walls: inner edges at -100 and 100 leave -75
            // to 75.
            bottomLeft = walls->GetMinimumInnerBoundary() + Vector2(targetEdgePadding);
            topRight = walls->GetMaximumInnerBoundary() - Vector2(targetEdgePadding);
        }
}

void ChaseFlyingBehavior::Shutdown() {
    GenericBehavior::Shutdown();
    if (FlyingPlaygroundItemManager* m = flyingItems.get()) m->RemoveChangeListener(*this);
}

Vector3 ChaseFlyingBehavior::AmoebaCentre() const {
    AmoebaMaker* maker = amoebaMaker();
    return maker ? maker->GetAmoebaBounds().center : Vector3(0.0f);
}

// Losing the chased item does not end the run at once; ItemDisappeared first holds the amoeba in a
// short wait.
void ChaseFlyingBehavior::FlyingItemRemoved(FlyingPlaygroundItem* item) {
    if (!item || item != currentItem.get()) return;
    currentItem = nullptr;
    if (IsRunning()) StartState(ChaseState::ItemDisappeared);
}

void ChaseFlyingBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    currentItem = sessionInfo ? sessionInfo->parameters.flyingPlaygroundItemParam.get() : nullptr;
    const bool named = currentItem.get() != nullptr;
    excitedAudioRemain = -1;
    if (!named)
        if (FlyingPlaygroundItemManager* m = flyingItems.get()) {
            const Vector3 centre = AmoebaCentre();
            float best = 0;
            for (const auto& ref : m->GetAllFlyingItems())
                if (FlyingPlaygroundItem* item = ref.get()) {
                    const float d = PlaneDistSqr(PositionOf(*item), centre);
                    // The first live item is taken whatever its distance, because no squared
                    // distance could be below the initial best of 0.
                    if (!currentItem.get() || d < best) {
                        currentItem = item;
                        best = d;
                    }
                }
        }
    FlyingPlaygroundItem* item = currentItem.get();
    if (!item) {
        EndBehavior();
        return;
    }
    if (Draw01() < startExcitedAudioProb) {
        excitedAudioRemain = Draw(excitedAudioDuration);
        if (AmoebaSounds* sounds = SoundsOf(amoebaMaker()))
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Excited);
    }
    if (named)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    StartAwardingStateUnits();
    chaseRemain = Draw(chaseDuration);
    if (AmoebaSphere* h = head()) h->StartLocalMovement(Movement::LookAt, item, nullptr);
    StartState(ChaseState::ChasingItem);
}

Vector3 ChaseFlyingBehavior::CurrentTargetPosition() const {
    FlyingPlaygroundItem* item = currentItem.get();
    Vector3 p = (item ? PositionOf(*item) : Vector3(0.0f)) + targetOffset * targetOffsetDistance;
    // In a space narrower than twice the padding the corners cross over: edges at -20 and 20 give
    // 5 and -5. Sorting them first matters because std::clamp is undefined when its lower bound
    // exceeds the upper.
    p.x = std::clamp(p.x, std::min(bottomLeft.x, topRight.x), std::max(bottomLeft.x, topRight.x));
    p.y = std::clamp(p.y, std::min(bottomLeft.y, topRight.y), std::max(bottomLeft.y, topRight.y));
    return p;
}

// Performs the entry actions of a state, while Update decides when to leave it. Chasing frees the
// anchors that the stationary state fixed, and a vanished item stops the awards during the wait.
void ChaseFlyingBehavior::StartState(ChaseState state) {
    currentState = state;
    AmoebaSphere* h = head();
    switch (state) {
        case ChaseState::ChasingItem:
            FixAnchors(false);
            break;
        case ChaseState::StationaryNearItem:
            if (h) {
                h->EndMoveTo(true);
                h->StartLocalMovement(Draw01() <= 0.5f ? Movement::HeadBob : Movement::WagTail);
            }
            FixAnchors(true);
            break;
        case ChaseState::ItemDisappeared:
            if (h) {
                h->EndMoveTo(true);
                h->EndAllLocalMovements();
            }
            currentRemain = Draw(itemDisappearedWaitDuration);
            StopAwardingStateUnits(true);
            break;
    }
}

void ChaseFlyingBehavior::Update() {
    const float dt = engine::Time::deltaTime();
    if (excitedAudioRemain >= 0) {
        excitedAudioRemain -= dt;
        if (excitedAudioRemain < 0)
            if (AmoebaSounds* sounds = SoundsOf(amoebaMaker()))
                sounds->StopAmoebaSound(AmoebaSounds::Sounds::Excited);
    }
    chaseRemain -= dt;
    if (chaseRemain <= 0) {
        EndBehavior();
        return;
    }
    FlyingPlaygroundItem* item = currentItem.get();
    // Catches a reference that turned null without a notice. The zero distance used below for a
    // missing item is therefore never read by the other two states.
    if (currentState != ChaseState::ItemDisappeared && !item) StartState(ChaseState::ItemDisappeared);
    const float oSqr = item ? PlaneDistSqr(PositionOf(*item), AmoebaCentre()) : 0.0f;
    switch (currentState) {
        case ChaseState::ChasingItem:
            // The limit is a squared distance, so the switch happens 5 units from the amoeba's
            // centre to the item itself, not to the circling target point.
            if (stationaryWhenNear && oSqr < distSqrToStopNearItem) {
                StartState(ChaseState::StationaryNearItem);
            } else {
                targetOffset = rotation * targetOffset;
                if (AmoebaSphere* h = head())
                    h->MoveToTargetPosition(CurrentTargetPosition(), true, -1, Locomotion::InchWorm, true);
            }
            break;
        case ChaseState::StationaryNearItem:
            if (oSqr > distSqrToStopNearItem) StartState(ChaseState::ChasingItem);
            break;
        case ChaseState::ItemDisappeared:
            currentRemain -= dt;
            if (currentRemain <= 0) EndBehavior();
            break;
    }
}

// Undoes what any of the states may have started. The sound is stopped too, because the chase can
// end before excitedAudioRemain runs out.
void ChaseFlyingBehavior::EndBehavior() {
    GenericBehavior::EndBehavior();
    if (AmoebaSphere* h = head()) {
        h->EndAllLocalMovements();
        h->EndMoveTo(true);
    }
    if (AmoebaSounds* sounds = SoundsOf(amoebaMaker()))
        sounds->StopAmoebaSound(AmoebaSounds::Sounds::Excited);
    FixAnchors(false);
    currentItem = nullptr;
}

float ChaseFlyingBehavior::GetSelectionWeight() {
    FlyingPlaygroundItemManager* m = flyingItems.get();
    // The manager may not have existed at construction, so it is looked up again here. Subscribing
    // just when the reference was null avoids a second registration with the same manager.
    if (!m) {
        if (AmoebaMaker* maker = amoebaMaker()) flyingItems = maker->flyingItemsManager();
        m = flyingItems.get();
        if (m) m->AddChangeListener(*this);
    }
    if (!m || !m->HasItems()) return 0;
    return CalculateCurrentSelectionWeight();
}

namespace ItemBehaviors {
// The strings equal the names that the constructors pass to SetBehaviorName; keep the two in step.
void Register() {
    BehaviorCatalogue::Register<ChaseBallBehavior>("Chase Ball");
    BehaviorCatalogue::Register<ExploreItemBehavior>("Explore Item");
    BehaviorCatalogue::Register<ExploreAmoebaBehavior>("Explore Amoeba");
    BehaviorCatalogue::Register<ExploreZorkBehavior>("Explore Zork");
    BehaviorCatalogue::Register<ChaseFlyingBehavior>("Chase Flying");
}
}  // namespace ItemBehaviors
