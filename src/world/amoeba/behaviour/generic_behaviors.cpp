/*
 * Holds the behaviours an amoeba can run anywhere: following another amoeba, poking its head, two
 * escapes and a puff. Each begins by calling the shared begin, draws its random lengths and sets
 * the body moving; its Update then counts time and decides when to change phase or stop. Stopping
 * goes through the behaviour's own EndBehavior, which undoes the moves, forces or sounds it
 * started. That also holds when a begin finds no partner or direction, so an EndBehavior must cope
 * with a run that was only half set up. Following and poking also reach into the other amoeba's
 * manager to make it join in.
 */
#include "world/amoeba/behaviour/generic_behaviors.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_helpers.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

using engine::Vector2;
using engine::Vector3;
using Locomotion = AmoebaSphere::LocomotionStyle;
using Movement = AmoebaSphere::LocalMovement;

using namespace BehaviorHelpers;

// ---- Shared helpers

int GenericBehavior::DrawIndex(int count) const {
    // Should the draw land on the upper bound, the clamp brings it back: for a count of 3, a draw
    // of 3.0 floors to 3 and becomes 2. A draw that is not finite gives 0. A count below 1 also
    // gives 0, so a caller indexing a list must check for an empty one itself.
    if (count < 1) return 0;
    const float r = Draw(0, float(count));
    const int i = std::isfinite(r) ? int(std::floor(r)) : 0;
    return std::clamp(i, 0, count - 1);
}

void GenericBehavior::StartTimedRun(float seconds) {
    // The length is kept in two forms, a clock time and a number of seconds, because TimedRunOver
    // tests both.
    runLength = seconds;
    endTime = CalculateEndTimeFromNow(seconds);
}

bool GenericBehavior::TimedRunOver() const {
    // Whichever measure runs out first ends the run, the clock or the behaviour's own elapsed
    // time.
    return engine::DateTime::Now() > endTime || CurrentBehaviorElapsed() > runLength;
}

float ChildSelectionWeightFactor(int numberOfSpheres) {
    // The factor is childSelectionWeightMul at or below the start size, 1 at or above the end
    // size, and a straight line between them. Midway, t is 0.5 and the factor is (1 +
    // childSelectionWeightMul) / 2. The two sizes must differ, since their difference is the
    // divisor.
    const float start = float(GenericBehavior::childSpheresStart);
    const float end = float(GenericBehavior::childSpheresEnd);
    const float t = std::clamp((end - float(numberOfSpheres)) / (end - start), 0.0f, 1.0f);
    return 1 + (GenericBehavior::childSelectionWeightMul - 1) * t;
}

// ---- Explore item

