/*
 * Runs an amoeba's reaction to a spray bottle as a timed state machine. BeginBehavior picks a
 * bottle and either walks to it or reacts at once; StartState does the entry work of a state, and
 * UpdateCurrentState drives it each frame and chooses the next. Two timers run side by side:
 * totalRemain limits the whole session, currentRemain the present state. Walking has no timer of
 * its own and gives way to a reaction when the head bumps the bottle or a new spray arrives.
 * Losing the bottle ends the session.
 */
#include "world/care/spray_bottle_behavior.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/spray_bottle_item.h"

using engine::Vector2;
using engine::Vector3;
using State = SprayBottleBehavior::BottleState;
using Locomotion = AmoebaSphere::LocomotionStyle;

namespace {

Vector2 Planar(const Vector3& v) {
    return Vector2(v.x, v.y);
}
// Zero-length and non-finite input gives the zero vector, which callers treat as having no
// direction.
Vector2 Normalised(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0 && std::isfinite(length) ? v / length : Vector2(0.0f);
}

}  // namespace

// Built on first use and shared by all instances. The constructor passes on its address, so the
// table must outlive every behaviour, which a function-local static does.
const SprayBottleBehavior::SelectionWeights& SprayBottleBehavior::selectionWeightsTable() {
    static const SelectionWeights table = [] {
        SelectionWeights weights = CareBehavior::LinearWeights({0, 1, 0, 1, 0, 0.5f, 0, -0.5f, 0.5f});
        weights.emplace("drt", AmoebaStateDynamics::SelectionWeightEntry(
                                   3, AmoebaStateDynamics::GraphType::Linear, 1.0f));
        return weights;
    }();
    return table;
}

const SprayBottleBehavior::StateUnits& SprayBottleBehavior::awardUnitsPerSecondTable() {
    // Rates per second: two seconds of reacting give +3 "moo" and -2 "bor" before multipliers.
    // StartState switches the awarding off while the amoeba walks to the bottle.
    static const StateUnits table{{"moo", 1.5f}, {"bor", -1.0f}};
    return table;
}

SprayBottleBehavior::SprayBottleBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Spray Bottle");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    Enclosure* home = enclosure();
    // Without an enclosure the bottle list stays empty, and GetSelectionWeight then returns 0.
    if (!home) return;
    home->AddChangeListener<SprayBottleItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<SprayBottleItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    // Listeners report only later changes, so bottles already present are gathered here.
    for (SprayBottleItem* bottle : home->GetItemsInEnclosure<SprayBottleItem>())
        allBottles.emplace_back(bottle);
}

void SprayBottleBehavior::Shutdown() {
    // The base unregisters every enclosure listener.
    BaseBehavior::Shutdown();
}

float SprayBottleBehavior::GetSelectionWeight() {
    // Dead references go first, so that a list holding nothing else counts as empty.
    CareBehavior::DropDead(allBottles);
    if (allBottles.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// The base that the force multipliers scale. Without a controller it is 0, so lunges and
// pull-backs lose their force.
float SprayBottleBehavior::DefaultForce() const {
    AmoebaController* controller = amoebaController();
    return controller ? controller->defaultMovementToTargetForce() : 0.0f;
}

void SprayBottleBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentState = State::None;
    BehaviorSessionInfo* session = currentSessionInfo();
    // A bottle named by the session takes precedence. A parameter of another type casts to null
    // and leads to the search below.
    currentBottle =
        dynamic_cast<SprayBottleItem*>(session ? session->parameters.playgroundItemParam.get() : nullptr);
    if (!currentBottle.get())
        if (AmoebaSphere* head = headSphere()) {
            // The loop dereferences each entry unchecked, so dead ones must be gone by then.
            CareBehavior::DropDead(allBottles);
            float best = std::numeric_limits<float>::infinity();
            const Vector2 h = Planar(head->transform().position());
            for (const auto& ref : allBottles) {
                const Vector2 d = Planar(ref->transform().position()) - h;
                const float sq = d.x * d.x + d.y * d.y;
                // Squared planar distances are enough for ranking: offsets (3, 4) and (6, 0) give
                // 25 and 36, so the first wins. On a tie the earlier bottle stays.
                if (sq < best) {
                    best = sq;
                    currentBottle = ref;
                }
            }
        }
    if (!currentBottle.get()) {
        EndBehavior();
        return;
    }
    if (session && session->parameters.userInitiated)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    // Set before the first state starts; Update counts it down through all states, and NewSpray
    // can extend it.
    totalRemain = totalDuration.RandomValueInRange();
    // With boolParam set the amoeba skips the walk and reacts as if just sprayed.
    if (session && session->parameters.boolParam)
        StartRandomStateFromSpray();
    else
        StartState(State::MoveToBottle);
}

void SprayBottleBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // If the session still runs after the base call, the bottle, eyes and state are left as they
    // are. Once it has stopped, the cleanup undoes what any state may have set, whichever one was
    // active.
    if (IsRunning()) return;
    currentBottle.reset();
    CareBehavior::ForceEyesClosed(amoebaMaker(), false);
    if (AmoebaSphere* head = headSphere()) {
        head->headLookObject.reset();
        head->EndAllLocalMovements();
    }
    currentState = State::None;
}

