/*
 * Runs a fish through repeated lives: FixedUpdate pushes it along its heading and turns it towards
 * targetDirection, which a collision replaces with the mirrored heading. Update handles what is
 * seen, namely scale, fins, eyes and shadow, and then checks whether the centre is still over the
 * playground. Leaving it enters DieAtEdge, where the target scale of 0 shrinks the fish until
 * Update hides it and reports the end. Restart then brings the same object back with a new skin
 * and colour, relying on the scale, depth and shadow alpha recorded in Awake.
 */
#include "activities/minigames/stupidfish/stupid_fish.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_eye.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"

namespace StupidFishGame {

using engine::Vector2;
using engine::Vector3;

const Vector3 StupidFish::leftEyePosition{1.35f / 4, 0.6f / 4, -0.1f / 4};

namespace {
// Alpha is multiplied too: an opaque colour times 0.9 comes out with alpha 0.9.
engine::Color Times(const engine::Color& c, float f) {
    return engine::Color(c.r * f, c.g * f, c.b * f, c.a * f);
}
}  // namespace

void StupidFish::Awake() {
    if (auto* source = GetComponent<engine::AudioSource>()) audioSource = *source;
    if (auto* body = GetComponent<engine::Rigidbody2D>()) rb = *body;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) fishCollider = *circle;
    // These values must be taken before StartBirth, Restart or a death changes them, since later
    // lives are rebuilt from them.
    initialLocalScale = transform().localScale();
    initialWorldZ = transform().position().z;
    if (auto* sprite = shadowSpriteRenderer.get()) initialShadowAlpha = sprite->color.a;
    if (auto* node = shadow.get()) {
        const Vector3 local = node->localPosition(), scale = transform().lossyScale();
        // The offset is scaled to world size but not rotated. Update adds it to the fish's
        // position, so the shadow stays on the same side whichever way the fish turns.
        shadowOffset = Vector3(local.x * scale.x, local.y * scale.y, local.z * scale.z);
        node->gameObject().SetActive(true);
    }
}

void StupidFish::Start() {
    // Eyes come first so that UpdateColors can also tint their lids.
    CreateEyes();
    UpdateColors();
    UpdateSkin();
    started_ = true;
    currentState = FishState::MoveToTarget;
    targetDirection = CurrentForward();
    targetLocalScale = 1;
}

Vector2 StupidFish::CurrentForward() const {
    const Vector3 right = transform().right();
    return Vector2(right.x, right.y);
}

void StupidFish::setBodyColor(const engine::Color& color) {
    _bodyColor = color;
    UpdateColors();
}

void StupidFish::setSkinSprite(std::shared_ptr<engine::Sprite> sprite) {
    _skinSprite = std::move(sprite);
    UpdateSkin();
}

void StupidFish::UpdateSkin() {
    if (_skinSprite && mainBody.get()) mainBody->sprite = _skinSprite;
}

void StupidFish::UpdateColors() {
    if (auto* body = mainBody.get()) body->color = _bodyColor;
    if (auto* fin = leftFin.get()) fin->color = Times(_bodyColor, finColorMul);
    if (auto* fin = rightFin.get()) fin->color = Times(_bodyColor, finColorMul);
    if (auto* fin = tailFin.get()) fin->color = Times(_bodyColor, tailColorMul);
    for (EyeScript* eye : {leftEye.get(), rightEye.get()}) {
        if (!eye) continue;
        eye->eyelidDarknessFactor = eyelidDarknessFactor;
        eye->setBaseEyelidColor(_bodyColor);
    }
}

// Sets up both eyes or neither: if one instance lacks its script, the references stay empty and
// the rest of the class skips the eyes. The right eye mirrors the left across the body's axis, y
// 0.15 against -0.15, and both take the left one as master.
void StupidFish::CreateEyes() {
    if (eyePrefab.empty() || leftEye.get()) return;
    EyeScript* eyes[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* made = engine::Templates::Instantiate(eyePrefab, &transform());
        eyes[i] = made ? made->GetComponent<EyeScript>() : nullptr;
    }
    if (!eyes[0] || !eyes[1]) return;
    leftEye = *eyes[0];
    rightEye = *eyes[1];
    for (int i = 0; i < 2; ++i) {
        EyeScript& eye = *eyes[i];
        eye.isLeftEye = i == 0;
        eye.setPupilColor(_pupilColor);
        eye.setPupilRadius(pupilRadius);
        eye.transform().setLocalScale(Vector3(eyeScale, eyeScale, 1));
        eye.masterEye = *eyes[0];
        eye.transform().setLocalPosition(
            i == 0 ? leftEyePosition : Vector3(leftEyePosition.x, -leftEyePosition.y, leftEyePosition.z));
    }
}

// Only sets the size; Update then grows the fish because targetLocalScale is 1.
void StupidFish::StartBirth() {
    transform().setLocalScale(Vector3(0.001f, 0.001f, initialLocalScale.z));
}

