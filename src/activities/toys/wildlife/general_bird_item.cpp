/*
 * Runs the bird's visit as a state machine: StartState sets up what a state needs on entry, and
 * Update counts it down and picks the next one. Steering takes two steps: UpdateDirectionToTarget,
 * reached from Update, stores a wanted heading in targetRotation, and FixedUpdate turns and pushes
 * the body by it. Start has to set the enclosure limits before RestartBird, which places the bird
 * on their edge. The timer currentRemain is shared between states, so each timed state fills it on
 * entry.
 */
#include "activities/toys/wildlife/general_bird_item.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/general_bird_head.h"
#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/visitor_entry.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float radToDeg = 57.29578f;

// Gives names for the log messages only. The switch has no default, so a compiler that checks enum
// switches can point out a state that was added without a name; a value outside the enum yields
// "?".
const char* StateName(GeneralBirdItem::BirdState state) {
    using S = GeneralBirdItem::BirdState;
    switch (state) {
        case S::Flying:
            return "Flying";
        case S::FlyAwayFromInsect:
            return "FlyAwayFromInsect";
        case S::DivingForInsect:
            return "DivingForInsect";
        case S::GoToNest:
            return "GoToNest";
        case S::FlyAwayFromNest:
            return "FlyAwayFromNest";
        case S::LandOnNest:
            return "LandOnNest";
        case S::SittingOnNest:
            return "SittingOnNest";
        case S::TakeOff:
            return "TakeOff";
        case S::ExitAndDie:
            return "ExitAndDie";
        case S::ExitAndPause:
            return "ExitAndPause";
        case S::Pause:
            return "Pause";
    }
    return "?";
}

Vector2 Flat(Vector3 v) {
    return Vector2(v.x, v.y);
}

}  // namespace

// ---- Set-up

void GeneralBirdItem::Awake() {
    FlyingPlaygroundItem::Awake();
    head = GetComponentInChildren<GeneralBirdHead>(true);
    // The depth and scale as placed in the template are recorded here, before flight changes the
    // look, so that they remain available as the resting values.
    if (engine::Transform* own = shadow.get()) shadowInitialLocalZ = own->localPosition().z;
    if (engine::Transform* picture = bird.get()) {
        birdInitialLocalZ = picture->localPosition().z;
        birdInitialScale = picture->localScale();
    }
}

void GeneralBirdItem::TakeTouchArea() {
    // The touch area comes with the first flight: a waiting stray bird has none.
    engine::Transform* picture = bird.get();
    // The circle is added only when the picture has no collider of its own, so a template with its
    // own touch shape keeps it and a second call adds nothing.
    if (picture && !picture->GetComponent<engine::Collider2D>())
        AddTouchCircle(picture->gameObject(), touchRadius);
    // The lists are rebuilt from scratch, so calling this again cannot enter a collider twice.
    // Colliders on the picture go off while the bird dives, lands or sits; those on the bird's own
    // object go off only during a pause.
    birdColliders.clear();
    topMostColliders.clear();
    if (picture)
        for (engine::Collider2D* collider : picture->gameObject().GetComponents<engine::Collider2D>())
            birdColliders.emplace_back(collider);
    for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>())
        topMostColliders.emplace_back(collider);
}

