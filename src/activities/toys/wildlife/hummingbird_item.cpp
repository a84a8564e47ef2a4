/*
 * Runs a hummingbird as a state machine: enter, dart about, hover, feed, leave and pause out of
 * sight. StartState makes the choices that belong to entering a state; Update then calls
 * UpdateCurrentState, which steers, counts down and picks the next state. Both leave their result
 * in targetPosition, moveDirection, moveForce and lookDirection, which FixedUpdate turns into
 * motion. A place at a feeder is held through usingFeeder and has to be given back by
 * UnregisterFeeding before another is taken. Birds owned by a feeder and strays share this code
 * but differ in when they may visit.
 */
#include "activities/toys/wildlife/hummingbird_item.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/hummingbird_feeder_item.h"
#include "activities/toys/wildlife/visitor_entry.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float degToRad = 0.017453292f;

// Turns counter-clockwise about z and keeps z: (0, 1) turned by 90 becomes (-1, 0).
Vector3 Turned(Vector3 v, float degrees) {
    const float a = degrees * degToRad;
    return Vector3(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z);
}

}  // namespace

// ---- Set-up

void HummingBirdItem::Awake() {
    FlyingPlaygroundItem::Awake();
    // The rest positions are taken before the first tilt; AdjustBodyLocalAngles works from them
    // each time, so errors do not add up.
    if (engine::Transform* part = leftWing.get()) leftWingInitialLocal = part->localPosition();
    if (engine::Transform* part = rightWing.get()) rightWingInitialLocal = part->localPosition();
    if (engine::Transform* part = head.get()) headInitialLocal = part->localPosition();
    if (engine::Transform* part = body.get()) {
        bodyInitialLocal = part->localPosition();
        // The beak tip at rest, with the body at its resting pitch.
        const engine::Quaternion saved = part->localRotation();
        // PositionAdjustedForRotation reads the body's rotation, so the resting pitch is put on
        // for the measurement and the saved rotation is put back below.
        part->setLocalEulerAngles(Vector3(notMovingRotation, 0, 0));
        if (engine::Transform* tip = beak.get(); tip && tip->parent()) {
            engine::Transform& holder = *tip->parent();
            const Vector3 rest = tip->localPosition() * holder.localScale() + holder.localPosition();
            const Vector3 turned = PositionAdjustedForRotation(rest);
            // The reach in the plane of flight, which BodyPositionForBeakPos uses to stop the body
            // short of the flower.
            beakLocalDistanceWhenStationary = glm::length(Vector2(turned.x, turned.y));
        }
        part->setLocalRotation(saved);
    }
    // Takes the feeders that are already there; later ones come through EnclosureChanged.
    if (Enclosure* home = enclosure(); home && amoebaPlayground())
        for (HummingBirdFeederItem* feeder : home->GetItemsInEnclosure<HummingBirdFeederItem>())
            feeders.emplace_back(feeder);
}

void HummingBirdItem::TakeTouchArea() {
    // The touch area comes with the first flight: a waiting stray bird has none.
    if (!gameObject().GetComponentInChildren<engine::Collider2D>(true))
        AddTouchCircle(engine::GameObject::Create("Touch", &transform()), touchRadius);
    // Listed after the circle may have been added, so that ShowBird switches that one too.
    colliders.clear();
    for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        colliders.emplace_back(collider);
}

void HummingBirdItem::ShowBeak(bool show) {
    // The beak goes in and out of the flower all day.
    beakLooks.Show(beak.get(), show);
}

void HummingBirdItem::Start() {
    // Before the states begin, because ShowBird works on the list of colliders gathered here.
    TakeTouchArea();
    FlyingPlaygroundItem::Start();
    started = true;
    if (AmoebaPlayground* playground = amoebaPlayground()) {
        // The limits must be known before a state starts: the entry point and the random targets
        // are drawn from them.
        UpdateEnclosureLimits();
        listening.ListenToWalls(*this, playground->GetEnclosureMaker());
        listening.ListenToItems<HummingBirdFeederItem>(*this, enclosure());
        // A stray appears at once, while an owned bird first waits out a pause.
        if (!owningFeeder.get()) {
            AddToFlyingManager();
            RestartVisibleBird();
        } else {
            StartState(BirdState::Pause);
        }
    } else {
        // Without a playground the feeders are looked for under the bird's parent, and the bird
        // starts flying with no entry or pause.
        if (engine::Transform* parent = transform().parent())
            for (HummingBirdFeederItem* feeder :
                 parent->gameObject().GetComponentsInChildren<HummingBirdFeederItem>())
                feeders.emplace_back(feeder);
        StartFeedingOrRandomTarget();
    }
}