const BaseBehavior::SelectionWeights& FollowAmoebaBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"cur", 1}, {"fri", 2}, {"moo", 1}, {"bor", 1}});
    return table;
}
const BaseBehavior::StateUnits& FollowAmoebaBehavior::classAwardUnits() {
    static const StateUnits table{{"moo", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

FollowAmoebaBehavior::FollowAmoebaBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Follow Amoeba");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
}

// Follows the amoeba named by the session's game object if that object carries an AmoebaMaker, and
// otherwise the one whose head is nearest in the plane. With nobody to follow, the run ends before
// any state is started.
void FollowAmoebaBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    currentState = FollowState::None;
    otherAmoeba = nullptr;
    if (engine::GameObject* obj = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr)
        otherAmoeba = obj->GetComponent<AmoebaMaker>();
    AmoebaController* own = amoebaController();
    AmoebaSphere* ownHead = head();
    if (!otherAmoeba.get()) {
        AmoebaMaster* master = amoebaMaster();
        float best = 0;
        for (AmoebaMaster::AmoebaControllerInfo* info :
             master ? master->allControllers : std::vector<AmoebaMaster::AmoebaControllerInfo*>{}) {
            auto* c = info ? dynamic_cast<AmoebaController*>(info->amoebaController) : nullptr;
            if (!c || c == own) continue;
            AmoebaSphere* theirHead = c->head.get();
            if (!theirHead || !ownHead) continue;
            const float d = PlaneDistSqr(PositionOf(*theirHead), PositionOf(*ownHead));
            // best means nothing until a first candidate is held, so that one is taken whatever
            // its distance. Squared distances of 9, 4 and 6 leave the second chosen. A candidate
            // without a maker is passed over before best changes, which keeps the two in step.
            if (!otherAmoeba.get() || d < best) {
                AmoebaMaker* maker = c->amoebaMaker();
                if (!maker) continue;
                otherAmoeba = maker;
                best = d;
            }
        }
    }
    AmoebaMaker* other = otherAmoeba.get();
    if (!other) {
        EndBehavior();
        return;
    }
    const bool userInitiated = sessionInfo && sessionInfo->parameters.userInitiated;
    if (userInitiated) UseDefaultPlayerInteractionMultipliers();
    // Sometimes the other amoeba is asked to follow back. It receives this amoeba's game object,
    // so it picks this one and not merely its nearest neighbour. One that is already following, or
    // is busy with a high-priority behaviour, is left as it is.
    if (Draw01() < reciprocateProbability) {
        BehaviorManager* theirs = other->behaviorManager();
        if (theirs && own && !theirs->IsActiveBehaviorOfType<FollowAmoebaBehavior>() &&
            !theirs->IsActiveBehaviorHighPriority())
            theirs->ReplaceActiveBehaviors<FollowAmoebaBehavior>(userInitiated, &own->gameObject(), true);
    }
    // Follow and Watch hand over to each other with no end of their own, so this countdown is what
    // limits the whole run while the other amoeba exists.
    StartAutoEndBehavior(Draw(totalDuration));
    StartAwardingStateUnits();
    StartState(FollowState::Follow);
}

// Each state undoes what the other set up: Follow frees the anchors and stops the head's local
// movements, Watch stops the head's travel and pins the anchors. currentRemain is drawn anew on
// each entry, and Update switches state when it reaches zero.
void FollowAmoebaBehavior::StartState(FollowState state) {
    currentState = state;
    AmoebaSphere* h = head();
    if (state == FollowState::Follow) {
        FixAnchors(false);
        if (h) h->EndAllLocalMovements();
        StartEscapeIfMinimalMovementExceeds(-1);
        followAngleSpeed = Draw(followAngleSpeedRange);
        // An even chance decides to which side the sweep behind the other amoeba starts.
        if (DrawIndex(2) == 0) followAngleSpeed = -followAngleSpeed;
        followAngle = 0;
        currentRemain = Draw(followDuration);
    } else if (state == FollowState::Watch) {
        if (h) h->EndMoveTo(false);
        IgnoreEscapeIfMinimalMovementExceeds();
        FixAnchors(true);
        AmoebaMaker* other = otherAmoeba.get();
        AmoebaController* theirs = other ? other->amoebaController() : nullptr;
        AmoebaSphere* theirHead = theirs ? theirs->head.get() : nullptr;
        if (h) {
            h->StartLocalMovement(Movement::LookAt, nullptr, theirHead ? &theirHead->gameObject() : nullptr);
            if (Draw01() < curiousHeadProb) h->StartLocalMovement(Movement::CuriousHead);
        }
        currentRemain = Draw(watchDuration);
    }
}

// Gives a point behind the other amoeba's tail, swung sideways by followAngle so that the follower
// weaves instead of trailing in a straight line.
Vector3 FollowAmoebaBehavior::FollowTarget() const {
    AmoebaMaker* other = otherAmoeba.get();
    AmoebaController* theirs = other ? other->amoebaController() : nullptr;
    AmoebaSphere* theirTail = theirs ? theirs->tail.get() : nullptr;
    AmoebaController* own = amoebaController();
    AmoebaSphere* ownTail = own ? own->tail.get() : nullptr;
    if (!theirTail) return Vector3(0.0f);
    const Vector3 rear = theirTail->RearDirection();
    // Turned by the angle about (0, 0, -1): clockwise seen from the front.
    const float a = followAngle * 3.14159265f / 180.0f;
    // With the rear at (1, 0) and an angle of 90 degrees, c is 0 and s is 1, which gives (0, -1):
    // a clockwise quarter turn.
    const float c = std::cos(a), s = std::sin(a);
    const Vector3 turned(rear.x * c + rear.y * s, -rear.x * s + rear.y * c, 0.0f);
    // One diameter of each tail: radii of 0.5 and 0.4 put the target 1.8 from the centre of the
    // other's tail.
    const float distance = 2 * theirTail->Radius() + 2 * (ownTail ? ownTail->Radius() : 0.0f);
    return PositionOf(*theirTail) + turned * distance;
}

void FollowAmoebaBehavior::Update() {
    // The other amoeba may be destroyed during the run. Its handle then reads as absent, so it is
    // looked up again every frame.
    AmoebaMaker* other = otherAmoeba.get();
    if (!other) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    AmoebaSphere* h = head();
    if (currentState == FollowState::Follow) {
        currentRemain -= dt;
        if (currentRemain <= 0) {
            StartState(FollowState::Watch);
            return;
        }
        // The angle swings to and fro between plus and minus maxFollowAngle. At a limit it is set
        // to the limit exactly and the speed changes sign; testing the sign as well keeps the
        // speed from flipping again while the angle is on its way back.
        followAngle += followAngleSpeed * dt;
        if (followAngleSpeed > 0 && followAngle > maxFollowAngle) {
            followAngle = maxFollowAngle;
            followAngleSpeed = -followAngleSpeed;
        } else if (followAngleSpeed < 0 && followAngle < -maxFollowAngle) {
            followAngle = -maxFollowAngle;
            followAngleSpeed = -followAngleSpeed;
        }
        const Vector3 target = FollowTarget();
        if (h) h->MoveToTargetPosition(target, true, -1, Locomotion::InchWorm, true);
        if (SqrMagnitudeToPosition(target) < closeBehindDistanceSqr) StartEscapeIfMinimalMovementExceeds(-1);
    } else if (currentState == FollowState::Watch) {
        currentRemain -= dt;
        if (currentRemain <= 0) {
            StartState(FollowState::Follow);
            return;
        }
        AmoebaController* theirs = other->amoebaController();
        AmoebaSphere* theirHead = theirs ? theirs->head.get() : nullptr;
        AmoebaController* own = amoebaController();
        // While watching, the head is also drawn towards the other head, with the default movement
        // force scaled by watchPull. Heads at the same place give no direction and therefore no
        // force.
        if (h && theirHead && own) {
            const Vector3 d = PlaneUnit(PositionOf(*theirHead) - PositionOf(*h));
            if (d != Vector3(0.0f))
                h->AddLocalMovementForce(Vector2(d.x, d.y) * own->defaultMovementToTargetForce() * watchPull);
        }
    }
}

void FollowAmoebaBehavior::EndBehavior() {
    GenericBehavior::EndBehavior();
    if (AmoebaSphere* h = head()) h->EndAllLocalMovements();
    otherAmoeba = nullptr;
}

float FollowAmoebaBehavior::GetSelectionWeight() {
    // An amoeba without parents gets weight 0. For the others the usual weight is scaled by body
    // size.
    AmoebaMaker* maker = amoebaMaker();
    if (!maker || !maker->HasParents()) return 0;
    return CalculateCurrentSelectionWeight() * ChildSelectionWeightFactor(maker->numberOfSpheres());
}

// ---- Head to head and poke

HeadToHeadBehavior::HeadToHeadBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Poke Other Head");
}

