/*
 * Lets an amoeba play with a bobble-head figure: it approaches, lines up its head, then alternates
 * pokes and pull-backs until its time is up. Listeners on the enclosure keep a list of figures,
 * and the behaviour offers no weight while that list is empty. BeginBehavior claims one usable
 * figure and EndBehavior gives it back. In between, StartState does the work of entering a state,
 * UpdateCurrentState does the work of each frame, and a collision of the head changes how long the
 * current poke still lasts.
 */
#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = BobbleHeadBehavior::BobbleState;

// The values follow the order of the names listed inside. The table is static because the
// constructor hands out its address, which must stay valid.
const BobbleHeadBehavior::SelectionWeights& BobbleHeadBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 1, -1, 0, 0, 0, 2, 0.5f});
    return table;
}

// Rates per second: ten seconds of play come to 10 for "moo", -20 for "str" and -10 for "bor".
// They start to count once BeginBehavior has found a figure.
const BobbleHeadBehavior::StateUnits& BobbleHeadBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"str", -2.0f}, {"bor", -1.0f}};
    return table;
}

BobbleHeadBehavior::BobbleHeadBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Bobble Head");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<BobbleHeadItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<BobbleHeadItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // The listeners report later changes, so figures already in the enclosure are collected
        // here.
        for (BobbleHeadItem* figure : home->GetItemsInEnclosure<BobbleHeadItem>())
            allBobbleHeads.emplace_back(figure);
    }
}

void BobbleHeadBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The enclosure was given this object as a listener and has to let go of it on shutdown.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void BobbleHeadBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* figure = dynamic_cast<BobbleHeadItem*>(item);
    if (!figure) return;
    if (type == Enclosure::ChangeListenerType::ItemRemoved) {
        if (bobbleHead.get() == figure) {
            // Cleared before EndBehavior, which then skips the release steps for the figure being
            // removed.
            bobbleHead = {};
            if (IsRunning()) EndBehavior();
        }
        // Also sweeps out references whose figure no longer exists.
        std::erase_if(allBobbleHeads, [&](const auto& r) { return !r.get() || r.get() == figure; });
    } else {
        allBobbleHeads.emplace_back(figure);
    }
}

float BobbleHeadBehavior::GetSelectionWeight() {
    // Dead references are dropped first, so a list holding nothing else counts as empty and gives
    // a weight of 0.
    std::erase_if(allBobbleHeads, [](const auto& r) { return !r.get(); });
    if (allBobbleHeads.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void BobbleHeadBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    AmoebaMaker* self = amoebaMaker();
    BobbleHeadItem* figure = nullptr;
    if (BehaviorSessionInfo* session = currentSessionInfo())
        figure = dynamic_cast<BobbleHeadItem*>(session->parameters.playgroundItemParam.get());
    // A figure named by the session is preferred, but if it cannot be used any other usable one
    // will do.
    if (!figure || !self || !figure->CanUse(*self)) {
        figure = nullptr;
        std::erase_if(allBobbleHeads, [](const auto& r) { return !r.get(); });
        const int n = int(allBobbleHeads.size());
        // Starting at a random place and wrapping round tries each entry at most once without
        // favouring the first. With three figures and a start of 2 the order is 2, 0, 1.
        const int start = n > 0 ? engine::Random::Range(0, n) : 0;
        for (int i = 0; i < n && self && !figure; ++i) {
            BobbleHeadItem* candidate = allBobbleHeads[size_t((start + i) % n)].get();
            if (candidate && candidate->CanUse(*self)) figure = candidate;
        }
    }
    if (!figure || !self) {
        // bobbleHead is not set yet, so EndBehavior finds no figure to release.
        EndBehavior();
        return;
    }
    StartAwardingStateUnits();
    UseDefaultPlayerInteractionMultipliers();
    AmoebaStateDynamics* state = stateDynamics();
    // Read once and kept for the whole session, where it sets the strength of the pokes. Without
    // state dynamics it is 0.
    physicalAbility = state ? state->GetStateValue("phy", true) : 0.0f;
    bobbleHead = figure;
    // Paired with RemoveInUse in EndBehavior, which finds the figure through bobbleHead; that
    // field must therefore be set by the time the claim is made.
    figure->AddInUse(*self);
    // Entering the first state is not leaving another one.
    currentState = State::MoveToBobble;
    StartState(State::MoveToBobble);
}

void BobbleHeadBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    if (BobbleHeadItem* figure = bobbleHead.get()) {
        // Needs bobbleHead, so the field is cleared last. Once it is empty, a second call skips
        // this block.
        PathFinderRestoreHead();
        if (AmoebaMaker* self = amoebaMaker()) figure->RemoveInUse(*self);
        bobbleHead = {};
    }
}