void HummingBirdItem::OnDestroy() {
    // Gives the place back while the feeder can still find this bird by its address; otherwise the
    // place would stay taken.
    UnregisterFeeding();
    listening.Stop(*this);
    FlyingPlaygroundItem::OnDestroy();
}

// Two boxes: targets lie inside the inner walls, entries and exits outside the outer ones. An
// inner edge at 0 with padding 5 gives a limit of 5; an outer edge at -2 with padding 10 gives
// -12. Without walls the former limits stay.
void HummingBirdItem::UpdateEnclosureLimits() {
    AmoebaPlayground* playground = amoebaPlayground();
    EnclosureMaker* walls = playground ? playground->GetEnclosureMaker() : nullptr;
    if (!walls) return;
    bottomLeftMovement = walls->GetMinimumInnerBoundary() + Vector2(boundaryPadding);
    topRightMovement = walls->GetMaximumInnerBoundary() - Vector2(boundaryPadding);
    bottomLeftExit = walls->GetMinimumOuterBoundary() - Vector2(exitPadding);
    topRightExit = walls->GetMaximumOuterBoundary() + Vector2(exitPadding);
}

void HummingBirdItem::EnclosureSizeChanged(EnclosureMaker&) {
    UpdateEnclosureLimits();
}

void HummingBirdItem::EnclosureChanged(ChangeType type, PlaygroundItem* item) {
    auto* feeder = dynamic_cast<HummingBirdFeederItem*>(item);
    if (!feeder) return;
    // The pause shifts by the difference of the two shortest pauses (100 s by default).
    const float shift = enterDurationWithoutFeeders.a - enterDurationWithFeeders.a;
    if (type == ChangeType::ItemRemoved) {
        // Clears usingFeeder as well, so a bird on its way there or drinking finds no feeder at
        // its next update and chooses again.
        if (usingFeeder.get() == feeder) UnregisterFeeding();
        std::erase_if(feeders, [feeder](const engine::Ref<HummingBirdFeederItem>& ref) {
            return !ref.get() || ref.get() == feeder;
        });
        // Losing the last feeder lengthens a running pause: with a shift of 100, 40 s left becomes
        // 140 s.
        if (feeders.empty() && IsPaused()) currentRemain += shift;
    } else {
        feeders.emplace_back(feeder);
        // The first feeder shortens the pause, to the shifted rest or a freshly drawn time,
        // whichever is less. With 30 s left and a shift of 100 the result is -70, and the pause
        // runs out at the next update.
        if (feeders.size() == 1 && IsPaused())
            currentRemain = std::min(currentRemain - shift,
                                     WildlifeRandom::InRange(numEntered > 0 ? enterDurationWithFeeders
                                                                            : firstEnterDurationWithFeeders));
    }
}

// ---- Visits

void HummingBirdItem::RestartVisibleBird() {
    // The bird is moved to its entry point before it is shown, or it would appear for a moment
    // where it last was. The count goes up last; from then on pauses use the range for later
    // visits.
    NewLeaveRemain();
    NewStartingPosition();
    ShowBird(true);
    PlayRandomChirp();
    numEntered += 1;
}

// Also called when the feeding states begin, so a bird that keeps feeding puts off its departure.
void HummingBirdItem::NewLeaveRemain() {
    leaveRemain =
        WildlifeRandom::InRange(HasFeeders() ? leaveDurationWithFeeders : leaveDurationWithoutFeeders);
}

void HummingBirdItem::NewStartingPosition() {
    const float x = WildlifeRandom::Range(bottomLeftExit.x, topRightExit.x);
    const float y = WildlifeRandom::Range(bottomLeftExit.y, topRightExit.y);
    const float side = WildlifeRandom::Range(0.0f, 1.0f);
    const Vector2 entry = OnExitSide(bottomLeftExit, topRightExit, x, y, side);
    transform().setPosition(Vector3(entry.x, entry.y, transform().position().z));
    // Speed left over from the last flight must not carry the bird away from its new entry point.
    rb.Stop();
}

