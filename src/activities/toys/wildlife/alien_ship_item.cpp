/*
 * Runs the ship's visit from its entry at a random side to its fade-out beyond the walls.
 * RestartAlien resets the state and switches the ship on; Update then counts the timers and
 * steers, while FixedUpdate turns the steering value into torque and thrust. A tap or the end of
 * the stay makes the ship fly straight out, and once it is outside a second countdown fades the
 * sound and switches it off. `leaveRemain` and `endRemain` carry these phases, with a negative
 * value meaning leaving and not yet ending respectively. Awake must have stored the defaults and
 * the walls' bounds before a visit starts.
 */
#include "activities/toys/wildlife/alien_ship_item.h"

#include <algorithm>
#include <cmath>

#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/audio_source_processor.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"

using engine::Vector3;

namespace {

// The plumes' start speed falls to this fraction of its initial value on the side the ship turns
// towards.
constexpr float minParticleSpeedFrac = 0.4f;

// Returns the target itself once within reach, not a sum close to it. UpdateSteering compares the
// two for equality and depends on this. From 2 towards 5 with a step of 1 it gives 3.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The larger of the collider's width and height in the world. Its bounds are empty while the ship
// is held switched off, so a circle or a box is measured from its shape.
float LargerSide(engine::Collider2D& collider) {
    // Circles take the larger scale for both directions: a radius of 2 at a scale of (2, 3) gives
    // 2 * 2 * 3 = 12. A box scales each side by its own axis before the larger is taken.
    const engine::Vector3 scale = collider.transform().lossyScale();
    const float s = std::max(std::abs(scale.x), std::abs(scale.y));
    if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(&collider)) return 2 * circle->radius() * s;
    if (auto* box = dynamic_cast<engine::BoxCollider2D*>(&collider))
        return std::max(box->size().x * std::abs(scale.x), box->size().y * std::abs(scale.y));
    const engine::Vector2 size = collider.bounds().size();
    return std::max(size.x, size.y);
}

}  // namespace

// ---- Creation

void AlienShipItem::Awake() {
    FlyingPlaygroundItem::Awake();
    // The values set on the ship are kept as a valid set of parameters, which LoadParameters
    // returns to when it is given none.
    initialParameters.awardItemProbability = awardItemProbability;
    initialParameters.awardCoinsAverage = awardCoinsAverage;
    initialParameters.awardCoinsMax = awardCoinsMax;
    initialParameters.awardCoinsMin = awardCoinsMin;
    initialParameters.awardCoinsStdDev = awardCoinsStdDev;
    initialParameters.awardFoodProbability = awardFoodProbability;
    initialParameters.isValid = true;
    currentParameters = initialParameters;

    rb_ = GetComponent<engine::Rigidbody2D>();
    audioSource = GetComponent<engine::AudioSource>();
    audioProcessor = GetComponent<AudioSourceProcessor>();
    // The left plume's start values serve as the full strength of both plumes. They are saved here
    // because UpdatePlumes overwrites the live ones every frame.
    if (engine::ParticleSystem* left = leftEngine.get()) {
        initialParticleStartSpeedMultiplier = left->startSpeed;
        initialParticleStartSizeMultiplier = left->startSize;
    }
    if (engine::AudioSource* source = audioSource.get()) {
        defaultAudio = source->clip();
        defaultAudioLooping = source->loop();
        startingVolume = source->volume();
    }
    // UpdateHead moves the head relative to this place, so it must be read before the first update
    // shifts it.
    if (engine::Transform* head = alienHead.get()) headRestPosition = head->localPosition();

    AmoebaPlayground* playground = amoebaPlayground();
    isInPlayground = playground != nullptr;
    if (enclosure() || playground) CalculateBoundaries();
    if (playground) playground->alienShip = engine::Ref<engine::Component>(this);

    // The first collider on a child gives the ship's size, and colliders on the ship's own object
    // are passed over. Inactive children are searched too, since the ship may be switched off. The
    // size becomes the margin for starting outside the walls and for counting as gone.
    for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
        if (&collider->gameObject() == &gameObject()) continue;
        outsidePadding = LargerSide(*collider);
        break;
    }

    PopulateAwardItemsInfo(awardItems, awardItemsInfo);
    PopulateAwardItemsInfo(awardFoodItems, awardFoodItemsInfo);

    if (isInPlayground) listening.ListenToWalls(*this, playground->GetEnclosureMaker());
}