void BobbleHeadBehavior::PathFinderIgnoreHead() {
    AmoebaMaker* self = amoebaMaker();
    PathFinder* finder = self ? self->pathFinder() : nullptr;
    BobbleHeadItem* figure = bobbleHead.get();
    if (!finder || !figure) return;
    // Removing first keeps a single entry, since PreparePosition and PokeForward both ask for the
    // figure to be ignored.
    finder->RemoveIgnoreTarget(&figure->gameObject());
    finder->AddIgnoreTarget(&figure->gameObject());
}

void BobbleHeadBehavior::PathFinderRestoreHead() {
    AmoebaMaker* self = amoebaMaker();
    PathFinder* finder = self ? self->pathFinder() : nullptr;
    BobbleHeadItem* figure = bobbleHead.get();
    if (finder && figure) finder->RemoveIgnoreTarget(&figure->gameObject());
}

// Does the entry work of a state. It may be called for the state already current, as BeginBehavior
// does, and then the play timer is not started.
void BobbleHeadBehavior::StartState(BobbleState state) {
    // The play time counts from reaching the figure.
    if (currentState == State::MoveToBobble && state != State::MoveToBobble)
        StartAutoEndBehavior(durationToPlayWithBobble.RandomValueInRange());
    currentState = state;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::MoveToBobble:
            // Limits the walk to the figure; the first change to another state starts the play
            // time instead.
            StartAutoEndBehavior(durationToReachBobble);
            StartEscapeIfMinimalMovementExceeds(-1);
            // While the amoeba is still walking up, the figure counts as an obstacle again.
            PathFinderRestoreHead();
            FixAnchors(false);
            break;
        case State::PreparePosition:
            hadFirstPokeForwardAfterPreparePosition = false;
            PathFinderIgnoreHead();
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(false);
            break;
        case State::PokeForward:
            // Drawn anew for each poke between two limits that both depend on physicalAbility. The
            // result multiplies the body's default movement force.
            pokeForwardForce =
                engine::Random::Range(pokeForwardForceMin.ValueInRange(physicalAbility, false),
                                      pokeForwardForceMax.ValueInRange(physicalAbility, false));
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->EndMoveTo(false);
            PathFinderIgnoreHead();
            // The first poke after lining up leaves the anchors free; those that follow a
            // pull-back fix them.
            if (hadFirstPokeForwardAfterPreparePosition) FixAnchors(true);
            hadFirstPokeForwardAfterPreparePosition = true;
            // Allows one counted hit per poke.
            hasHitHeadDuringPokeForward = false;
            currentRemain = pokeForwardDuration.RandomValueInRange();
            break;
        case State::PullBackward:
            IgnoreEscapeIfMinimalMovementExceeds();
            // Ends the poke's move to its target, which would otherwise work against the backward
            // force of this state.
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            currentRemain = pullBackwardDuration.RandomValueInRange();
            break;
        case State::MoveBackward: {
            FixAnchors(false);
            PathFinderRestoreHead();
            currentRemain = backupDuration.RandomValueInRange();
            // Null if there is no head or the movement is of another type; the state then ends by
            // its timer alone.
            backupMovement = head ? dynamic_cast<BackupMovement*>(
                                        head->StartLocalMovement(AmoebaSphere::LocalMovement::BackupMovement))
                                  : nullptr;
            AmoebaMaker* self = amoebaMaker();
            // The place to back up to is taken once on entry and not updated while the amoeba
            // moves.
            if (backupMovement && bobbleHead.get() && self)
                backupMovement->setTargetPosition(bobbleHead.get()->BackupPosition(*self));
            break;
        }
    }
}