void HummingBirdItem::ShowBird(bool show) {
    shown = show;
    for (engine::Transform* part :
         {leftWing.get(), rightWing.get(), body.get(), head.get(), beak.get(), shadow.get()})
        if (part && part != &transform()) part->gameObject().SetActive(show);
    if (show)
        AddToFlyingManager();
    else
        RemoveFromFlyingManager();
    SetCollidersEnabled(colliders, show);
    // FixedUpdate returns at once while this is false, so a hidden bird does not drift.
    rb.simulated = show;
}

void HummingBirdItem::PlayRandomChirp() {
    AmoebaPlayground* playground = amoebaPlayground();
    if (!playground) return;
    // Counted before the clips are checked, so a silent chirp counts too.
    chirpsPlayed += 1;
    if (chirpClips.empty()) {
        engine::Log::Warning("HummingBirdItem has no chirp clips; the bird chirps silently");
        return;
    }
    const int pick = WildlifeRandom::Range(0, int(chirpClips.size()));
    playground->PlayGeneralAudio(chirpClips[size_t(pick)], 1, false);
}

bool HummingBirdItem::IsOutsideExit() const {
    const Vector3 at = transform().position();
    return at.x < bottomLeftExit.x || at.x > topRightExit.x || at.y < bottomLeftExit.y ||
           at.y > topRightExit.y;
}

void HummingBirdItem::PositionTargetMarker() {
    if (engine::Transform* marker = targetMarker.get()) marker->setPosition(targetPosition);
}

// While this is on, CalculateMoveDirection reports an arrival at once and the hover's time stands
// still. Turning it off leaves the bird hovering, and the normal countdown goes on.
void HummingBirdItem::MaintainHoverPosition(bool maintain) {
    maintainHoverPosition = maintain;
    if (maintain) StartState(BirdState::HoverAtRandomTarget);
}

void HummingBirdItem::StartExitAndDie() {
    if (currentState != BirdState::ExitAndDie) StartState(BirdState::ExitAndDie);
}

void HummingBirdItem::UnregisterFeeding() {
    if (HummingBirdFeederItem* feeder = usingFeeder.get()) feeder->UnregisterBirdForFeeding(*this);
    usingFeeder = {};
}

void HummingBirdItem::StartFeedingOrRandomTarget() {
    UnregisterFeeding();
    if (WildlifeRandom::Range(0.0f, 1.0f) < feedWhenCloseProbability && !feeders.empty()) {
        const int n = int(feeders.size());
        // Starts at a random feeder and goes round, so the first in the list is not favoured: with
        // 3 feeders and start 2 the order is 2, 0, 1. One that is too far away or full is passed
        // over.
        const int start = WildlifeRandom::Range(0, n);
        const Vector3 at = transform().position();
        for (int i = 0; i < n; ++i) {
            HummingBirdFeederItem* feeder = feeders[size_t((start + i) % n)].get();
            if (!feeder) continue;
            const Vector3 d = feeder->transform().position() - at;
            if (d.x * d.x + d.y * d.y >= maxDistanceToFeederSqr) continue;
            if (!feeder->RegisterBirdForFeeding(*this)) continue;
            // Set before StartState, because the feeding states look for the feeder here.
            usingFeeder = feeder;
            StartState(BirdState::MoveToFeedingTarget);
            return;
        }
    }
    StartState(BirdState::MoveToRandomTarget);
}

void HummingBirdItem::StartUsingFeeder(HummingBirdFeederItem& feeder) {
    const int s = int(currentState);
    // Relies on the order of the BirdState values: those from MoveToFeedingTarget to
    // HoverWhileFeeding are taken as being busy with the feeder. A second tap then does not
    // disturb the bird.
    if (usingFeeder.get() == &feeder && s >= int(BirdState::MoveToFeedingTarget) &&
        s <= int(BirdState::HoverWhileFeeding))
        return;
    if (currentState == BirdState::ExitAndDie || currentState == BirdState::Pause) return;
    UnregisterFeeding();
    if (!feeder.RegisterBirdForFeeding(*this)) {
        // The old place is already given up, so a bird refused here needs something new to do.
        StartFeedingOrRandomTarget();
        return;
    }
    usingFeeder = &feeder;
    StartState(BirdState::MoveToFeedingTarget);
    feeder.RecalcInfoForBird(*this);
}