void SprayBottleBehavior::Update() {
    BaseBehavior::Update();
    const float dt = engine::Time::deltaTime();
    totalRemain -= dt;
    if (totalRemain < 0) {
        // Ending clears the bottle and state, so the state update must not follow in the same
        // frame.
        EndBehavior();
        return;
    }
    UpdateCurrentState(dt);
}

// Extends the session even when the current state is not interrupted. If 4 s were left, with a
// bonus of 3 s and a cap of 6 s, 6 s would remain.
void SprayBottleBehavior::NewSpray(SprayBottleItem*) {
    totalRemain = std::min(totalRemain + addTotalRemainFromSpray, maxTotalDuration);
    // A pull-back always plays out, and a twirl must have run for a minimum time; otherwise rapid
    // sprays would restart the reaction over and over.
    if (currentState == State::ShakeHeadPullBack) return;
    if (currentState == State::Twirl && twirlElapsed < minTwirlElapsedToSwitch) return;
    StartRandomStateFromSpray();
}

// Returns 0 to 180 degrees: a head pointing along (1, 0) with the bottle straight above gives 90.
// With no head, bottle or usable direction it returns 0, which callers read as facing the bottle.
float SprayBottleBehavior::HeadForwardAngleToBottle() const {
    AmoebaSphere* head = headSphere();
    SprayBottleItem* bottle = currentBottle.get();
    if (!head || !bottle) return 0;
    const Vector2 forward = Normalised(Planar(head->TipDirection()));
    const Vector2 to =
        Normalised(Planar(bottle->transform().position()) - Planar(head->transform().position()));
    if ((forward.x == 0 && forward.y == 0) || (to.x == 0 && to.y == 0)) return 0;
    // Rounding can push the product of two unit vectors just past 1, where acos would return NaN.
    const float dot = std::clamp(forward.x * to.x + forward.y * to.y, -1.0f, 1.0f);
    return std::acos(dot) * 180.0f / 3.14159265358979f;
}

// Cancels the running move target so that it does not compete with the forces of the next state.
void SprayBottleBehavior::HoldHead(bool fixAnchors) {
    if (AmoebaSphere* head = headSphere()) head->EndMoveTo(false);
    FixAnchors(fixAnchors);
}

