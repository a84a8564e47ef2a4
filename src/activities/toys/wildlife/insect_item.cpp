/*
 * Runs a small insect that sits, turns toward a waypoint, crawls to it and sits again until it is
 * squashed. Each time it sits it looks for nearby amoebas, starts their avoidance behaviour and
 * may begin chasing the nearest. Each frame turns the head, then the body, then advances the
 * state, and the physics step supplies the push while moving. The chase target, the waypoint and
 * one countdown shared by the states link these steps. Squashing freezes the insect under a splat
 * until that countdown ends or it is eaten, after which it goes back to the item pool.
 */
#include "activities/toys/wildlife/insect_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/economy/score_manager.h"
#include "activities/toys/wildlife/insect_avoid_behavior.h"
#include "activities/toys/wildlife/insect_parts.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector3;

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

// Brings an angle into the range above -180 up to and including 180, so a small turn to the right
// reads as a small negative number. For example 270 becomes -90, and -180 becomes 180.
float Folded(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle > 180) angle -= 360;
    if (angle <= -180) angle += 360;
    return angle;
}

// The clamp on t keeps a long frame from overshooting: with a step of 0.5 s and a speed of 10, t
// would be 5, but the result stops at b.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, v.y, 0.0f);
}

float SqrFlatLength(Vector3 v) {
    return v.x * v.x + v.y * v.y;
}

// Gives a zero vector for a zero, NaN or infinite length instead of dividing by it. Callers test
// for that zero before they take the result as a new heading.
Vector3 FlatUnit(Vector3 v) {
    const float length = std::sqrt(SqrFlatLength(v));
    if (!(length > 0) || !std::isfinite(length)) return Vector3(0.0f);
    return Vector3(v.x / length, v.y / length, 0.0f);
}

void SetLocalZ(engine::Transform& t, float angle) {
    Vector3 e = t.localEulerAngles();
    e.z = angle;
    t.setLocalEulerAngles(e);
}

}  // namespace

// ---- Properties

bool InsectItem::IsDead() const {
    // A squashed insect counts as dead at once, while its splat is still on show, and so does one
    // that has been switched off in the pool.
    return currentState == InsectState::Squashed || !gameObject().activeInHierarchy();
}

AmoebaMaker* InsectItem::ChasingAmoeba() const {
    return chasingAmoeba.get();
}

PathFinder* InsectItem::pathFinder() const {
    return pathFinder_.get();
}

bool InsectItem::InPlayground() const {
    return const_cast<InsectItem*>(this)->amoebaPlayground() != nullptr;
}

Vector3 InsectItem::HeadPosition() const {
    engine::Transform* h = head.get();
    return h ? h->position() : transform().position();
}

// ---- Creation

void InsectItem::Awake() {
    PlaygroundItem::Awake();
    SetExplorable(false);
    headCollider = {};
    bodyCollider = {};
    // The touch area may be a circle too, so it is skipped; the first other circle found is taken
    // as the head's collider.
    for (engine::CircleCollider2D* circle :
         gameObject().GetComponentsInChildren<engine::CircleCollider2D>(true))
        if (!headCollider.get() && circle != touchExpandCollider.get()) headCollider = circle;
    bodyCollider = gameObject().GetComponentInChildren<engine::CapsuleCollider2D>(true);
    if (!rb.get()) rb = GetComponent<engine::Rigidbody2D>();
    pathFinder_ = GetComponent<PathFinder>();
    if (PathFinder* finder = pathFinder_.get()) {
        finder->setOriginObject(&gameObject());
        finder->setTarget(transform().position() + targetDirection);
        // The finder's own mask is kept because a chase changes it, and StopChasing puts this copy
        // back.
        pathFinderLayerMask = finder->colliderLayerMask;
    }
    // The wings' rest angles must be read before any chirp moves them: each shake is an offset
    // from these values, and squashing returns the wings to them.
    if (engine::Transform* wing = leftWing.get()) leftWingInitialAngle = wing->localEulerAngles().z;
    if (engine::Transform* wing = rightWing.get()) rightWingInitialAngle = wing->localEulerAngles().z;
    if (engine::SpriteRenderer* splat = squashSprite.get())
        initialSquashSpriteScale = splat->transform().localScale();
    squashers.clear();
    for (InsectSquasher* piece : gameObject().GetComponentsInChildren<InsectSquasher>(true))
        squashers.emplace_back(piece);
    antennae.clear();
    for (InsectAntenna* antenna : gameObject().GetComponentsInChildren<InsectAntenna>(true))
        antennae.emplace_back(antenna);
    awakeDone = true;
}