void BobbleHeadBehavior::MoveHeadTo(Vector3 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void BobbleHeadBehavior::Update() {
    BaseBehavior::Update();
    // The base update may have ended the behaviour, and then there is no state left to advance.
    if (!IsRunning()) return;
    UpdateCurrentState();
}

void BobbleHeadBehavior::UpdateCurrentState() {
    BobbleHeadItem* figure = bobbleHead.get();
    AmoebaMaker* self = amoebaMaker();
    // The figure can disappear during play, so its reference is checked on each frame.
    if (!figure || !self) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    AmoebaController* body = amoebaController();
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::MoveToBobble: {
            // Asked for again on each frame, so the amoeba follows a figure that is moved. The
            // distance is compared as a square, and sqrDistanceToTarget must be given as one.
            const Vector3 target = figure->ApproachPosition(*self);
            if (SqrMagnitudeToPosition(target) < sqrDistanceToTarget)
                StartState(State::PreparePosition);
            else
                MoveHeadTo(target);
            break;
        }
        case State::PreparePosition: {
            const Vector3 target = figure->PrepareHeadPosition(*self);
            if (SqrMagnitudeToPosition(target) < sqrDistanceToTarget)
                StartState(State::PokeForward);
            else
                MoveHeadTo(target);
            break;
        }
        case State::PokeForward:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                StartState(State::PullBackward);
            } else if (head && body) {
                // The target is refreshed during the poke as well, so the head keeps aiming at a
                // figure that shifts.
                head->MoveToTargetPosition(figure->PokePosition(*self), true,
                                           body->defaultMovementToTargetForce() * pokeForwardForce,
                                           AmoebaSphere::LocomotionStyle::Direct, false);
            }
            break;
        case State::PullBackward:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // With enough room the next poke follows at once. Without it, chance decides
                // between poking anyway and backing off to line up again.
                if (figure->IsSufficientDistanceForPullBack(*self) ||
                    engine::Random::value() < pokeForwardAfterPullbackProb)
                    StartState(State::PokeForward);
                else
                    StartState(State::MoveBackward);
            } else if (head && body) {
                // The pull is the body's default force turned against the direction the head
                // faces.
                const Vector3 back = -body->HeadUnitForward() * body->defaultMovementToTargetForce();
                head->AddLocalMovementForce(engine::Vector2(back.x, back.y));
            }
            break;
        case State::MoveBackward:
            currentRemain -= dt;
            // Whichever comes first ends the retreat, so an amoeba that cannot reach the spot does
            // not get stuck here.
            if (currentRemain <= 0 || (backupMovement && backupMovement->targetReached()))
                StartState(State::PreparePosition);
            break;
    }
}

// Counts a hit only during a poke, only between the amoeba's head sphere and the figure's head,
// and only the first time. Later contacts in the same poke make no sound and leave the timer
// alone.
void BobbleHeadBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                               const engine::Collision2D& collision, bool /*onMainBody*/,
                                               bool /*collisionEnter*/) {
    BobbleHeadItem* figure = bobbleHead.get();
    if (currentState != State::PokeForward || !figure || hasHitHeadDuringPokeForward) return;
    if (&originatingSphere != headSphere() || !figure->head.get()) return;
    if (collision.gameObject() != &figure->head.get()->gameObject()) return;
    if (AmoebaMaker* self = amoebaMaker()) self->PlayShortEffortSound();
    figure->PlayRandomHitClip();
    hasHitHeadDuringPokeForward = true;
    // Replaces whatever time the poke had left, so the head pushes on for a moment after contact
    // before UpdateCurrentState starts the pull-back.
    currentRemain = pokeForwardOvershootDuration.RandomValueInRange();
}