void SprayBottleBehavior::StartState(BottleState state) {
    SprayBottleItem* bottle = currentBottle.get();
    if (!bottle) {
        EndBehavior();
        return;
    }
    // Must compare before currentState is overwritten. Going from one closed-eye state to another
    // keeps the eyes shut without a blink between.
    if (IsClosedEyeState(currentState) && !IsClosedEyeState(state))
        CareBehavior::ForceEyesClosed(amoebaMaker(), false);
    currentState = state;
    if (state == State::MoveToBottle) {
        StartEscapeIfMinimalMovementExceeds(-1);
        StopAwardingStateUnits(true);
    } else {
        IgnoreEscapeIfMinimalMovementExceeds();
        StartAwardingStateUnits();
    }
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::ShakeHeadPullBack:
            currentRemain = shakePullBackHeadDuration.RandomValueInRange();
            currentForce = shakePullBackHeadForce.RandomValueInRange();
            HoldHead(true);
            CareBehavior::ForceEyesClosed(amoebaMaker(), true);
            if (head) head->headLookObject = &bottle->gameObject();
            break;
        case State::ShakeHead:
            currentRemain = shakeHeadDuration.RandomValueInRange();
            // The eyes open part-way through the shake: a 2 s shake with a fraction of 0.5 opens
            // them after 1 s. This state is entered only from ShakeHeadPullBack, which shut them.
            subRemain = currentRemain * shakeHeadOpenEyesFrac.RandomValueInRange();
            currentForce = shakeWeakPullBackHeadForce.RandomValueInRange();
            HoldHead(true);
            if (head) head->StartLocalMovement(AmoebaSphere::LocalMovement::ShakeHead);
            break;
        case State::LungeAtBottle:
            HoldHead(true);
            currentForce = lungeAtBottleForce.RandomValueInRange();
            currentRemain = lungeAtBottleDuration.RandomValueInRange();
            break;
        case State::LungeBackFromBottle:
            HoldHead(true);
            currentForce = lungePullBackFromBottleForce.RandomValueInRange();
            currentRemain = lungePullBackFromBottleDuration.RandomValueInRange();
            break;
        // Turns towards the bottle until the timer runs out or the angle is small enough,
        // whichever comes first.
        case State::FaceBottle:
            HoldHead(false);
            if (head)
                head->MoveToTargetObject(&bottle->gameObject(), Vector3(0.0f), true,
                                         DefaultForce() * faceBottleForceMul, Locomotion::Direct, true);
            initialFaceBottleDuration = currentRemain = faceBottleFastDuration.RandomValueInRange();
            break;
        case State::FaceBottleStill:
            HoldHead(true);
            currentRemain = faceBottleStillDuration.RandomValueInRange();
            break;
        case State::Twirl: {
            currentRemain = twirlDuration.RandomValueInRange();
            twirlElapsed = 0;
            const Vector2 from = Planar(bottle->transform().position());
            // The circle lies on the side of the bottle where the amoeba already is, so it need
            // not go round the bottle first.
            twirlCenterDirection =
                head ? Normalised(Planar(head->transform().position()) - from) : Vector2(0.0f);
            engine::CircleCollider2D* collider = bottle->bottleCollider.get();
            // The collider's radius is in local units, so it is scaled: radius 2 at scale 1.5
            // gives 3, and an extra distance of 1 puts the circle's centre 4 units out.
            const float radius = collider ? collider->radius() * collider->transform().lossyScale().x : 0.0f;
            twirlCenterDistance = radius + twirlAdditionalDistance.RandomValueInRange();
            // The sign carries over from earlier twirls, so this is a random flip rather than a
            // fixed starting direction.
            if (engine::Random::Range(0, 2) == 0) twirlSpeed = -twirlSpeed;
            // In a twirl subRemain times the next change of direction; in ShakeHead and
            // PullBackAndWag it times the eyes.
            subRemain = switchTwirlDirectionDuration.RandomValueInRange();
            twirlAngle = engine::Random::Range(0.0f, 360.0f);
            twirlRadius = twirlRadiusRange.RandomValueInRange();
            FixAnchors(false);
            if (head) {
                head->EndMoveTo(false);
                head->StartLocalMovement(AmoebaSphere::LocalMovement::WagTail);
                head->headLookObject = &bottle->gameObject();
            }
            break;
        }
        case State::PullBackAndWag:
            currentRemain = pullBackAndWagDuration.RandomValueInRange();
            currentForce = pullBackAndWagForce.RandomValueInRange();
            subRemain = currentRemain * pullBackAndWagCloseEyesFrac.RandomValueInRange();
            HoldHead(true);
            CareBehavior::ForceEyesClosed(amoebaMaker(), true);
            if (head) {
                head->StartLocalMovement(AmoebaSphere::LocalMovement::WagTail);
                head->StartLocalMovement(AmoebaSphere::LocalMovement::LookAt, nullptr, &bottle->gameObject());
            }
            break;
        case State::MoveToBottle:
            FixAnchors(false);
            if (head)
                head->MoveToTargetObject(&bottle->gameObject(), Vector3(0.0f), true, -1, Locomotion::InchWorm,
                                         true);
            break;
        case State::None:
            break;
    }
}