AmoebaSphere* HeadToHeadBehavior::OtherHead() const {
    AmoebaController* other = otherAmoeba.get();
    return other ? other->head.get() : nullptr;
}

void HeadToHeadBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    // The partner's run begins with this same method and may ask this amoeba in turn. Returning at
    // once when already running stops the two from restarting each other without end, so the base
    // begin has to come before the request to the partner.
    if (IsRunning()) return;
    GenericBehavior::BeginBehavior(sessionInfo);
    hasFirstHit = false;
    // A negative time means that no further poke is scheduled, which is the condition for a
    // contact to count as a hit.
    nextPokeTime = -1;
    stopSeekingRemain = -1;
    StartTimedRun(Draw(minDuration, maxDuration));
    AmoebaController* partner = GetRandomOtherAmoebaController(true, std::type_index(typeid(*this)));
    otherAmoeba = partner;
    BehaviorManager* theirs = partner ? partner->behaviorManager() : nullptr;
    const bool userInitiated = sessionInfo && sessionInfo->parameters.userInitiated;
    // The request is made inside the test, so its order matters: the partner is asked only if it
    // has a manager, and its head is looked up only once it has agreed. A refusal ends the run
    // here.
    if (!theirs ||
        !theirs->ReplaceActiveBehaviors(std::type_index(typeid(*this)), userInitiated, nullptr, true) ||
        !OtherHead()) {
        EndBehavior();
        return;
    }
    SeekObjectWithHead(&OtherHead()->gameObject(), Vector3(0.0f), true);
}

void HeadToHeadBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                               const engine::Collision2D& collision, bool onMainBody, bool) {
    AmoebaController* partner = otherAmoeba.get();
    // Counts a touch only when this amoeba's own head meets a sphere bearing the partner's tag and
    // no poke is scheduled. The last condition makes one long or repeated contact a single hit.
    if (nextPokeTime >= 0 || !onMainBody || !partner || &originatingSphere != head()) return;
    engine::GameObject* obj = collision.gameObject();
    if (!obj || partner->amoebaSphereTag.empty() || obj->tag() != partner->amoebaSphereTag) return;
    if (!hasFirstHit) {
        HandleFirstCollisionWithOtherAmoeba();
        EndSeekingWithHead(nullptr, false);
    }
    PlayShortEffort(amoebaMaker());
    stopSeekingRemain = Draw(minStopSeekingDuration, maxStopSeekingDuration);
    hasFirstHit = true;
    timeSinceLastSuccessful = 0;
    // The drawn wait starts after the stop, not at the hit. A hit at 3 s with a stop of 0.015 s
    // and a wait of 0.5 s allows the next poke after 3.515 s.
    nextPokeTime = CurrentBehaviorElapsed() + std::max(stopSeekingRemain, 0.0f) +
                   Draw(minTimeToNextPoke, maxTimeToNextPoke);
    if (AmoebaController* own = amoebaController())
        own->setMovementToTargetForce(own->totalMass * pokeForceMultiplier);
    // Speed is cleared and the anchors are pinned so that the body halts at the hit and does not
    // push on through the partner.
    ClearAllVelocities();
    FixAnchors(true);
    // Pulls back at once only if the drawn stop is negative. Otherwise Update does it when the
    // stop has run out.
    if (stopSeekingRemain < 0 && usePullbackForce) MoveHeadBackwards();
}

void HeadToHeadBehavior::MoveHeadBackwards() {
    AmoebaSphere* h = head();
    AmoebaSphere* theirs = OtherHead();
    if (!h || !theirs) return;
    // Points from the other head to this one, so the move leads straight away from the partner.
    // Heads that coincide give no direction, and the pull is left out.
    const Vector3 d = PlaneUnit(PositionOf(*h) - PositionOf(*theirs));
    if (d == Vector3(0.0f)) return;
    h->MoveToTargetDirection(d, false, pullbackForce, Locomotion::Direct, true);
}

void HeadToHeadBehavior::Update() {
    // A partner (or its head) that is gone ends the run, as does the end of its time.
    if (TimedRunOver() || !OtherHead()) {
        EndBehavior();
        return;
    }
    if (stopSeekingRemain >= 0) {
        // Setting the counter to -1 afterwards closes this block until the next hit, so the pull
        // back happens once for each hit.
        stopSeekingRemain -= engine::Time::deltaTime();
        if (stopSeekingRemain <= 0) {
            EndSeekingWithHead(nullptr, true);
            stopSeekingRemain = -1;
            if (usePullbackForce) MoveHeadBackwards();
        }
    }
    // Before the first hit nextPokeTime is -1, which any elapsed time exceeds; hasFirstHit keeps
    // the block shut until then. Once a poke has started the time is -1 again, so the test holds
    // on later frames too and the move is renewed until a new hit sets the next time. The -1 also
    // lets the collision handler accept that hit.
    if (hasFirstHit && CurrentBehaviorElapsed() > nextPokeTime) {
        nextPokeTime = -1;
        if (AmoebaSphere* h = head())
            h->MoveToTargetObject(&OtherHead()->gameObject(), GetTargetOffset(), true, -1, Locomotion::Direct,
                                  true);
        timeSinceLastSuccessful = 0;
    }
}