// The flag again is true when a hover follows itself. The first random hover stops the bird on the
// spot; repeats turn it a little and send it on a short hop. Feeding hovers move from the first
// one on.
void HummingBirdItem::HoverStart(BirdState state, bool again) {
    const bool feeding = state == BirdState::HoverWhileFeeding;
    if (WildlifeRandom::Range(0.0f, 1.0f) < chirpProb && !chirpClips.empty() && amoebaPlayground())
        PlayRandomChirp();
    const Vector3 up3 = transform().up();
    const Vector3 up =
        glm::length(Vector2(up3.x, up3.y)) > 0 ? glm::normalize(Vector3(up3.x, up3.y, 0)) : Vector3(0, 1, 0);
    lookDirection = Vector2(up.x, up.y);
    Vector3 hop = -up;
    if (again) {
        consecutiveHoverCount += 1;
        const Vector3 look = Turned(up, WildlifeRandom::InRange(feeding ? rotateDirectionFeedingHovering
                                                                        : rotateDirectionRandomHovering));
        lookDirection = Vector2(look.x, look.y);
        // Odd repeats hop up and even ones down, so the bird bobs about one spot and does not
        // wander off.
        hop = consecutiveHoverCount % 2 == 1 ? up : -up;
    } else {
        consecutiveHoverCount = 0;
    }
    // Beside a flower the hop goes backwards, away from it, in place of up or down. The first two
    // outputs are not needed and share one variable.
    Vector3 ignored, feedDir;
    if (feeding)
        if (HummingBirdFeederItem* feeder = usingFeeder.get();
            feeder && feeder->GetFeedingCoordinates(*this, ignored, ignored, feedDir))
            hop = -feedDir;
    if (maintainHoverPosition || (!feeding && consecutiveHoverCount == 0)) {
        targetPosition = transform().position();
        moveDirection = Vector2(0.0f);
        moveForce = 0;
        rb.Stop();
    } else {
        // Turning the hop by a random angle keeps repeated hops from following one line.
        const Vector3 turned =
            Turned(hop, WildlifeRandom::InRange(feeding ? feedingHoverAngle : randomHoverAngle));
        targetPosition =
            transform().position() +
            turned * WildlifeRandom::InRange(feeding ? feedingHoverDistance : randomHoverDistance);
    }
    currentRemain = WildlifeRandom::InRange(randomHoverDuration);
}