bool SprayBottleBehavior::CountDown(float dt) {
    currentRemain -= dt;
    return currentRemain <= 0;
}

// A negative subRemain means the eyes were already released, so they are opened only once per
// state.
void SprayBottleBehavior::CountDownEyes(float dt) {
    if (subRemain < 0) return;
    subRemain -= dt;
    if (subRemain < 0) CareBehavior::ForceEyesClosed(amoebaMaker(), false);
}

// Called every frame, because the default direction, straight back from the head's tip, changes as
// the head turns. The force is a multiple of DefaultForce.
void SprayBottleBehavior::ApplyHeadPullBackForce(float force, const Vector2* direction) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    Vector2 d = direction ? *direction : -Normalised(Planar(head->TipDirection()));
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    head->MoveToTargetDirection(Vector3(d.x, d.y, 0), false, DefaultForce() * force, Locomotion::Direct,
                                true);
}

// Adds a force straight to the head instead of setting a move target, scaled by the currentForce
// drawn when the lunge began. A zero direction gives no push.
void SprayBottleBehavior::PushHead(Vector2 direction) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    const Vector2 force = direction * (DefaultForce() * currentForce);
    if (std::isfinite(force.x) && std::isfinite(force.y)) head->AddLocalMovementForce(force);
}

void SprayBottleBehavior::UpdateCurrentState(float dt) {
    SprayBottleItem* bottle = currentBottle.get();
    if (!bottle) {
        EndBehavior();
        return;
    }
    AmoebaSphere* head = headSphere();
    const Vector2 bottlePos = Planar(bottle->transform().position());
    // Without a head both positions coincide, so the directions below normalise to zero instead of
    // pointing somewhere arbitrary.
    const Vector2 headPos = head ? Planar(head->transform().position()) : bottlePos;
    switch (currentState) {
        case State::ShakeHeadPullBack:
            ApplyHeadPullBackForce(currentForce, nullptr);
            // Changing state comes last in each case: StartState overwrites the timers and forces,
            // and may end the behaviour.
            if (CountDown(dt)) {
                if (engine::Random::value() < shakeHeadAfterPullBackProb)
                    StartState(State::ShakeHead);
                else
                    StartRandomStateNotFromSpray();
            }
            break;
        case State::ShakeHead:
            CountDownEyes(dt);
            ApplyHeadPullBackForce(currentForce, nullptr);
            if (CountDown(dt)) StartRandomStateNotFromSpray();
            break;
        case State::LungeAtBottle:
            PushHead(Normalised(bottlePos - headPos));
            if (CountDown(dt)) StartState(State::LungeBackFromBottle);
            break;
        case State::LungeBackFromBottle:
            PushHead(Normalised(headPos - bottlePos));
            if (CountDown(dt)) {
                // Two separate draws. If the chances were 0.5 and 0.6, half the lunges would
                // repeat, 0.5 * 0.6 = 30% would go back to walking and 20% would end the session.
                if (engine::Random::value() < lungeAtBottleContinueProb)
                    StartState(State::LungeAtBottle);
                else if (engine::Random::value() < moveToBottleAfterLungeProb)
                    StartState(State::MoveToBottle);
                else
                    EndBehavior();
            }
            break;
        case State::FaceBottle:
            currentRemain -= dt;
            if (currentRemain < 0 || HeadForwardAngleToBottle() < faceBottleFastMinAngle)
                StartState(State::FaceBottleStill);
            break;
        case State::FaceBottleStill:
            if (CountDown(dt)) StartState(State::MoveToBottle);
            break;
        case State::Twirl: {
            twirlElapsed += dt;
            subRemain -= dt;
            if (subRemain <= 0) {
                subRemain = switchTwirlDirectionDuration.RandomValueInRange();
                twirlSpeed = -twirlSpeed;
            }
            twirlAngle += dt * twirlSpeed;
            // Keeps the angle within one turn: 359 plus a step of 3 becomes 2. One correction is
            // enough as long as a step stays under 360 degrees.
            if (twirlAngle > 360) twirlAngle -= 360;
            if (twirlAngle < 0) twirlAngle += 360;
            const float radians = twirlAngle * 3.14159265358979f / 180.0f;
            // With the bottle at the origin, direction (0, 1), distance 4 and radius 1, the target
            // is (1, 4) at 0 degrees and (0, 5) at 90.
            const Vector2 target = bottlePos + twirlCenterDirection * twirlCenterDistance +
                                   Vector2(std::cos(radians), std::sin(radians)) * twirlRadius;
            if (head)
                head->MoveToTargetPosition(Vector3(target.x, target.y, 0), true, -1, Locomotion::InchWorm,
                                           false);
            if (CountDown(dt)) StartRandomStateNotFromSpray();
            break;
        }
        case State::PullBackAndWag:
            ApplyHeadPullBackForce(currentForce, nullptr);
            CountDownEyes(dt);
            // Unlike the other timed reactions this one draws from the spray reactions again, so
            // wagging can lead straight into another without a new spray.
            if (CountDown(dt)) StartRandomStateFromSpray();
            break;
        // Nothing to drive here: the move target set in StartState does the work, and
        // HandleSphereCollision notices the arrival.
        case State::MoveToBottle:
        case State::None:
            break;
    }
}