void GeneralBirdItem::Start() {
    TakeTouchArea();
    FlyingPlaygroundItem::Start();
    // Update does nothing of its own until this is set, so the state machine never runs before the
    // touch area has been taken.
    started = true;
    birdSprites.clear();
    if (engine::Transform* picture = bird.get())
        for (engine::SpriteRenderer* sprite :
             picture->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            birdSprites.emplace_back(sprite);
    if (AmoebaPlayground* playground = amoebaPlayground()) {
        playgroundLight = playground->gameObject().GetComponentInChildren<engine::Light>(true);
        // The limits come before RestartBird below, which draws the entry point from them. Without
        // a playground the default limits of the header stay in force.
        UpdateEnclosureLimits();
        listening.ListenToWalls(*this, playground->GetEnclosureMaker());
        listening.ListenToItems<BirdNestItem>(*this, enclosure());
    }
    AddToFlyingManager();
    RestartBird();
}

void GeneralBirdItem::OnDestroy() {
    // Listening ends before the base class is torn down, so that no enclosure change is reported
    // to a bird that is going away.
    listening.Stop(*this);
    FlyingPlaygroundItem::OnDestroy();
}

bool GeneralBirdItem::InPlayground() {
    return amoebaPlayground() != nullptr;
}

bool GeneralBirdItem::InPlaygroundMode() {
    AmoebaPlayground* playground = amoebaPlayground();
    return playground && playground->IsInPlaygroundMode();
}

// Derives two boxes from the outer walls: a wide one the bird must leave before it counts as gone,
// and a narrower one for its wandering targets. With walls from -50 to 50, the exit box runs from
// -150 to 150 and the target box from -80 to 80. Without walls the previous limits are kept.
void GeneralBirdItem::UpdateEnclosureLimits() {
    AmoebaPlayground* playground = amoebaPlayground();
    EnclosureMaker* walls = playground ? playground->GetEnclosureMaker() : nullptr;
    if (!walls) return;
    const Vector2 low = walls->GetMinimumOuterBoundary(), high = walls->GetMaximumOuterBoundary();
    bottomLeftExit = low - Vector2(exitPadding);
    topRightExit = high + Vector2(exitPadding);
    bottomLeftTarget = low - Vector2(targetPadding);
    topRightTarget = high + Vector2(targetPadding);
}

void GeneralBirdItem::EnclosureSizeChanged(EnclosureMaker&) {
    UpdateEnclosureLimits();
}

// Keeps numberOfNests in step with the enclosure. Items that are not nests, and a null item, fail
// the cast and are ignored; for a nest, ItemAdded counts up and any other change type counts down.
void GeneralBirdItem::EnclosureChanged(ChangeType type, PlaygroundItem* item) {
    if (!dynamic_cast<BirdNestItem*>(item)) return;
    numberOfNests += type == ChangeType::ItemAdded ? 1 : -1;
}

// The edges count as inside, so a bird placed exactly on the exit border by RestartBird is still
// within the limits.
bool GeneralBirdItem::IsWithinExitLimits() const {
    const Vector3 at = transform().position();
    return at.x >= bottomLeftExit.x && at.x <= topRightExit.x && at.y >= bottomLeftExit.y &&
           at.y <= topRightExit.y;
}

// Tells whether the bird is busy with its nest. Update asks without sitting to let an insect break
// off an approach, and with sitting to keep UpdateSit from starting a new approach.
bool GeneralBirdItem::IsToNestState(bool includeSitting) const {
    return currentState == BirdState::GoToNest || currentState == BirdState::FlyAwayFromNest ||
           currentState == BirdState::LandOnNest ||
           (includeSitting && currentState == BirdState::SittingOnNest);
}

bool GeneralBirdItem::IsHidden() const {
    engine::Transform* picture = bird.get();
    return picture && !picture->gameObject().activeSelf();
}

float GeneralBirdItem::Rotation() const {
    return FixEulerAngle(transform().eulerAngles().z);
}

void GeneralBirdItem::SetRotation(float degrees) {
    transform().setRotation(engine::QuaternionAngleAxis(degrees, Vector3(0, 0, 1)));
}

// Without a nest this gives the world's origin, not an error, so callers for whom that matters
// check birdNest first.
Vector3 GeneralBirdItem::NestPosition() const {
    BirdNestItem* nest = birdNest.get();
    return nest ? nest->transform().position() : Vector3(0.0f);
}

// The picture can be offset from the body that flies, so landing and sitting measure from the
// picture, which is what has to end up on the nest.
Vector3 GeneralBirdItem::BirdPosition() const {
    engine::Transform* picture = bird.get();
    return picture ? picture->position() : transform().position();
}

// ---- What the nest asks

void GeneralBirdItem::SetBirdNest(BirdNestItem* nest) {
    birdNest = nest;
}

// A tap works as a toggle: a sitting bird takes off, any other is called to the nest unless it is
// after an insect.
void GeneralBirdItem::NestTapped() {
    if (currentState == BirdState::SittingOnNest)
        StartState(BirdState::TakeOff);
    else
        BeginLandOnNest(true);
}

void GeneralBirdItem::StartExitAndDie() {
    StartState(BirdState::ExitAndDie);
}

// Does nothing for a stray bird, or for one already on its way, circling back or seated. With
// onlyIfNoInsect the current prey wins over the call; UpdateSit passes false because it has
// already checked for prey.
void GeneralBirdItem::BeginLandOnNest(bool onlyIfNoInsect) {
    if (!birdNest.get()) return;
    GeneralBirdHead* own = head.get();
    if (onlyIfNoInsect && own && own->targetInsect()) return;
    if (currentState == BirdState::GoToNest || currentState == BirdState::FlyAwayFromNest ||
        currentState == BirdState::SittingOnNest)
        return;
    StartState(BirdState::GoToNest);
}

// ---- The visit

void GeneralBirdItem::RestartBird() {
    NewNextSitTime();
    const float side = WildlifeRandom::Range(0.0f, 1.0f);
    const float x = WildlifeRandom::Range(bottomLeftExit.x, topRightExit.x);
    const float y = WildlifeRandom::Range(bottomLeftExit.y, topRightExit.y);
    const Vector2 entry = OnExitSide(bottomLeftExit, topRightExit, x, y, side);
    const Vector3 at = transform().position();
    // Only x and y change, so the drawing depth survives. At rotation 0 the bird's up is +y: an
    // entry at (150, 0) gives atan2(150, 0) = 90 degrees, which turns up to -x, back towards the
    // middle.
    transform().setPosition(Vector3(entry.x, entry.y, at.z));
    // Heading (its up) at the world's origin.
    SetRotation(std::atan2(entry.x, -entry.y) * radToDeg);
    // Motion left from the previous visit is dropped, or the bird would drift on in its old
    // direction after being moved.
    body.Stop();
    StartState(BirdState::Flying);
    // Only a stray bird in a playground gets a time limit; -1 switches the countdown in Update
    // off.
    flyWithoutNestRemain =
        InPlayground() && !birdNest.get() ? WildlifeRandom::InRange(flyWithoutNestDuration) : -1;
}

// Decides what a stray bird does when its pause ends. With no nest counted it gets fresh flying
// time and comes back, or turns round if it was still leaving. With a nest present only the pause
// is drawn again, so it stays hidden and asks again later.
void GeneralBirdItem::RestartBirdWithoutNest() {
    if (birdNest.get()) return;
    if (numberOfNests < 1) {
        flyWithoutNestRemain = WildlifeRandom::InRange(flyWithoutNestDuration);
        if (currentState == BirdState::Pause)
            RestartBird();
        else if (currentState == BirdState::ExitAndPause)
            StartState(BirdState::Flying);
    } else {
        currentRemain = WildlifeRandom::InRange(pauseDuration);
    }
}

// Sets the moment of the next trip to the nest, for example between 102 and 110 if the clock reads
// 100 and the range is 2 to 10. With prey in sight the time is cleared, and UpdateSit draws a new
// one once the prey is gone.
void GeneralBirdItem::NewNextSitTime() {
    GeneralBirdHead* own = head.get();
    if (own && own->targetInsect()) {
        nextSitTime.reset();
        return;
    }
    nextSitTime = engine::Time::time() + double(WildlifeRandom::InRange(nextSitDuration));
}

void GeneralBirdItem::ShowShadow(bool show) {
    // A nest bird lands and takes off all day.
    shadowLooks.Show(shadow.get(), show);
}

// Sets all wing goals together and clears wingAngleReached, since a goal reached earlier says
// nothing about the new one.
void GeneralBirdItem::SetWingTargets(float flap, float pitch, float yaw, float outerYaw, float flapSpeed) {
    currentWingTargetAngle = flap;
    currentWingTargetPitch = pitch;
    currentWingTargetYaw = yaw;
    currentOuterWingTargetYaw = outerYaw;
    currentWingFlapSpeed = flapSpeed;
    wingAngleReached = false;
}

// Undoes what StartState did on entering Pause: picture, physics body, own colliders and place in
// the flying manager. Whatever is added to one side needs its counterpart in the other.
void GeneralBirdItem::Unpause() {
    paused = false;
    ShowShadow(true);
    if (engine::Transform* picture = bird.get()) picture->gameObject().SetActive(true);
    body.simulated = true;
    SetCollidersEnabled(topMostColliders, true);
    AddToFlyingManager();
}

void GeneralBirdItem::StartState(BirdState state) {
    // ExitAndDie is final. Later requests, such as a tap on the nest or an expired timer, are
    // ignored, so a bird sent away cannot be called back.
    if (currentState == BirdState::ExitAndDie) return;
    if (currentState == BirdState::Pause && state != BirdState::Pause) Unpause();
    // This has to look at the old state before it is overwritten below; it is the one place where
    // the head learns that a dive has ended, whichever way it ended.
    if (currentState == BirdState::DivingForInsect)
        if (GeneralBirdHead* own = head.get()) own->StopDiving();
    currentState = state;
    // Normal flight values come first, and the cases below override them. A state that sets none
    // of these therefore flies at height 1, level, with its colliders on.
    targetHeight = 1;
    currentHeightSpeed = defaultHeightSpeed;
    birdTargetPitch = 0;
    SetCollidersEnabled(birdColliders, true);
    ShowShadow(state != BirdState::SittingOnNest);
    GeneralBirdHead* own = head.get();
    switch (state) {
        case BirdState::Flying:
        case BirdState::FlyAwayFromInsect:
        case BirdState::GoToNest:
        case BirdState::FlyAwayFromNest:
        case BirdState::TakeOff:
        case BirdState::ExitAndDie:
        case BirdState::ExitAndPause:
            if (state == BirdState::TakeOff) {
                // The head looks for prey before the sit time is drawn, because NewNextSitTime
                // clears the time when there is a target insect.
                if (own) own->NewInsectIfRequired(true);
                NewNextSitTime();
            }
            if (state == BirdState::FlyAwayFromNest)
                currentRemain = WildlifeRandom::InRange(flyAwayFromNestDuration);
            if (state == BirdState::FlyAwayFromInsect)
                currentRemain = WildlifeRandom::InRange(flyAwayFromInsectDuration);
            // A new random point is drawn on each entry to these states. Entering Flying again is
            // thus how a bird without prey gets its next place to wander to.
            noInsectTargetPosition = Vector3(WildlifeRandom::Range(bottomLeftTarget.x, topRightTarget.x),
                                             WildlifeRandom::Range(bottomLeftTarget.y, topRightTarget.y), 0);
            // The push starts at zero and is left to the wing states, beginning with a downstroke;
            // diving and landing below use one fixed push instead.
            currentForce = 0;
            numFlaps = 0;
            wingYawSpeedFrac = state == BirdState::TakeOff ? takeOffWingYawSpeedFrac : flyingWingYawSpeedFrac;
            StartWingState(WingState::FlapDown);
            break;
        case BirdState::DivingForInsect:
            SetCollidersEnabled(birdColliders, false);
            if (own) own->StartDiving();
            currentForce = WildlifeRandom::InRange(diveForce);
            currentRemain = maxDivingForInsectDuration;
            targetHeight = diveTargetHeight;
            currentHeightSpeed = WildlifeRandom::InRange(diveHeightSpeed);
            birdTargetPitch = diveTargetPitch;
            SetWingTargets(-20, 0, 35, 35, 250);
            wingYawSpeedFrac = landingWingYawSpeedFrac;
            break;
        case BirdState::LandOnNest:
            SetCollidersEnabled(birdColliders, false);
            currentForce = WildlifeRandom::InRange(landForce);
            currentRemain = maxLandDuration;
            targetHeight = landTargetHeight;
            currentHeightSpeed = WildlifeRandom::InRange(landHeightSpeed);
            birdTargetPitch = -40;
            SetWingTargets(0, 30, 0, 0, 150);
            break;
        case BirdState::SittingOnNest: {
            SetCollidersEnabled(birdColliders, false);
            currentForce = 0;
            targetHeight = 0;
            birdTargetPitch = 0;
            SetWingTargets(0, 10, 55, 48, 250);
            wingYawSpeedFrac = landingWingYawSpeedFrac;
            // Remembered so that UpdateCurrentState can notice when the nest is moved away under
            // the bird.
            sitInitialPosition = Flat(NestPosition());
            registeredInsectWhileSitting = false;
            const bool insect = own && own->targetInsect();
            currentRemain =
                WildlifeRandom::InRange(insect ? sitDurationWithInsects : sitDurationWhenNoInsects);
            break;
        }
        case BirdState::Pause:
            paused = true;
            ShowShadow(false);
            if (engine::Transform* picture = bird.get()) picture->gameObject().SetActive(false);
            // The body is stopped before simulation is switched off, so no old speed is waiting
            // when the bird returns.
            body.Stop();
            body.simulated = false;
            SetCollidersEnabled(topMostColliders, false);
            RemoveFromFlyingManager();
            currentRemain = WildlifeRandom::InRange(pauseDuration);
            break;
        default:
            engine::Log::Error(std::string("No case statement in StartState for ") + StateName(state));
            break;
    }
}

void GeneralBirdItem::Update() {
    FlyingPlaygroundItem::Update();
    if (!started) return;
    const float dt = engine::Time::deltaTime();
    // A paused bird only counts down. One with a nest comes back at once, while a stray one first
    // has to pass the nest check in RestartBirdWithoutNest.
    if (currentState == BirdState::Pause) {
        currentRemain -= dt;
        if (currentRemain <= 0) {
            if (birdNest.get())
                RestartBird();
            else
                RestartBirdWithoutNest();
        }
        return;
    }
    // A stray bird gives way as soon as any nest is counted. The two exit states are left out,
    // since StartState would otherwise run every frame and keep restarting the wing beat.
    if (!birdNest.get() && numberOfNests > 0 && currentState != BirdState::ExitAndPause &&
        currentState != BirdState::ExitAndDie)
        StartState(BirdState::ExitAndPause);
    UpdateCurrentState();
    // UpdateCurrentState may just have hidden the bird, and then there is no look to update.
    if (currentState == BirdState::Pause || !gameObject().activeInHierarchy()) return;
    UpdateBirdAngles();
    GeneralBirdHead* own = head.get();
    // Prey breaks off an approach to the nest. Sitting is excluded, because a seated bird has its
    // stay shortened in UpdateCurrentState and then takes off properly.
    if (IsToNestState(false) && own && own->targetInsect()) StartState(BirdState::Flying);
    if (flyWithoutNestRemain >= 0 && currentState != BirdState::ExitAndPause) {
        flyWithoutNestRemain -= dt;
        if (flyWithoutNestRemain <= 0) {
            StartState(BirdState::ExitAndPause);
            flyWithoutNestRemain = 0;
        }
    }
    UpdateBirdHeight();
    UpdateShading();
    if (!IsToNestState(true)) UpdateSit();
}

void GeneralBirdItem::UpdateCurrentState() {
    const float dt = engine::Time::deltaTime();
    GeneralBirdHead* own = head.get();
    switch (currentState) {
        case BirdState::Flying:
        case BirdState::GoToNest:
        case BirdState::TakeOff:
            UpdateCurrentWingState();
            UpdateDirectionToTarget();
            break;
        case BirdState::FlyAwayFromInsect:
        case BirdState::FlyAwayFromNest: {
            const BirdState from = currentState;
            UpdateCurrentWingState();
            UpdateDirectionToTarget();
            // If the state changed during this step, currentRemain already belongs to the new
            // state and must not be counted down here.
            if (currentState != from) break;
            currentRemain -= dt;
            if (currentRemain <= 0)
                StartState(from == BirdState::FlyAwayFromInsect ? BirdState::Flying : BirdState::GoToNest);
            break;
        }
        case BirdState::DivingForInsect:
            UpdateDirectionToTarget();
            currentRemain -= dt;
            // A dive ends when its time is up or when the prey is gone, whether eaten or lost.
            if (currentRemain <= 0 || !own || !own->targetInsect()) StartState(BirdState::Flying);
            break;
        case BirdState::LandOnNest: {
            UpdateDirectionToTarget();
            currentRemain -= dt;
            // A landing that takes too long is given up: the bird flies away from the nest for 2
            // to 3 seconds by default, then heads back for another try.
            if (currentRemain <= 0) {
                StartState(BirdState::FlyAwayFromNest);
                break;
            }
            BirdNestItem* nest = birdNest.get();
            if (!nest) {
                StartState(BirdState::Flying);
                break;
            }
            const Vector2 offset = Flat(NestPosition() - BirdPosition());
            engine::Transform* picture = bird.get();
            const Vector2 up = Flat(picture ? picture->up() : transform().up());
            if (glm::dot(offset, up) < maxCosAngleForLanding)
                StartState(BirdState::FlyAwayFromNest);
            else if (glm::dot(offset, offset) < nest->Radius() * nest->Radius())
                StartState(BirdState::SittingOnNest);
            break;
        }
        case BirdState::SittingOnNest:
            currentRemain -= dt;
            // Moving the nest further than the allowed distance from where the bird sat down ends
            // the stay at once; smaller moves are followed by FixedUpdate.
            if (glm::length(Flat(NestPosition()) - sitInitialPosition) > sitDeltaPositionMaxMove)
                currentRemain = 0;
            // The flag makes this happen once per stay. Drawing again every frame and keeping the
            // minimum would push the time down to the shortest value. With 60 seconds left and a
            // draw of 2, the bird leaves in 2; with 1 second left it stays at 1.
            if (!registeredInsectWhileSitting && own && own->targetInsect()) {
                registeredInsectWhileSitting = true;
                currentRemain = std::min(currentRemain, WildlifeRandom::InRange(sitDurationWithInsects));
            }
            if (currentRemain <= 0) StartState(BirdState::TakeOff);
            break;
        case BirdState::ExitAndDie:
            UpdateCurrentWingState();
            if (!IsWithinExitLimits()) {
                // Leaves the flying manager before the object is destroyed, so the manager is not
                // left holding a bird that is gone.
                RemoveFromFlyingManager();
                engine::Destroy(gameObject());
            }
            break;
        case BirdState::ExitAndPause:
            UpdateCurrentWingState();
            if (!IsWithinExitLimits()) StartState(BirdState::Pause);
            break;
        // Pause has no case because Update returns before calling this for a paused bird.
        default:
            engine::Log::Error(std::string("No case statement in UpdateCurrentState for ") +
                               StateName(currentState));
            break;
    }
}

// Sends a bird without prey to its nest when the sit time has come. For a stray bird the call has
// no effect, since BeginLandOnNest returns without a nest.
void GeneralBirdItem::UpdateSit() {
    GeneralBirdHead* own = head.get();
    if (own && own->targetInsect()) return;
    if (!nextSitTime) NewNextSitTime();
    if (nextSitTime && engine::Time::time() >= *nextSitTime) BeginLandOnNest(false);
}

// ---- Steering

void GeneralBirdItem::UpdateDirectionToTarget() {
    GeneralBirdHead* own = head.get();
    InsectItem* insect = own ? own->targetInsect() : nullptr;
    // The random wandering point is the fallback; the nest states replace it with the nest, and
    // prey replaces it in the remaining states.
    Vector3 target = noInsectTargetPosition;
    bool away = false;
    switch (currentState) {
        case BirdState::FlyAwayFromInsect:
            target = insect ? insect->transform().position() : Vector3(0.0f);
            away = true;
            break;
        case BirdState::GoToNest:
        case BirdState::LandOnNest:
            target = NestPosition();
            break;
        case BirdState::FlyAwayFromNest:
            target = NestPosition();
            away = true;
            break;
        default:
            if (insect) target = insect->transform().position();
            break;
    }
    // Distances are taken from the beak's point on the ground, so it is the beak that is brought
    // to the target. For the fly-away states the vector is reversed, and everything below then
    // steers away from the target.
    Vector2 v = Flat(target) - Flat(groundBeakPos);
    if (away) v = -v;
    const float m = glm::length(v);
    const Vector2 h = Flat(transform().up());
    // With no target rotation FixedUpdate leaves the heading alone, so the bird carries on
    // straight ahead.
    auto stopSteering = [this] {
        targetRotation.reset();
        birdTargetRoll = 0;
    };
    // A zero distance has no direction, and the division by m below depends on this exit.
    if (m == 0 || (own && own->IsEatingInsect())) {
        stopSteering();
        return;
    }
    // During a dive or landing the course is corrected only while the target is still, more than 2
    // units off and not behind. Close to it, or with moving prey, the bird holds its line instead
    // of twisting at the last moment.
    if (IsLoweringToTargetState() &&
        !((!insect || !insect->IsMoving()) && m > minSteeringDistWhileLowering && glm::dot(v, h) >= 0)) {
        stopSteering();
        return;
    }
    const std::optional<float> old = targetRotation;
    const Vector2 d = v / m;
    // Inverse of the heading: up at angle a is (-sin a, cos a), so a direction of (0, 1) gives 0
    // degrees and (1, 0) gives -90.
    targetRotation = std::atan2(-d.x, d.y) * radToDeg;
    const float c = glm::dot(d, h);
    const BirdState s = currentState;
    // Going down starts only in a band of distance and almost straight ahead. At 50 units with a
    // cosine of 0.95 a bird bound for its nest starts landing; at 20 units, or with a cosine of
    // 0.5, it just keeps steering.
    if (m >= minDistanceForLowering && m <= maxDistanceForLowering && InPlaygroundMode() &&
        s != BirdState::FlyAwayFromInsect && s != BirdState::DivingForInsect &&
        s != BirdState::FlyAwayFromNest && s != BirdState::LandOnNest && c >= requiredCosAngleForLowering) {
        if (s == BirdState::GoToNest)
            StartState(BirdState::LandOnNest);
        else if (insect)
            StartState(BirdState::DivingForInsect);
    } else if (m <= maxDistanceForLowering && c < 0 && s != BirdState::DivingForInsect &&
               s != BirdState::LandOnNest && s != BirdState::FlyAwayFromInsect &&
               s != BirdState::FlyAwayFromNest) {
        // The target is close but behind, so turning towards it would make the bird circle. The
        // previous heading is put back and the bird first gains distance, or picks a new wandering
        // point if it has neither nest trip nor prey.
        targetRotation = old;
        if (s == BirdState::GoToNest)
            StartState(BirdState::FlyAwayFromNest);
        else if (insect)
            StartState(BirdState::FlyAwayFromInsect);
        else
            StartState(BirdState::Flying);
    }
}

float GeneralBirdItem::TurnDelta(float rotation, float target) {
    float d = target - rotation;
    // From 350 to 10 the plain difference is -340, but 360 - 340 = 20 is shorter, so the result is
    // +20.
    if (std::abs(360 - std::abs(d)) < std::abs(d)) d = d > 0 ? d - 360 : d + 360;
    return d;
}

void GeneralBirdItem::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    birdTargetRoll = 0;
    if (currentState == BirdState::Pause) return;
    if (currentState == BirdState::SittingOnNest) {
        if (birdNest.get()) {
            const Vector3 at = transform().position();
            // The goal is shifted by the gap between body and picture, so that the picture, not
            // the body, settles on the nest. Each step closes a share of the distance: 0.02
            // seconds at speed 10 closes 20 percent. The clamp prevents overshooting on a long
            // step.
            const Vector3 seat = NestPosition() + at - BirdPosition();
            const float t = std::clamp(dt * sittingBlendSpeed, 0.0f, 1.0f);
            transform().setPosition(Vector3(at.x + (seat.x - at.x) * t, at.y + (seat.y - at.y) * t, at.z));
            body.Stop();
        }
        return;
    }
    // The push follows the current heading, not the target, which is why the bird flies in curves
    // while it turns.
    body.AddForce(Flat(transform().up()) * (currentForce * overallForceMultiplier));
    if (targetRotation) {
        const float a = FixEulerAngle(Rotation());
        const float t = FixEulerAngle(*targetRotation);
        targetRotation = t;
        const float d = TurnDelta(a, t);
        // The bird banks in proportion to the turn still to be made, up to the limit: 15 degrees
        // left gives a roll of 15, and 60 left gives 30.
        birdTargetRoll = std::clamp(d / deltaAngleForMaxRollAngle, -1.0f, 1.0f) * maxRollAngle;
        const float speed = currentState == BirdState::DivingForInsect ? diveInsectRotateSpeed : rotateSpeed;
        // Only a share of the turn is made per step, so it slows as the heading nears the target:
        // with 40 degrees left, 0.02 seconds at speed 1.25 turns the bird by 1 degree.
        SetRotation(a + d * std::clamp(dt * speed, 0.0f, 1.0f));
    }
    body.Step(transform(), dt);
}