void StupidFish::SetWorldZWhenDead(float z) {
    adjustZWhenDead = true;
    deathWorldZ = z;
}

// Keeps the fish's x, y and rotation, so the caller has to place it over the playground; otherwise
// the next Update sends it straight back into dying. Physics simulation is not switched on here
// either, so a paused fish stays paused.
void StupidFish::Restart(bool scaleIn) {
    transform().setLocalScale(scaleIn ? Vector3(0.01f, 0.01f, 1) : initialLocalScale);
    if (auto* sprite = shadowSpriteRenderer.get()) {
        sprite->color.a = initialShadowAlpha;
    }
    const Vector3 here = transform().position();
    transform().setPosition(Vector3(here.x, here.y, initialWorldZ));
    if (auto* collider = fishCollider.get()) collider->setEnabled(true);
    gameObject().SetActive(true);
    targetLocalScale = 1;
    if (auto* body = rb.get()) {
        body->setVelocity(Vector2(0, 0));
        body->setAngularVelocity(0);
    }
    ChooseRandomFish();
    currentState = FishState::MoveToTarget;
    // Aiming at the present heading drops any turn left over from the previous life.
    targetDirection = CurrentForward();
}

void StupidFish::StartState(FishState state) {
    currentState = state;
    if (state == FishState::DieAtEdge) {
        shadowFadeOutRemain = shadowFadeOutDuration;
        // With the collider off, a falling fish no longer bumps into others; Restart turns it on
        // again.
        if (auto* collider = fishCollider.get()) collider->setEnabled(false);
        if (adjustZWhenDead) {
            const Vector3 here = transform().position();
            transform().setPosition(Vector3(here.x, here.y, deathWorldZ));
        }
        targetLocalScale = 0;
        if (fishDyingCallback) fishDyingCallback(this);
        PlayRandomSound(dieSounds, false);
    } else {
        targetLocalScale = 1;
        targetDirection = CurrentForward();
    }
}

// The guard keeps a second call from restarting the shadow fade and repeating the callback and
// sound.
void StupidFish::StartDying() {
    if (!IsInDeathState()) StartState(FishState::DieAtEdge);
}

// Speed is dropped both on pausing and on resuming, so a resumed fish picks up speed again from
// the push in FixedUpdate. That method also stops while the body is not simulated, but Update goes
// on flapping and scaling.
void StupidFish::PauseMovements(bool paused) {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->setVelocity(Vector2(0, 0));
    body->setAngularVelocity(0);
    body->setSimulated(!paused);
}

void StupidFish::ChooseRandomFish() {
    if (!fishSkins.empty()) setSkinSprite(fishSkins[size_t(engine::Random::Range(0, int(fishSkins.size())))]);
    if (fishColors.empty()) return;
    engine::Color c = fishColors[size_t(engine::Random::Range(0, int(fishColors.size())))];
    // Each channel shifts separately and is held within 0 to 1: with a spread of 0.1, a red of
    // 0.95 ends between 0.85 and 1. Alpha is kept.
    c.r = std::clamp(c.r + engine::Random::Range(-colorSpread, colorSpread), 0.0f, 1.0f);
    c.g = std::clamp(c.g + engine::Random::Range(-colorSpread, colorSpread), 0.0f, 1.0f);
    c.b = std::clamp(c.b + engine::Random::Range(-colorSpread, colorSpread), 0.0f, 1.0f);
    setBodyColor(c);
}

void StupidFish::PlayRandomSound(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                 bool onlyIfNotPlaying) {
    engine::AudioSource* source = audioSource.get();
    if (clips.empty() || !source || (onlyIfNotPlaying && source->isPlaying())) return;
    MiniGame::MiniGameManager::PlaySoundEffect(clips[size_t(engine::Random::Range(0, int(clips.size())))],
                                               source, 1.0f);
}

void StupidFish::FlapStep(float& angle, float& direction, float seconds, float maxAngle) {
    angle += seconds * flapFinSpeed * direction;
    if (angle > maxAngle) {
        // The overshoot is folded back: at 65 degrees with a limit of 70, a step of 0.02 s adds 18
        // and gives 83, which becomes 57 with the direction reversed. The outer bound catches a
        // long frame whose overshoot would pass the opposite limit.
        angle = std::max(-maxAngle, maxAngle - (angle - maxAngle));
        direction = -direction;
    } else if (angle < -maxAngle) {
        angle = std::min(maxAngle, -maxAngle + (-maxAngle - angle));
        direction = -direction;
    }
}