void InsectItem::Start() {
    PlaygroundItem::Start();
    Regenerate();
}

// Resets everything a former use may have left behind. StopChasing has to come before the Sitting
// state, because entering that state looks for amoebas and may start a new chase, which a later
// call would cancel.
void InsectItem::Regenerate() {
    PlaygroundItem::Regenerate();
    doNotStartMoving = false;
    nextChirpRemain = WildlifeRandom::InRange(chirpTimeSeparation);
    chirpRemain = -1;
    StopChasing();
    SetDraggable(false, false, false, false);
    DoSquash(false);
    StartState(InsectState::Sitting);
    BeginScalingIn(true);
}

void InsectItem::Unuse() {
    PlaygroundItem::Unuse();
}

// ---- Steps

void InsectItem::Update() {
    PlaygroundItem::Update();
    const float dt = engine::Time::deltaTime();
    UpdateChirp(dt);
    if (!IsInPlaygroundMode()) return;
    UpdateHead(dt);
    UpdateBody(dt);
    UpdateState(dt);
}

void InsectItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    if (!IsInPlaygroundMode() || IsDragging() || currentState != InsectState::Moving) return;
    if (engine::Rigidbody2D* body = rb.get())
        body->AddForce(engine::Vector2(targetDirection.x, targetDirection.y) * movementForce);
}

// Bumping into anything ends the current walk. The insect sits, which also makes it look for
// amoebas again, and then picks a fresh waypoint.
void InsectItem::OnCollisionEnter2D(const engine::Collision2D&) {
    if (currentState == InsectState::Moving) StartState(InsectState::Sitting);
}

// ---- States

void InsectItem::StartState(InsectState state) {
    // Leaving the squashed state by any route first restores the wings, antennae, colliders and
    // squash pieces. The state is changed only afterwards, since this test needs the old one.
    if (currentState == InsectState::Squashed && state != InsectState::Squashed) DoSquash(false);
    currentState = state;
    switch (state) {
        case InsectState::Sitting:
            // This must run before the sitting time is drawn, as it decides whether there is an
            // amoeba to chase. A chasing insect gets a time of 0 and so turns toward its prey on
            // the next state step instead of resting.
            TriggerAllCloseAmoebas();
            currentRemain = chasingAmoeba.get() ? 0.0f : WildlifeRandom::InRange(sitDuration);
            StopBody();
            NewSitHeadTurn();
            break;
        case InsectState::Rotating:
            alignBodyWithDirection = true;
            ChooseNextWayPoint();
            break;
        case InsectState::Moving: {
            currentRemain = WildlifeRandom::InRange(maxMoveDuration);
            // The vector and squared distance at the start of the walk are kept so that
            // UpdateState can tell when the insect has reached, passed or strayed from the
            // waypoint.
            initialMoveToPosition = Flat(moveToPosition - HeadPosition());
            previousSqrDistanceToPosition = SqrFlatLength(initialMoveToPosition);
            break;
        }
        case InsectState::Squashed:
            DoSquash(true);
            if (!squashAudio.empty())
                PlayAudioClip(squashAudio[size_t(WildlifeRandom::Range(0, int(squashAudio.size())))], -1);
            currentRemain = squashDuration;
            break;
    }
}