void HummingBirdItem::StartState(BirdState state) {
    // Leaving for good is final: no later tap, timer or feeder can call the bird back.
    if (currentState == BirdState::ExitAndDie) return;
    const BirdState previous = currentState;
    currentState = state;
    // Coming out of a pause is a new visit. This runs before the switch because the random target
    // is measured from the entry point set here.
    if (previous == BirdState::Pause && state != BirdState::ExitAndPause && state != BirdState::Pause)
        RestartVisibleBird();
    // Feeding may have hidden the beak, so the other states bring it back, but not on a bird that
    // is hidden as a whole.
    if (state != BirdState::Feed)
        if (shown) ShowBeak(true);
    switch (state) {
        case BirdState::MoveToRandomTarget: {
            float a = 0;
            if (HummingBirdFeederItem* feeder = usingFeeder.get();
                feeder && feeder->GetFeedingAngle(*this, a)) {
                // The bird darts outwards from the flower: at feeding angle 90 it is on the left,
                // and (-sin, cos) gives (-1, 0), further left. The angle has to be read before
                // UnregisterFeeding, which removes the place it is stored in.
                const float dart = (a + WildlifeRandom::InRange(angleAfterFeeding)) * degToRad;
                targetPosition = transform().position() + Vector3(-std::sin(dart), std::cos(dart), 0) *
                                                              WildlifeRandom::InRange(distanceAfterFeeding);
                UnregisterFeeding();
                break;
            }
            UnregisterFeeding();
            const Vector3 at = transform().position();
            // Distance and sign are drawn separately for x and y, so both change by at least the
            // shortest distance unless the clamp to the inner limits cuts them short.
            const float dx = WildlifeRandom::InRange(randomTargetDistance) *
                             (WildlifeRandom::Range(0, 2) == 0 ? 1.0f : -1.0f);
            const float dy = WildlifeRandom::InRange(randomTargetDistance) *
                             (WildlifeRandom::Range(0, 2) == 0 ? 1.0f : -1.0f);
            targetPosition = Vector3(std::clamp(at.x + dx, bottomLeftMovement.x, topRightMovement.x),
                                     std::clamp(at.y + dy, bottomLeftMovement.y, topRightMovement.y), at.z);
            break;
        }
        case BirdState::HoverAtRandomTarget:
        case BirdState::HoverWhileFeeding:
            HoverStart(state, previous == state);
            break;
        case BirdState::MoveToFeedingTarget:
            NewLeaveRemain();
            break;
        case BirdState::MoveToCloseFeedingTarget:
            NewLeaveRemain();
            // Makes room among the neighbours before the bird goes in.
            if (HummingBirdFeederItem* feeder = usingFeeder.get()) feeder->ReachedPreparePosition(*this);
            // Goes straight on to Feed. The inner call has finished its work when it returns, and
            // nothing after the switch touches the state again.
            StartState(BirdState::Feed);
            break;
        case BirdState::Feed:
            NewLeaveRemain();
            // The feeder can have gone since the bird set out; feeding needs one, so the bird
            // chooses again.
            if (!usingFeeder.get()) {
                StartFeedingOrRandomTarget();
                break;
            }
            currentRemain = WildlifeRandom::InRange(feedDuration);
            break;
        case BirdState::ExitAndDie:
        case BirdState::ExitAndPause: {
            UnregisterFeeding();
            // Leaves by the nearest side and keeps the other coordinate. With 10 to the left, 90
            // to the right, 40 below and 60 above, the aim is 50 beyond the left exit edge. The
            // extra 50 takes the bird across the edge before it could count as arrived.
            const Vector3 at = transform().position();
            const float left = at.x - bottomLeftExit.x, right = topRightExit.x - at.x;
            const float bottom = at.y - bottomLeftExit.y, top = topRightExit.y - at.y;
            Vector3 aim(at.x, at.y, 0);
            if (left < right && left < bottom && left < top)
                aim.x = bottomLeftExit.x - 50;
            else if (right < bottom && right < top)
                aim.x = topRightExit.x + 50;
            else if (bottom < top)
                aim.y = bottomLeftExit.y - 50;
            else
                aim.y = topRightExit.y + 50;
            targetPosition = aim;
            NewTargetForce();
            break;
        }
        case BirdState::Pause:
            // Three ranges: no feeder, a feeder and an earlier visit, or a feeder and no visit
            // yet.
            currentRemain = WildlifeRandom::InRange(!HasFeeders()    ? enterDurationWithoutFeeders
                                                    : numEntered > 0 ? enterDurationWithFeeders
                                                                     : firstEnterDurationWithFeeders);
            NewStartingPosition();
            ShowBird(false);
            break;
    }
}

void HummingBirdItem::Update() {
    FlyingPlaygroundItem::Update();
    if (!started) return;
    // Strays give way: once there is a feeder they leave, and the Pause state below keeps them out
    // as long as one remains.
    if (!owningFeeder.get() && HasFeeders() && currentState != BirdState::ExitAndPause &&
        currentState != BirdState::Pause && currentState != BirdState::ExitAndDie)
        StartState(BirdState::ExitAndPause);
    // Comes before UpdateCurrentState, so the pose follows the force and speed of the step before.
    if (!IsPaused()) {
        FlapWings();
        AdjustBodyLocalAngles();
    }
    UpdateCurrentState();
    if (!gameObject().activeInHierarchy()) return;
    // Also relies on the order of BirdState: the leaving and paused states must come after
    // HoverWhileFeeding, or a bird already leaving would be sent off again.
    if (int(currentState) <= int(BirdState::HoverWhileFeeding)) {
        leaveRemain -= engine::Time::deltaTime();
        if (leaveRemain <= 0) StartState(BirdState::ExitAndPause);
    }
}