void SprayBottleBehavior::StartRandomStateFromSpray() {
    // Stops a shake or wag left from the previous state before the next one starts its own.
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
    const float r = engine::Random::value();
    const float a = HeadForwardAngleToBottle();
    // Turned away, the amoeba either twirls or first turns to face the bottle; the head-on
    // reactions are left for when it looks that way.
    if (a >= initialFaceBottleMinAngle) {
        StartState(r <= twirlProbWhenFacingAway ? State::Twirl : State::FaceBottle);
        return;
    }
    // One draw against cumulative limits. With chances of 0.3 and 0.4, r = 0.5 gives the wag and r
    // = 0.8 the pull-back, which takes whatever share is left.
    if (r <= twirlProbWhenFacingToward)
        StartState(State::Twirl);
    else if (r <= twirlProbWhenFacingToward + wagTailProbWhenFacingToward)
        StartState(State::PullBackAndWag);
    else
        StartState(State::ShakeHeadPullBack);
}

// Chooses what follows a finished reaction. With an end chance of 0.2 and a lunge chance of 0.5,
// an amoeba facing the bottle ends 20%, lunges 40% and walks 40% of the time; one turned away
// never lunges from here.
void SprayBottleBehavior::StartRandomStateNotFromSpray() {
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
    if (engine::Random::value() < endProbNotFromSpray) {
        EndBehavior();
        return;
    }
    if (HeadForwardAngleToBottle() < initialLungeAtBottleMaxAngle &&
        engine::Random::value() < lungeProbNotFromSpray)
        StartState(State::LungeAtBottle);
    else
        StartState(State::MoveToBottle);
}

void SprayBottleBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                                const engine::Collision2D& collision, bool, bool) {
    // Bumps count only while walking to the bottle, so contact during a lunge or twirl does not
    // restart the reaction.
    if (currentState != State::MoveToBottle) return;
    SprayBottleItem* bottle = currentBottle.get();
    if (!bottle || !originatingSphere.isHead()) return;
    engine::Rigidbody2D* other = collision.otherRigidbody();
    // The null check stops a collider without a body from matching a bottle that has none either.
    if (other && other == bottle->rb.get()) StartRandomStateFromSpray();
}

void SprayBottleBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* bottle = dynamic_cast<SprayBottleItem*>(item);
    if (!bottle) return;
    if (type == Enclosure::ChangeListenerType::ItemRemoved) {
        // Also sweeps out dead references while the list is being walked.
        std::erase_if(allBottles, [&](const auto& r) { return r.get() == bottle || !r.get(); });
        // The session cannot go on without its bottle. IsRunning guards against ending one that
        // has already stopped.
        if (currentBottle.get() == bottle && IsRunning()) EndBehavior();
        return;
    }
    // A bottle already gathered by the constructor is not listed twice.
    if (std::none_of(allBottles.begin(), allBottles.end(), [&](const auto& r) { return r.get() == bottle; }))
        allBottles.emplace_back(bottle);
}