// Picks the next point and the heading to it. With a path finder the goal is a spot ahead of the
// chased amoeba's head, or a random spot in the enclosure, and the insect walks only to the point
// the finder returns. Without one, the point is drawn directly from the fixed bounds.
void InsectItem::ChooseNextWayPoint() {
    if (PathFinder* finder = pathFinder_.get()) {
        Vector3 target = transform().position();
        AmoebaMaker* chased = chasingAmoeba.get();
        AmoebaController* controller = chased ? chased->amoebaController() : nullptr;
        AmoebaSphere* amoebaHead = controller ? controller->head.get() : nullptr;
        if (amoebaHead) {
            target = amoebaHead->transform().position() +
                     controller->HeadUnitForward() * targetInFrontOfAmoebaHead;
        } else if (AmoebaPlayground* playground = amoebaPlayground()) {
            if (EnclosureMaker* walls = playground->GetEnclosureMaker()) {
                const engine::Vector2 high = walls->GetMaximumInnerBoundary();
                const engine::Vector2 low = walls->GetMinimumInnerBoundary();
                const float u = WildlifeRandom::Range(-0.5f, 0.5f);
                const float v = WildlifeRandom::Range(-0.5f, 0.5f);
                // The draw is centred on the world origin: with inner edges at -300 and 300, u =
                // 0.25 gives x = 150.
                target = Vector3(u * (high.x - low.x), v * (high.y - low.y), 0.0f);
            }
        }
        finder->setTarget(Flat(target));
        finder->RecalculatePath();
        moveToPosition = Flat(finder->CalculatedPathPoint());
    } else {
        const engine::Bounds& b = nonPathFinderBounds;
        const float x = b.center.x + WildlifeRandom::Range(-b.extents.x, b.extents.x);
        const float y = b.center.y + WildlifeRandom::Range(-b.extents.y, b.extents.y);
        moveToPosition = Vector3(x, y, 0.0f);
    }
    const Vector3 direction = FlatUnit(moveToPosition - HeadPosition());
    // When the waypoint coincides with the head there is no direction, so the previous heading
    // stays and the alignment code still has a unit vector to work with.
    if (SqrFlatLength(direction) > 0) targetDirection = direction;
}