void StupidFish::Update() {
    const float dt = engine::Time::deltaTime();
    const Vector3 target(initialLocalScale.x * targetLocalScale, initialLocalScale.y * targetLocalScale, 1);
    Vector3 scale = transform().localScale();
    if (scale != target) {
        const float t = std::min(1.0f, dt * (targetLocalScale == 0 ? scaleOutSpeed : scaleInSpeed));
        scale = scale + (target - scale) * t;
        scale.z = 1;
        const Vector3 d = scale - target;
        // The jump onto the exact target matters when dying: the scale reaches 0 instead of
        // creeping towards it, so the size test below is met.
        transform().setLocalScale(d.x * d.x + d.y * d.y + d.z * d.z < 0.001f ? target : scale);
    }
    if (IsInDeathState()) {
        if (transform().localScale().x < 0.01f) {
            gameObject().SetActive(false);
            // The fish is already hidden here, so the callback may call Restart at once; returning
            // keeps the rest of this frame from touching it.
            if (fishFinishedDyingCallback) fishFinishedDyingCallback(this);
            return;
        }
        if (auto* sprite = shadowSpriteRenderer.get()) {
            shadowFadeOutRemain -= dt;
            // With 0.1 s left of 0.25, the shadow has 0.4 of its initial alpha.
            sprite->color.a =
                std::clamp(shadowFadeOutRemain / shadowFadeOutDuration, 0.0f, 1.0f) * initialShadowAlpha;
        }
    }
    for (EyeScript* eye : {leftEye.get(), rightEye.get()})
        if (eye) eye->SetLookDirection(Vector3(0.0f));
    FlapStep(flapFinAngle, flapFinAngleDirection, dt, maxFlapFinAngle);
    if (auto* fin = leftFin.get())
        fin->transform().setLocalRotation(engine::QuaternionAngleAxis(flapFinAngle, Vector3(1, 0, 0)));
    if (auto* fin = rightFin.get())
        fin->transform().setLocalRotation(engine::QuaternionAngleAxis(-flapFinAngle, Vector3(1, 0, 0)));
    if (auto* node = shadow.get()) node->setPosition(transform().position() + shadowOffset);
    // Only the centre point counts, so a fish may overhang the edge. Without a playground area
    // this check never kills it.
    if (!IsInDeathState())
        if (engine::Collider2D* area = playgroundArea.get()) {
            const Vector3 here = transform().position();
            if (!area->OverlapPoint(Vector2(here.x, here.y))) StartState(FishState::DieAtEdge);
        }
}

void StupidFish::FixedUpdate() {
    engine::Rigidbody2D* body = rb.get();
    if (!body || !body->simulated()) return;
    const Vector2 forward = CurrentForward();
    float push = speed * movementForceMultiplier;
    // The push fades with the size, so a fish shrunk to half gets half the force.
    if (IsInDeathState() && initialLocalScale.x != 0)
        push *= transform().localScale().x / initialLocalScale.x;
    body->AddForce(forward * push);
    // Rounding can take the dot product of two unit vectors just past 1, where acos would give
    // NaN.
    const float dot = std::clamp(forward.x * targetDirection.x + forward.y * targetDirection.y, -1.0f, 1.0f);
    float angle = std::acos(dot) * 180.0f / 3.14159265f;
    // acos gives no side, so the sign of the cross product supplies it: heading (1, 0) with target
    // (0, -1) gives -1, hence -90 degrees, a clockwise turn.
    if (forward.x * targetDirection.y - forward.y * targetDirection.x < 0) angle = -angle;
    // Each step covers a share of the remaining angle, so the turn slows as it nears the target:
    // at rotateSpeed 1 and a 0.02 s step the share is 0.4, or 36 of 90 degrees.
    body->MoveRotation(body->rotation() +
                       angle * engine::Time::fixedDeltaTime() * rotateSpeed * rotateSpeedMultiplier);
}

bool StupidFish::BounceDirection(Vector2 forward, const std::vector<Vector2>& normals, Vector2& direction) {
    if (normals.empty()) return false;
    Vector2 sum(0, 0);
    for (const Vector2& n : normals) sum += n;
    // Normals that cancel out leave no direction at all.
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    if (length < 1e-5f) return false;
    const Vector2 n = sum / length;
    if (-forward.x * n.x - forward.y * n.y < 0) return false;
    const float d = n.x * forward.x + n.y * forward.y;
    // Reflection keeps the length, so a unit heading stays one, as the acos in FixedUpdate needs.
    // For example, (0.6, -0.8) on a surface with normal (0, 1) has d = -0.8 and becomes (0.6,
    // 0.8).
    direction = forward - 2.0f * d * n;
    return true;
}

void StupidFish::OnCollisionEnter2D(const engine::Collision2D& collision) {
    std::vector<Vector2> normals;
    for (int i = 0; i < collision.contactCount; ++i) normals.push_back(collision.GetContact(i).normal);
    Vector2 direction;
    if (!BounceDirection(CurrentForward(), normals, direction)) return;
    // Only the target changes here; FixedUpdate turns the body towards it over the following
    // steps.
    targetDirection = direction;
    // A hit sound is skipped while the source is still playing, so quick bumps don't pile up.
    PlayRandomSound(hitSounds, true);
}

}  // namespace StupidFishGame