void HeadToHeadBehavior::EndBehavior() {
    GenericBehavior::EndBehavior();
    hasFirstHit = false;
    // Replaces the mass-based force that a hit has set, so that it does not carry over into the
    // next behaviour.
    if (AmoebaController* own = amoebaController()) own->setMovementToTargetForce(-1);
    otherAmoeba = nullptr;
    EndSeekingWithHead(nullptr, true);
}

float HeadToHeadBehavior::GetSelectionWeight() {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaMaster* master = amoebaMaster();
    // Poking takes a big enough body and at least two amoebas in the master's list; otherwise the
    // weight is 0.
    if (!maker || maker->numberOfSpheres() < minSpheresForPoking) return 0;
    if (!master || master->allControllers.size() < 2) return 0;
    return CalculateCurrentSelectionWeight();
}

const BaseBehavior::SelectionWeights& PokeAmoebaBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"fri", 5}, {"moo", 1}, {"str", 1}, {"bor", 2}});
    return table;
}
const BaseBehavior::StateUnits& PokeAmoebaBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", 2}, {"moo", 1}, {"hun", 0.25f}, {"str", -1}, {"bor", -1}};
    return table;
}

PokeAmoebaBehavior::PokeAmoebaBehavior(BehaviorManager& manager) : HeadToHeadBehavior(manager) {
    SetBehaviorName("Poke Amoeba");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    // These values fill in the base class's settings. At 60 frames a second the stop lasts one or
    // two frames, after which the head is pulled back; the next poke follows 0.2 to 0.7 s after
    // the stop, within a run of 4 to 8 s.
    minStopSeekingDuration = 0.01f;
    maxStopSeekingDuration = 0.02f;
    minDuration = 4;
    maxDuration = 8;
    pokeForceMultiplier = 1;
    minTimeToNextPoke = 0.2f;
    maxTimeToNextPoke = 0.7f;
    usePullbackForce = true;
    pullbackForce = 150;
}

// The usual head-to-head weight applies only if some amoeba in the master's list has no active
// behaviour; with all of them busy it is 0.
float PokeAmoebaBehavior::GetSelectionWeight() {
    AmoebaMaster* master = amoebaMaster();
    if (!master) return 0;
    bool oneIdle = false;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers) {
        auto* c = info ? dynamic_cast<AmoebaController*>(info->amoebaController) : nullptr;
        BehaviorManager* m = c ? c->behaviorManager() : nullptr;
        if (m && !m->HasActiveBehavior()) oneIdle = true;
    }
    return oneIdle ? HeadToHeadBehavior::GetSelectionWeight() : 0.0f;
}

// ---- Lunge escape

const BaseBehavior::StateUnits& LungeEscapeBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", -1}, {"moo", -2}, {"str", 2}};
    return table;
}

LungeEscapeBehavior::LungeEscapeBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Lunge Escape");
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
}

float LungeEscapeBehavior::GetSelectionWeight() {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    AmoebaSphere* h = head();
    // A head with a movement target that looks against the body's forward direction rules the
    // lunge out. Look (1, 0, 0) with forward (-1, 0, 0) has a dot product of -1 and gives 0, while
    // a right angle gives 0 for the product and still passes.
    if (h && controller && h->HasMovementTargetMode()) {
        const Vector3 look = h->headLookDirection, forward = controller->HeadUnitForward();
        if (look.x * forward.x + look.y * forward.y + look.z * forward.z < 0) return 0;
    }
    if (!maker || maker->numberOfSpheres() < minimumNumberOfSpheres) return 0;
    return BehaviorWeights::EscapeLikely;
}