// The ship stops listening to the walls before the base class tears down, so a change of size
// can't reach a ship that is being destroyed.
void AlienShipItem::OnDestroy() {
    listening.Stop(*this);
    FlyingPlaygroundItem::OnDestroy();
}

void AlienShipItem::EnclosureSizeChanged(EnclosureMaker&) {
    CalculateBoundaries();
}

// The playground's walls come first, then those of the ship's enclosure; with neither, the old
// bounds stay.
void AlienShipItem::CalculateBoundaries() {
    EnclosureMaker* walls = nullptr;
    if (AmoebaPlayground* playground = amoebaPlayground()) walls = playground->GetEnclosureMaker();
    if (!walls)
        if (Enclosure* home = enclosure()) walls = home->enclosureMaker();
    if (!walls) return;
    const engine::Vector2 low = walls->GetMinimumInnerBoundary();
    const engine::Vector2 high = walls->GetMaximumInnerBoundary();
    bottomLeft = Vector3(low.x, low.y, 0.0f);
    topRight = Vector3(high.x, high.y, 0.0f);
    // The distance from the origin to the nearest wall sets the scale of both turning radii. Walls
    // at 100 and 60 units give m = 60, and a fraction of 0.5 would be stored as 30 * 30 = 900.
    // They are squared so that UpdateSteering can compare without a root.
    const float m = std::min({std::abs(low.x), std::abs(high.x), std::abs(low.y), std::abs(high.y)});
    returnToCenterEndSqrDist = (returnToCenterEndFrac * m) * (returnToCenterEndFrac * m);
    returnToCenterStartSqrDist = (returnToCenterStartFrac * m) * (returnToCenterStartFrac * m);
}

// ---- The visit

void AlienShipItem::RestartAlien() {
    AddToFlyingManager();
    if (isRunning) engine::Log::Warning("RestartAlien called while alien is already running!");
    if (bottomLeft == topRight) engine::Log::Warning("Alien started before retrieving enclosure size!");
    // A restart in the middle of a visit keeps the record of the gift, so it can't earn a second
    // one.
    if (!isRunning) hasAwardedThisSession = false;
    isRunning = true;
    leaveRemain = leaveDuration;
    // Cancels a countdown left over from an ending, which would otherwise switch the ship off
    // early in the new visit.
    endRemain = -1;
    returningToCenter = false;
    PlaceAtRandomSide();

    torqueSpeed = torqueNormalSpeed;
    torqueTarget = torqueTargetRange.RandomValueInRange();

    if (engine::ParticleSystem* left = leftEngine.get()) left->Play();
    if (engine::ParticleSystem* right = rightEngine.get()) right->Play();
    if (engine::AudioSource* source = audioSource.get()) {
        // The last visit may have ended with the volume faded to nothing and the jingle still in
        // the source, so volume, clip and looping are all restored.
        source->setVolume(startingVolume);
        source->setClip(defaultAudio);
        source->setLoop(defaultAudioLooping);
        source->Stop();
        // A ship that comes in switched off starts its sound as it is switched on, below.
        if (gameObject().activeInHierarchy()) source->Play();
    }

    StartChasing();
    AmoebaPlayground* playground = amoebaPlayground();
    if (playground) playground->ShowNotification(OnScreenNotifications::NotificationID::ZuzeArrived, "");
    // `isRunning` is already true here, which lets OnEnable start the plumes and the sound. The
    // children are set afterwards and stay hidden if the playground is in another mode.
    gameObject().SetActive(true);
    ActivateAlienElements(!playground || playground->IsInPlaygroundMode());
}