void InsectItem::UpdateState(float dt) {
    // A negative value means no chase is being timed. Running out drops the amoeba, but the next
    // time the insect sits it can pick the same one again if it is still close.
    if (chaseAmoebaRemain >= 0) {
        chaseAmoebaRemain -= dt;
        if (chaseAmoebaRemain < 0) StopChasing();
    }
    switch (currentState) {
        case InsectState::Sitting:
            sitHeadRotateRemain -= dt;
            if (sitHeadRotateRemain <= 0) NewSitHeadTurn();
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(InsectState::Rotating);
            break;
        case InsectState::Rotating: {
            // The flag was set on entering this state and is cleared by UpdateBody, so the insect
            // does not set off until its body faces the waypoint.
            if (alignBodyWithDirection) break;
            const Vector3 d = Flat(moveToPosition - HeadPosition());
            // The distance is squared, so this means closer than about 0.32 units. In that case,
            // or when moving is forbidden, the insect sits down again instead of walking.
            if (SqrFlatLength(d) < 0.1f || doNotStartMoving)
                StartState(InsectState::Sitting);
            else
                StartState(InsectState::Moving);
            break;
        }
        case InsectState::Moving: {
            const Vector3 d = Flat(moveToPosition - HeadPosition());
            const float sq = SqrFlatLength(d);
            // A growing distance means the insect was deflected or has gone past the point, so the
            // walk ends.
            if (sq > previousSqrDistanceToPosition) {
                StartState(InsectState::Sitting);
                break;
            }
            previousSqrDistanceToPosition = sq;
            // Catches a fast overshoot that the distance test misses. Going from 3 units before
            // the point to 1 unit past it shrinks the square from 9 to 1, but the remaining vector
            // now points against the initial one, so the dot product is negative.
            if (d.x * initialMoveToPosition.x + d.y * initialMoveToPosition.y < 0) {
                StartState(InsectState::Sitting);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(InsectState::Sitting);
            break;
        }
        case InsectState::Squashed: {
            if (engine::SpriteRenderer* splat = squashSprite.get()) {
                engine::Transform& t = splat->transform();
                // Each frame closes a share of the remaining gap, so the splat grows quickly and
                // then settles. With a step of 0.02 s and a speed of 10 the share is 0.2, and the
                // scale goes from 0 to 0.2 to 0.36 of full size.
                const float k = std::clamp(dt * squashSpriteSpeed, 0.0f, 1.0f);
                t.setLocalScale(t.localScale() + (initialSquashSpriteScale - t.localScale()) * k);
            }
            currentRemain -= dt;
            // The countdown stays below zero while the insect shrinks, so the second test keeps
            // the shrinking from being restarted every frame. ScalingOutComplete then hands the
            // insect back to the pool.
            if (currentRemain <= 0 && !ScalingOut()) BeginScalingOut(false);
            break;
        }
    }
}

void InsectItem::NewSitHeadTurn() {
    sitHeadRotateRemain = WildlifeRandom::InRange(sitHeadRotateDuration);
    sitHeadAngle = WildlifeRandom::Range(-maxSittingHeadRotation, maxSittingHeadRotation);
}

void InsectItem::UpdateHead(float dt) {
    if (currentState == InsectState::Squashed) return;
    engine::Transform* h = head.get();
    if (!h) {
        // With no separate head to lead the turn, the body is asked to align directly whenever the
        // insect is not sitting.
        if (currentState != InsectState::Sitting) alignBodyWithDirection = true;
        return;
    }
    if (currentState == InsectState::Sitting) {
        // Folding makes the head take the short way: an angle read as 350 becomes -10, so turning
        // to 20 covers 30 degrees instead of 330.
        const float current = Folded(h->localEulerAngles().z);
        SetLocalZ(*h, Lerp(current, sitHeadAngle, dt * headRotationSpeed));
    } else if (AlignObject(*h, targetDirection, headRotationSpeed, -maxHeadRotation, maxHeadRotation, dt)) {
        // The head counts as aligned even when it has only reached its turning limit, so the body
        // then turns to make up the rest.
        alignBodyWithDirection = true;
    }
    PlaceHeadCollider();
}

void InsectItem::UpdateBody(float dt) {
    if (currentState == InsectState::Squashed || !alignBodyWithDirection) return;
    if (AlignObject(transform(), targetDirection, bodyRotationSpeed, 0, 0, dt))
        alignBodyWithDirection = false;
}

// Turns the object part of the way toward the target and returns true once it is within one
// degree, where it snaps to the exact angle. The cross product gives the turn its sign: facing (0,
// 1) with target (-1, 0) yields +90, and with speed times time at 0.1 the first step is 9 degrees.
// Equal limits mean no limit, which is how the body calls it. The target must be a flat unit
// vector.
bool InsectItem::AlignObject(engine::Transform& object, Vector3 target, float speed, float minAngle,
                             float maxAngle, float deltaTime) {
    const Vector3 f = FlatUnit(object.up());
    const float dot = std::clamp(f.x * target.x + f.y * target.y, -1.0f, 1.0f);
    float a = std::acos(dot) * 180.0f / 3.14159265358979f;
    if (f.x * target.y - f.y * target.x < 0) a = -a;
    const float current = Folded(object.localEulerAngles().z);
    float desired = Folded(current + a);
    if (minAngle != maxAngle) desired = std::clamp(desired, minAngle, maxAngle);
    const float next = Lerp(current, desired, deltaTime * speed);
    if (std::abs(next - desired) < 1) {
        SetLocalZ(object, desired);
        return true;
    }
    SetLocalZ(object, next);
    return false;
}

// Keeps the head's circle in step with its turning by centring it one radius ahead of the head's
// pivot. With the pivot at (0, 5), a radius of 2 and no rotation, the offset is (0, 7).
void InsectItem::PlaceHeadCollider() {
    engine::CircleCollider2D* collider = headCollider.get();
    engine::Transform* h = head.get();
    if (!collider || !h) return;
    const Vector3 ahead = h->localRotation() * Vector3(0, 1, 0) * collider->radius();
    const Vector3 offset = h->localPosition() + ahead;
    collider->setOffset(engine::Vector2(offset.x, offset.y));
}

void InsectItem::StopBody() {
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setVelocity(engine::Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

// ---- Amoebas

void InsectItem::TriggerAllCloseAmoebas() {
    AmoebaMaster* registry = amoebaMaster();
    if (!registry) return;
    const Vector3 at = transform().position();
    float nearest = infinity;
    AmoebaMaker* nearestAmoeba = nullptr;
    AmoebaMaster::AmoebaControllerInfo* nearestInfo = nullptr;
    for (AmoebaMaster::AmoebaControllerInfo* info : registry->allControllers) {
        AmoebaMaker* amoeba = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr;
        if (!amoeba) continue;
        const float sq = SqrFlatLength(amoeba->GetAmoebaBounds().center - at);
        if (!(sq < nearest)) continue;
        if (sq < minSqrDistanceToTriggerAmoeba) TriggerAmoebaAvoidBehavior(*amoeba, sq);
        nearest = sq;
        nearestAmoeba = amoeba;
        nearestInfo = info;
    }
    if (nearestAmoeba && nearest < minSqrDistanceToTriggerAmoeba) {
        // The chase time is drawn only when the target changes, so sitting down repeatedly near
        // the same amoeba does not prolong the chase.
        if (chasingAmoeba.get() != nearestAmoeba)
            chaseAmoebaRemain = WildlifeRandom::InRange(chaseAmoebaDuration);
        chasingAmoeba = nearestAmoeba;
        if (PathFinder* finder = pathFinder_.get()) {
            // The mask is built from the saved original each time, so bits removed for an earlier
            // amoeba come back when the target switches. Clearing layer 9, for example, removes
            // 0x200. The range test guards the shift, which is undefined for negative numbers or
            // 32 and above.
            unsigned mask = pathFinderLayerMask;
            for (int layer : {nearestInfo->amoebaLayerNumber, nearestInfo->amoebaMainBodyLayer,
                              nearestInfo->amoebaSkeletalLayer})
                if (layer >= 0 && layer < 32) mask &= ~(1u << unsigned(layer));
            if (AmoebaController* controller = nearestAmoeba->amoebaController())
                mask &= ~unsigned(controller->AllLayers());
            finder->colliderLayerMask = mask;
        }
    } else {
        StopChasing();
    }
}

// Leaves an amoeba alone if it is already avoiding insects. Its current behaviours are queued
// before they are ended, and if queuing is refused nothing is ended or replaced.
void InsectItem::TriggerAmoebaAvoidBehavior(AmoebaMaker& amoeba, float sqrDistance) {
    BehaviorManager* behaviours = amoeba.behaviorManager();
    if (!behaviours || behaviours->IsActiveBehaviorOfType<InsectAvoidBehavior>()) return;
    if (!(sqrDistance < minSqrDistanceToTriggerAmoeba)) return;
    if (!behaviours->PushActiveBehaviorsToQueue()) return;
    behaviours->EndActiveBehaviors();
    behaviours->ReplaceActiveBehaviors<InsectAvoidBehavior>(false, static_cast<PlaygroundItem*>(this), true);
}

void InsectItem::StopChasing() {
    chasingAmoeba = {};
    chaseAmoebaRemain = -1;
    if (PathFinder* finder = pathFinder_.get()) finder->colliderLayerMask = pathFinderLayerMask;
}

// ---- Chirps

void InsectItem::UpdateChirp(float dt) {
    if (currentState == InsectState::Squashed) return;
    if (nextChirpRemain >= 0) {
        nextChirpRemain -= dt;
        if (nextChirpRemain < 0) {
            shakeWingsDeltaAngle = 0;
            if (chirpAudio.empty()) {
                // With no sounds to play, neither countdown is restarted, so the insect stays
                // silent until Regenerate.
                chirpRemain = -1;
            } else {
                const Clip& clip = chirpAudio[size_t(WildlifeRandom::Range(0, int(chirpAudio.size())))];
                chirpPlayId = PlayAudioClip(clip, chirpVolume);
                chirpRemain = clip ? clip->length() : 0.0f;
                // A missing or zero-length clip still gets a tiny duration, so the block below
                // runs, ends the chirp and schedules the next one.
                if (!(chirpRemain > 0)) chirpRemain = 0.0001f;
            }
        }
    }
    if (chirpRemain > 0) {
        chirpRemain -= dt;
        shakeWingsDeltaAngle += dt * shakeWingsSpeed * shakeWingsDirection;
        // The offset bounces between the two limits: at 9 with an upper limit of 10, a step of 3
        // is held at 10 and the direction flips.
        if (shakeWingsDeltaAngle > shakeWingsAngle.b) {
            shakeWingsDeltaAngle = shakeWingsAngle.b;
            shakeWingsDirection = -shakeWingsDirection;
        } else if (shakeWingsDeltaAngle < shakeWingsAngle.a) {
            shakeWingsDeltaAngle = shakeWingsAngle.a;
            shakeWingsDirection = -shakeWingsDirection;
        }
        if (chirpRemain < 0) {
            nextChirpRemain = WildlifeRandom::InRange(chirpTimeSeparation);
            // Clearing the offset before the wings are placed below leaves them exactly at rest
            // when the chirp ends.
            shakeWingsDeltaAngle = 0;
            chirpPlayId = -1;
        }
        if (engine::Transform* wing = leftWing.get())
            SetLocalZ(*wing, leftWingInitialAngle + shakeWingsDeltaAngle);
        if (engine::Transform* wing = rightWing.get())
            SetLocalZ(*wing, rightWingInitialAngle - shakeWingsDeltaAngle);
    }
}

// ---- Squashing and eating

void InsectItem::SquashInsect(bool showSplatter) {
    // A second squash of the same insect gives no further score, sound or time. The splat's
    // visibility is set afterwards because entering the state switches it on.
    if (currentState != InsectState::Squashed) StartState(InsectState::Squashed);
    if (engine::SpriteRenderer* splat = squashSprite.get()) splat->setEnabled(showSplatter);
}

// Applies or undoes the whole squashed look. It is called with false on every Regenerate, even for
// an insect that was never squashed, so it must also work as a plain reset.
void InsectItem::DoSquash(bool squash) {
    for (const auto& ref : squashers)
        if (InsectSquasher* piece = ref.get()) {
            if (squash)
                piece->StartSquash();
            else
                piece->Unsquash();
        }
    if (squash && InPlayground())
        if (ScoreManager* score = ScoreManager::Manager())
            score->AddScoreWithID(Scores::ScoreID::SquashInsect, 1);
    if (chirpPlayId >= 0) StopAudioClip(chirpPlayId);
    chirpPlayId = -1;
    chirpRemain = -1;
    shakeWingsDeltaAngle = 0;
    if (engine::Transform* wing = leftWing.get()) SetLocalZ(*wing, leftWingInitialAngle);
    if (engine::Transform* wing = rightWing.get()) SetLocalZ(*wing, rightWingInitialAngle);
    for (const auto& ref : antennae)
        if (InsectAntenna* antenna = ref.get()) antenna->setEnabled(!squash);
    if (engine::SpriteRenderer* splat = squashSprite.get()) {
        engine::Transform& t = splat->transform();
        // The splat starts flat at zero width and height, and UpdateState grows it back to the
        // size recorded in Awake. The random angle set next makes splats differ.
        t.setLocalScale(squash ? Vector3(0.0f, 0.0f, initialSquashSpriteScale.z) : initialSquashSpriteScale);
        SetLocalZ(t, WildlifeRandom::Range(0.0f, 360.0f));
        splat->setEnabled(squash);
    }
    StopBody();
    if (IsInPlaygroundMode()) {
        if (engine::CircleCollider2D* c = headCollider.get()) c->setEnabled(!squash);
        if (engine::CapsuleCollider2D* c = bodyCollider.get()) c->setEnabled(!squash);
        if (engine::Collider2D* c = touchExpandCollider.get()) c->setEnabled(!squash);
    }
    const Vector3 p = transform().position();
    transform().setPosition(Vector3(p.x, p.y, DesiredZPosition(squash)));
}

void InsectItem::StartEating() {
    if (currentState != InsectState::Squashed) return;
    // Subtracting frame time from infinity leaves infinity, so the squashed insect cannot time out
    // and shrink away while it is being eaten.
    currentRemain = infinity;
    for (const auto& ref : squashers)
        if (InsectSquasher* piece = ref.get()) piece->StartEating();
}

// Advances every piece on each call, without stopping at the first unfinished one, and returns
// true only when all are done. By then the insect is already back in the pool, so the caller
// should not go on using it as a live item. With no pieces it finishes at once.
bool InsectItem::ContinueEating(Vector3 pos) {
    bool done = true;
    for (const auto& ref : squashers)
        if (InsectSquasher* piece = ref.get())
            if (!piece->ContinueEating(pos)) done = false;
    if (!done) return false;
    ReturnToPool();
    return true;
}

void InsectItem::ReturnToPool() {
    if (TransientPlaygroundItems* pools = transientItems()) {
        if (pools->InactivateItem(*this, true)) return;
    }
    // Without a pool, or when the pool does not take the item, the object is simply switched off,
    // which also makes IsDead true.
    gameObject().SetActive(false);
}

// ---- Item hooks

void InsectItem::ScalingOutComplete() {
    PlaygroundItem::ScalingOutComplete();
    ReturnToPool();
}

void InsectItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    if (currentState == InsectState::Squashed) return;
    if (engine::Transform* h = head.get()) SetLocalZ(*h, 0);
    // The collider does not follow the head by itself, so it has to be moved after the head is
    // straightened.
    PlaceHeadCollider();
}

void InsectItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (engine::CircleCollider2D* c = headCollider.get()) c->setEnabled(true);
    if (engine::CapsuleCollider2D* c = bodyCollider.get()) c->setEnabled(true);
}

void InsectItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    PlaygroundItem::SetPlaygroundPosition(position, inPlaygroundMode);
    if (!inPlaygroundMode) return;
    const Vector3 p = transform().position();
    // The base call sets the position first; only the depth is then replaced, according to whether
    // the insect is squashed.
    transform().setPosition(Vector3(p.x, p.y, DesiredZPosition(currentState == InsectState::Squashed)));
}

bool InsectItem::HandleTouchDown(TouchInfo& info) {
    SquashInsect(true);
    return PlaygroundItem::HandleTouchDown(info);
}