// Frees a stuck amoeba by rocking it: it pulls back, lunges, and repeats with growing force until
// the tail moves or the time to give up is reached.
void LungeEscapeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartAwardingStateUnits();
    numberOfLunges = 0;
    // Negative means that no overshoot is running; Update tests for this before anything else can
    // end the run.
    overshootRemain = -1;
    timeRemainToGiveUp = Draw(minDuration, maxDuration);
    movingSpheres.clear();
    movingSpheres.reserve(3);  // the head and its two neighbours, room made once
    AmoebaController* controller = amoebaController();
    AmoebaSphere* h = head();
    AmoebaMaker* maker = amoebaMaker();
    if (h) {
        movingSpheres.emplace_back(h);
        // In a body of three spheres or fewer the head lunges alone; in a bigger one its two
        // neighbours push with it.
        if (maker && maker->numberOfSpheres() > 3) {
            if (AmoebaSphere* p = h->previousBodySphere.get()) movingSpheres.emplace_back(p);
            if (AmoebaSphere* n = h->nextBodySphere.get()) movingSpheres.emplace_back(n);
        }
    }
    // Towards the last target; with none known, the head's front; with neither there is no way to go.
    lungeDirection = controller ? PlaneUnit(controller->GetLastTargetHeadDirectionVector()) : Vector3(0.0f);
    if (lungeDirection == Vector3(0.0f) && controller)
        lungeDirection = PlaneUnit(controller->HeadUnitForward());
    if (lungeDirection == Vector3(0.0f) || !h) {
        EndBehavior();
        return;
    }
    Lunge(false);
}

// Starts one half of the rocking. Anchors are pinned while pulling back and freed for the lunge,
// and each half has its own duration.
void LungeEscapeBehavior::Lunge(bool forward) {
    movingForward = forward;
    FixAnchors(!forward);
    timeUntilSwitchDirections = forward ? lungeForwardDuration : pullBackDuration;
    // numberOfLunges rises only after the force is worked out, so the first lunge uses
    // firstLungeForce alone and the third adds additionalLungeForce twice, up to maxLungeForce.
    const float force =
        forward ? std::min(maxLungeForce, firstLungeForce + additionalLungeForce * float(numberOfLunges))
                : pullBackForce;
    const Vector3 direction = forward ? lungeDirection : -lungeDirection;
    for (const auto& ref : movingSpheres)
        if (AmoebaSphere* s = ref.get())
            s->MoveToTargetDirection(direction, false, force, Locomotion::Direct, true);
    if (forward) ++numberOfLunges;
}

void LungeEscapeBehavior::Update() {
    const float dt = engine::Time::deltaTime();
    timeRemainToGiveUp -= dt;
    timeUntilSwitchDirections -= dt;
    // Once the tail has come loose, only this countdown matters. The early return skips the switch
    // of direction, so the last forward push stays on and carries the body clear before the run
    // ends.
    if (overshootRemain >= 0) {
        overshootRemain -= dt;
        if (overshootRemain <= 0) EndBehavior();
        return;
    }
    if (timeRemainToGiveUp <= 0) {
        // This run ends first, so its moves are stopped before another escape sets its own.
        // Passing itself as the exclusion keeps the same escape from being drawn again.
        EndBehavior();
        behaviorManager.BeginRandomEscapeBehavior(false, this);
        return;
    }
    AmoebaController* controller = amoebaController();
    AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
    engine::Rigidbody2D* body = tail ? tail->rb.get() : nullptr;
    // The tail shows whether the whole body has come free. It is read only in a forward lunge that
    // has lasted minLungeDurationForStuck, measured as the lunge's full length less the time left.
    // The limit is a squared speed, so no root is needed.
    if (body && movingForward &&
        lungeForwardDuration - timeUntilSwitchDirections >= minLungeDurationForStuck) {
        const Vector2 v = body->velocity();
        if (v.x * v.x + v.y * v.y > maxSqrVelocityForStuck) {
            overshootRemain = Draw(overshootMinDuration, overshootMaxDuration);
            return;
        }
    }
    if (timeUntilSwitchDirections <= 0) Lunge(!movingForward);
}

void LungeEscapeBehavior::EndBehavior() {
    // The spheres are held by handles, so one destroyed during the run is skipped.
    for (const auto& ref : movingSpheres)
        if (AmoebaSphere* s = ref.get()) s->EndMoveTo(false);
    GenericBehavior::EndBehavior();
}