// The ship starts one margin beyond a wall, anywhere along it, and faces inwards. Its forward axis
// is up at heading 0, so -90 points it right from the left side and 180 points it down from the
// top.
void AlienShipItem::PlaceAtRandomSide() {
    const float p = outsidePadding;
    Vector3 at = transform().position();
    float heading = transform().eulerAngles().z;
    switch (engine::Random::Range(0, 4)) {
        case 0:
            at.x = bottomLeft.x - p;
            at.y = engine::Random::Range(bottomLeft.y - p, topRight.y + p);
            heading = -90;
            break;
        case 1:
            at.x = topRight.x + p;
            at.y = engine::Random::Range(bottomLeft.y - p, topRight.y + p);
            heading = 90;
            break;
        case 2:
            at.x = engine::Random::Range(bottomLeft.x - p, topRight.x + p);
            at.y = topRight.y + p;
            heading = 180;
            break;
        default:
            // From below the ship heads straight in (its forward axis up), not on with the heading
            // its last visit ended with.
            at.x = engine::Random::Range(bottomLeft.x - p, topRight.x + p);
            at.y = bottomLeft.y - p;
            heading = 0;
            break;
    }
    transform().SetPositionAndRotation(at, engine::QuaternionFromEuler(Vector3(0.0f, 0.0f, heading)));
    if (engine::Rigidbody2D* body = rb_.get()) {
        // The physics body is moved along with the transform, and its speed and spin are cleared
        // so that nothing of the last flight carries into this one.
        body->Teleport(engine::Vector2(at.x, at.y), heading);
        body->setVelocity(engine::Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

// Turns the amoebas towards the ship by replacing what they are doing, except those busy with
// something of high priority. Entries without a maker or a behaviour manager are skipped.
void AlienShipItem::StartChasing() {
    AmoebaMaster* registry = amoebaMaster();
    if (!registry) return;
    for (AmoebaMaster::AmoebaControllerInfo* info : registry->allControllers) {
        AmoebaMaker* amoeba = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr;
        BehaviorManager* behaviours = amoeba ? amoeba->behaviorManager() : nullptr;
        if (!behaviours || behaviours->IsActiveBehaviorHighPriority()) continue;
        behaviours->ReplaceActiveBehaviors<ChaseFlyingBehavior>(
            false, static_cast<FlyingPlaygroundItem*>(this), true);
    }
}

void AlienShipItem::StartLeaving() {
    if (!isRunning) engine::Log::Warning("Alien trying to leave before starting to run.");
    // Any value below zero means leaving, so this has the same effect as the stay running out, and
    // UpdateSteering acts on it in its next pass.
    leaveRemain = -1;
}

// Only starts the countdown and stops the plumes. The ship stays active until Update has run
// `endRemain` below zero and calls ImmediateEnd.
void AlienShipItem::BeginEndAlien() {
    endRemain = endDuration;
    if (engine::ParticleSystem* left = leftEngine.get()) left->Stop();
    if (engine::ParticleSystem* right = rightEngine.get()) right->Stop();
}

void AlienShipItem::ImmediateEnd() {
    isRunning = false;
    endRemain = -1;
    RemoveFromFlyingManager();
    gameObject().SetActive(false);
}

// Shows or hides the children and leaves the ship's own object active. The flag at the end also
// stops FixedUpdate from pushing the ship while it is hidden.
void AlienShipItem::ActivateAlienElements(bool activate) {
    for (int i = 0; i < transform().childCount(); ++i)
        if (engine::Transform* child = transform().GetChild(i)) child->gameObject().SetActive(activate);
    engine::AudioSource* source = audioSource.get();
    if (activate) {
        if (engine::ParticleSystem* left = leftEngine.get()) left->Play();
        if (engine::ParticleSystem* right = rightEngine.get()) right->Play();
        if (source && !source->isPlaying()) source->Play();
    } else if (source) {
        source->Pause();
    }
    elementsActivated = activate;
}

// Brings back a ship hidden by TemporaryHide, which leaves `isRunning` set. After ImmediateEnd
// that flag is false and the ship stays away.
void AlienShipItem::ReshowIfNotEnded() {
    if (!isRunning) return;
    gameObject().SetActive(true);
    ActivateAlienElements(true);
}

void AlienShipItem::TemporaryHide() {
    gameObject().SetActive(false);
}

void AlienShipItem::StartPlayerControlled() {
    if (engine::ParticleSystem* left = leftEngine.get()) left->Play();
    if (engine::ParticleSystem* right = rightEngine.get()) right->Play();
}

void AlienShipItem::SetPlacementMode() {
    ActivateAlienElements(false);
}

void AlienShipItem::SetPlaygroundMode() {
    if (isRunning) ActivateAlienElements(true);
}

void AlienShipItem::OnEnable() {
    // Being switched on outside a visit must not start the plumes or the hum.
    if (!isRunning) return;
    if (engine::ParticleSystem* left = leftEngine.get()) left->Play();
    if (engine::ParticleSystem* right = rightEngine.get()) right->Play();
    if (engine::AudioSource* source = audioSource.get()) source->Play();
}

bool AlienShipItem::HandleTouchDown(TouchInfo& info) {
    FlyingPlaygroundItem::HandleTouchDown(info);
    AmoebaPlayground* playground = amoebaPlayground();
    TouchCamera* camera = playground ? playground->touchCamera.get() : nullptr;
    if (!camera) camera = touchCamera();
    // Takes the touch away from the camera, so that a tap on the ship does not drag the view as
    // well.
    if (camera) camera->StealTouchID(info.pointerID);
    // The first tap of a visit gives the gift and removes the notice of arrival. Later taps skip
    // both, but every tap sends the ship off.
    if (!hasAwardedThisSession) {
        GiveAward();
        if (playground)
            if (OnScreenNotifications* notifications = playground->onScreenNotifications.get())
                notifications->RemoveNotification(OnScreenNotifications::NotificationID::ZuzeArrived, nullptr,
                                                  false);
    }
    StartLeaving();
    return true;
}

bool AlienShipItem::InEditMode() {
    AmoebaPlayground* playground = amoebaPlayground();
    return playground && playground->IsInEditMode();
}

// ---- Flight

void AlienShipItem::FixedUpdate() {
    if (!isInPlayground || !isRunning || !elementsActivated) return;
    engine::Rigidbody2D* body = rb_.get();
    if (!body) return;
    // The torque is the value UpdateSteering last set, and the thrust is constant along the ship's
    // nose, so its path is shaped by turning alone.
    body->AddTorque(torqueForce * torqueMultiplier);
    const Vector3 forward = transform().up();
    body->AddForce(engine::Vector2(forward.x, forward.y) * maxThrust);
}

void AlienShipItem::Update() {
    FlyingPlaygroundItem::Update();
    // Edit mode freezes the stay, the fade and the steering together, so no time of the visit is
    // lost.
    if (isInPlayground && InEditMode()) return;
    const float dt = engine::Time::deltaTime();
    if (isInPlayground) {
        leaveRemain -= dt;
        // A negative `endRemain` means no ending has begun. Once it has, the volume holds until
        // the last half second and then falls: at 0.25 left it is half the starting volume.
        if (endRemain >= 0) {
            endRemain -= dt;
            if (endRemain < 0) {
                ImmediateEnd();
                return;
            }
            if (engine::AudioSource* source = audioSource.get())
                source->setVolume(std::clamp(2 * endRemain, 0.0f, 1.0f) * startingVolume);
        }
    }
    // The head also moves outside the playground, where the body's motion drives it; the steering
    // below is for visits alone.
    UpdateHead(isInPlayground);
    if (!isInPlayground) return;
    UpdateSteering();
}

float AlienShipItem::HeadVoiceThreshold() const {
    return hasAwardedThisSession ? moveVolumeThresholdAfterAward : moveVolumeThreshold;
}

void AlienShipItem::UpdateHead(bool inPlayground) {
    engine::Transform* head = alienHead.get();
    if (!head) return;
    engine::Rigidbody2D* body = rb_.get();
    // In the playground the head leans with the steering value, as a share of the range's upper
    // end. Elsewhere it leans with the spin, reaching the full lean at 600.
    float lean =
        inPlayground ? torqueForce / torqueTargetRange.b : (body ? body->angularVelocity() / 600 : 0.0f);
    lean = std::clamp(lean, -1.0f, 1.0f);
    Vector3 angles = head->localEulerAngles();
    const float angle = FixEulerAngle(angles.z);
    angles.z = angle + (alienHeadMaxRotation * lean - angle) *
                           (engine::Time::fixedDeltaTime() * alienHeadRotateSpeed);
    head->setLocalEulerAngles(angles);

    float k = 0;
    if (inPlayground) {
        const AudioSourceProcessor* meter = audioProcessor.get();
        // The head is thrust out while the sound is louder than the threshold and drawn back when
        // it is quieter, so it bobs with the voice.
        k = meter && meter->CurrentRMSVolume() > HeadVoiceThreshold() ? 1.0f : 0.0f;
    } else if (body) {
        const engine::Vector2 v = body->velocity();
        // Squared speed over 50000: a speed of 100 gives 0.2, and the full offset comes at about
        // 224.
        k = std::clamp((v.x * v.x + v.y * v.y) / 50000.0f, 0.0f, 1.0f);
    }
    const Vector3 target =
        headRestPosition + (head->localRotation() * Vector3(0, 1, 0)) * (maxHeadOffset * k);
    // Limited to 1 so that a long frame puts the head on its target and not past it.
    const float t = std::clamp(engine::Time::deltaTime() * headMovementSpeed, 0.0f, 1.0f);
    head->setLocalPosition(head->localPosition() + (target - head->localPosition()) * t);
}

void AlienShipItem::UpdateSteering() {
    const float dt = engine::Time::deltaTime();
    const Vector3 at = transform().position();
    const float d2 = at.x * at.x + at.y * at.y;
    returnJustEnded = false;
    // Two radii keep the state from flipping at a single edge: homing starts beyond one and ends
    // inside the other, and in between the ship keeps on with what it was doing.
    if (returningToCenter) {
        if (d2 < returnToCenterEndSqrDist) {
            returningToCenter = false;
            torqueSpeed = torqueNormalSpeed;
            returnJustEnded = true;
        }
    } else if (d2 > returnToCenterStartSqrDist) {
        returningToCenter = true;
        torqueSpeed = torqueToCenterSpeed;
    }

    // The ship weaves: each turning target reached, the next lies the other way.
    const float before = torqueForce;
    torqueForce = MoveTowards(torqueForce, torqueTarget, torqueSpeed * dt);
    // True on the frame the target is reached, not while the value rests there. The end of homing
    // counts as well, as the value may already sit at the homing target and the weave would never
    // resume.
    const bool reached = torqueForce == torqueTarget && (before != torqueTarget || returnJustEnded);
    if (reached) {
        const float sign = torqueTarget >= 0 ? 1.0f : -1.0f;
        torqueTarget = -sign * torqueTargetRange.RandomValueInRange();
    }

    if (returningToCenter) {
        const Vector3 forward = transform().up();
        // The sign tells on which side the centre lies. At (10, 0) facing up the result is 10, so
        // the ship turns counter-clockwise, to the left, where the centre is.
        const float cross = forward.x * -at.y - forward.y * -at.x;
        torqueTarget = cross > 0 ? torqueNormalSpeed : -torqueNormalSpeed;
    }

    // Comes after the weave and the homing because it must override both: a target of 0 lets the
    // ship straighten out and fly past the walls without being turned back.
    if (leaveRemain < 0) {
        torqueTarget = 0;
        const float p = outsidePadding;
        const bool outside = at.x < bottomLeft.x - p || at.x > topRight.x + p || at.y < bottomLeft.y - p ||
                             at.y > topRight.y + p;
        // The check on `endRemain` keeps the countdown from starting over on each frame the ship
        // spends outside.
        if (endRemain < 0 && outside) {
            BeginEndAlien();
            return;
        }
    }
    UpdatePlumes();
}

void AlienShipItem::UpdatePlumes() {
    engine::ParticleSystem* left = leftEngine.get();
    engine::ParticleSystem* right = rightEngine.get();
    if (!left || !right) return;
    // Strength and side of the turn, from -1 to 1, with the middle of the target range as a full
    // turn.
    const float f = std::clamp(torqueForce / torqueTargetRange.MidPoint(), -1.0f, 1.0f);
    const float size = initialParticleStartSizeMultiplier, speed = initialParticleStartSpeedMultiplier;
    // The plume on the inside of the turn burns lower.
    engine::ParticleSystem* low = f < 0 ? right : left;
    engine::ParticleSystem* full = f < 0 ? left : right;
    // Runs from 1 when flying straight to 0 in a full turn. At f = 0.5 the left plume gets g = 0.5
    // and a speed of 0.4 + 0.6 * 0.5 = 0.7 of its full value. The other plume is set back to full
    // each time, since it may have been the low one before.
    const float g = f < 0 ? f + 1 : 1 - f;
    low->startSize = size * (minParticleSizeFrac + (1 - minParticleSizeFrac) * g);
    low->startSpeed = speed * (minParticleSpeedFrac + (1 - minParticleSpeedFrac) * g);
    full->startSize = size;
    full->startSpeed = speed;
}