void HummingBirdItem::UpdateCurrentState() {
    const float dt = engine::Time::deltaTime();
    auto lookAlong = [this] { lookDirection = moveDirection; };
    switch (currentState) {
        case BirdState::MoveToRandomTarget:
            if (CalculateMoveDirection(moveDirection, moveForce)) StartState(BirdState::HoverAtRandomTarget);
            // On arrival moveDirection is zero, so the look direction becomes zero and FixedUpdate
            // leaves the heading as it is.
            lookAlong();
            break;
        case BirdState::HoverAtRandomTarget:
        case BirdState::HoverWhileFeeding: {
            const bool feeding = currentState == BirdState::HoverWhileFeeding;
            // Once the hop is done the speed is cut, so the bird hangs still and does not glide
            // past its target.
            if (CalculateMoveDirection(moveDirection, moveForce)) {
                moveForce = 0;
                rb.velocity = Vector2(0.0f);
            }
            if (maintainHoverPosition) break;
            currentRemain -= dt;
            if (currentRemain > 0) break;
            // Starting the same state again is what makes HoverStart hop. The second draw below is
            // separate: with a stay chance of 0.5 and an end chance of 0.4, half of the feeding
            // hovers repeat, 0.2 end the meal and 0.3 go back to drink.
            if (WildlifeRandom::Range(0.0f, 1.0f) <
                (feeding ? stayInHoverWhileFeedingProb : stayInRandomHoverProb))
                StartState(currentState);
            else if (!feeding)
                StartFeedingOrRandomTarget();
            else if (WildlifeRandom::Range(0.0f, 1.0f) < endFeedingProb)
                StartState(BirdState::MoveToRandomTarget);
            else
                StartState(BirdState::Feed);
            break;
        }
        case BirdState::MoveToFeedingTarget:
        case BirdState::MoveToCloseFeedingTarget: {
            HummingBirdFeederItem* feeder = usingFeeder.get();
            Vector3 prepare, beakAt, feedDir;
            // Asked for at each update, because the feeder may move and neighbours may push this
            // place round the flower.
            if (!feeder || !feeder->GetFeedingCoordinates(*this, prepare, beakAt, feedDir)) {
                StartFeedingOrRandomTarget();
                break;
            }
            targetPosition = currentState == BirdState::MoveToFeedingTarget
                                 ? prepare
                                 : BodyPositionForBeakPos(beakAt, feedDir);
            if (CalculateMoveDirection(moveDirection, moveForce)) {
                moveForce = 0;
                StartState(currentState == BirdState::MoveToFeedingTarget
                               ? BirdState::MoveToCloseFeedingTarget
                               : BirdState::Feed);
            } else {
                PositionTargetMarker();
                lookAlong();
            }
            break;
        }
        case BirdState::Feed: {
            HummingBirdFeederItem* feeder = usingFeeder.get();
            if (!feeder) {
                StartFeedingOrRandomTarget();
                break;
            }
            // The meal's time also runs while the bird is still closing in on the flower.
            currentRemain -= dt;
            if (currentRemain <= 0) {
                StartState(BirdState::HoverWhileFeeding);
                break;
            }
            Vector3 prepare, beakAt, feedDir;
            if (!feeder->GetFeedingCoordinates(*this, prepare, beakAt, feedDir)) break;
            targetPosition = BodyPositionForBeakPos(beakAt, feedDir);
            // The bird faces the flower and not its line of movement, so that the beak still
            // points at it during small corrections.
            const Vector3 toFlower = feeder->GetFeedingCenterPosition() - transform().position();
            if (glm::length(Vector2(toFlower.x, toFlower.y)) > 0)
                lookDirection = glm::normalize(Vector2(toFlower.x, toFlower.y));
            const bool arrived = CalculateMoveDirection(moveDirection, moveForce);
            if (arrived) {
                moveForce = 0;
                rb.velocity = Vector2(0.0f);
            } else {
                NewTargetForce();
            }
            // Inside the flower while it drinks.
            ShowBeak(!arrived);
            break;
        }
        case BirdState::ExitAndDie:
        case BirdState::ExitAndPause:
            // The arrival result is not needed, since the target lies beyond the exit edge and
            // IsOutsideExit decides.
            CalculateMoveDirection(moveDirection, moveForce);
            lookAlong();
            if (!IsOutsideExit()) break;
            if (currentState == BirdState::ExitAndPause) {
                StartState(BirdState::Pause);
            } else {
                // The place and the entry in the flying manager are given up before the object
                // goes.
                UnregisterFeeding();
                RemoveFromFlyingManager();
                engine::Destroy(gameObject());
            }
            break;
        case BirdState::Pause:
            moveForce = 0;
            currentRemain -= dt;
            if (currentRemain > 0) break;
            // A stray draws another pause while feeders remain. Other birds start a flight, and
            // StartState brings them in as a new visit.
            if (!owningFeeder.get() && HasFeeders())
                StartState(BirdState::Pause);
            else
                StartState(BirdState::MoveToRandomTarget);
            break;
    }
}