// ---- Backup escape

const BaseBehavior::StateUnits& BackupEscapeBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", -1}, {"moo", -2}, {"str", 2}};
    return table;
}

BackupEscapeBehavior::BackupEscapeBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Backup Escape");
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
}

// Returns a point backupDistance from the head, or nothing when there is no head or no direction.
// The caller draws u from -1 to 1 to vary the line of retreat to either side.
std::optional<Vector3> BackupEscapeBehavior::BackupTarget(float u) const {
    AmoebaController* controller = amoebaController();
    AmoebaSphere* h = head();
    if (!controller || !h) return std::nullopt;
    // Away from the last target; with none known, out of the head's rear.
    Vector3 d = PlaneUnit(-controller->GetLastTargetHeadDirectionVector());
    if (d == Vector3(0.0f)) d = PlaneUnit(-controller->HeadUnitForward());
    if (d == Vector3(0.0f)) return std::nullopt;
    const Vector3 p(-d.y, d.x, 0.0f);  // d × (0, 0, -1)
    // With d at (0, 1), p is (-1, 0). If the offset were 0.5, u = 1 would give (-0.5, 1), about 27
    // degrees to one side. Making it a unit vector again keeps the distance the same for every u.
    d = PlaneUnit(d + p * (u * directionPerpendicularOffset));
    if (d == Vector3(0.0f)) return std::nullopt;
    return PositionOf(*h) + d * backupDistance;
}

void BackupEscapeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartAwardingStateUnits();
    FixAnchors(false);
    StartTimedRun(Draw(minDuration, maxDuration));
    const std::optional<Vector3> target = BackupTarget(Draw(-1, 1));
    if (!target) {
        EndBehavior();
        return;
    }
    // The head needs no check here, because BackupTarget gives a target only when there is one.
    head()->MoveToTargetPosition(*target, true, -1, Locomotion::Direct, true);
}

void BackupEscapeBehavior::Update() {
    // Only time ends the retreat; reaching the target does not.
    if (TimedRunOver()) EndBehavior();
}

void BackupEscapeBehavior::EndBehavior() {
    // Stops the head's move even when time runs out on the way, so it does not go on pulling
    // afterwards.
    if (AmoebaSphere* h = head()) h->EndMoveTo(false);
    GenericBehavior::EndBehavior();
}

// ---- Puff

const BaseBehavior::SelectionWeights& PuffBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"phy", 3}, {"moo", -1}, {"str", 5}});
    return table;
}
const BaseBehavior::StateUnits& PuffBehavior::classAwardUnits() {
    static const StateUnits table{{"phy", 1}, {"hun", 1}, {"str", -3}};
    return table;
}

PuffBehavior::PuffBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Puff");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
}

void PuffBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartTimedRun(Draw(minDuration, maxDuration));
    BeginPuff(true);
    StartAwardingStateUnits();
}

// Switches the puff on or off as a whole: anchors, sound, and then every live anchor and sphere.
// The call with false mirrors the one with true, so anything added to one side needs its opposite
// on the other. Without a controller the anchor pinning and the sound are still handled.
void PuffBehavior::BeginPuff(bool puff) {
    FixAnchors(!puff);
    if (AmoebaSounds* sounds = SoundsOf(amoebaMaker())) {
        if (puff)
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Angry);
        else
            sounds->StopAmoebaSound(AmoebaSounds::Sounds::Angry);
    }
    AmoebaController* controller = amoebaController();
    if (!controller) return;
    for (AmoebaAnchor* anchor : controller->LiveAnchors()) anchor->BeginPuff(puff);
    for (AmoebaSphere* sphere : controller->LiveSpheres()) sphere->BeginPuff(puff);
}

void PuffBehavior::Update() {
    if (TimedRunOver()) EndBehavior();
}

void PuffBehavior::EndBehavior() {
    // Undoing the puff here rather than in Update covers a run that is ended from outside before
    // its time is up.
    BeginPuff(false);
    GenericBehavior::EndBehavior();
}

// ---- Chase ball
