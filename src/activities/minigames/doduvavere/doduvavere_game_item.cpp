/*
 * Runs a board item from its appearance to its removal. Regenerate restores physics, health and
 * the removal timer and starts the growth; Update then carries the scaling, the shadow and the
 * timer forward. A ball hit that uses up the health, a laser hit or the timer running out leads to
 * StartDying, which begins the shrinking, and DoScaleUpdate deactivates the object when that is
 * done. The two kinds of hit also report to the controller through ItemStartedDying, which the
 * timer does not. The 3D item adds a spinning model on top of this cycle.
 */
#include "activities/minigames/doduvavere/doduvavere_game_item.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"

namespace DoduvavereGame {

namespace {

// The clamp makes a large step land on the target instead of passing it: a t of 2 counts as 1.
engine::Vector3 Lerp(const engine::Vector3& from, const engine::Vector3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

}  // namespace

// The node's scale at this moment becomes the full size that scaling in grows back to, so the node
// must not be set while it is shrunk.
void DoduvavereGameItem::setScaleTransform(engine::Transform* node) {
    _scaleTransform = node ? engine::Ref<engine::Transform>(*node) : engine::Ref<engine::Transform>();
    if (node) initialLocalScale = node->localScale();
}

void DoduvavereGameItem::setPlaySoundsOnSelf(bool value) {
    _playSoundsOnSelf = value;
    CreateSelfAudioSourceIfRequired();
}

// Dead means deactivated, so an item that is still shrinking after StartDying does not count as
// dead yet.
bool DoduvavereGameItem::IsDead() const {
    return !gameObject().activeSelf();
}

void DoduvavereGameItem::Awake() {
    if (!_scaleTransform.get()) setScaleTransform(&transform());
    gameController = engine::Ref<DoduvavereController>();
    if (auto* controller = gameObject().GetComponentInParent<DoduvavereController>(true))
        gameController = *controller;
    if (engine::Transform* s = shadow.get()) {
        const engine::Vector3 local = s->localPosition();
        const engine::Vector3 scale = transform().lossyScale();
        // The local offset is turned into world units once: (0.5, -0.5) under a scale of 2 becomes
        // (1, -1). Update adds it to the position without rotation, so the shadow stays on the
        // same side while the item turns.
        shadowOffset = {local.x * scale.x, local.y * scale.y, local.z * scale.z};
    }
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) {
        rb = *body;
        initialGravityScale = body->gravityScale();
    }
    bool first = true;
    engine::Bounds2D all;
    for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
        const engine::Bounds2D box = collider->bounds();
        if (first) {
            // An empty box must not seed the union, or its corner would stretch the size. From
            // there on the boxes are merged: x from 0 to 2 and from 1 to 5 give a width of 5.
            if (box.size().x == 0 || box.size().y == 0) continue;
            all = box;
            first = false;
        } else {
            all.min = glm::min(all.min, box.min);
            all.max = glm::max(all.max, box.max);
        }
    }
    _worldSize = all.size();
}

void DoduvavereGameItem::Start() {
    CreateSelfAudioSourceIfRequired();
}

// May be called repeatedly: it does nothing once a source is held, and takes one already on the
// object before adding another.
void DoduvavereGameItem::CreateSelfAudioSourceIfRequired() {
    if (!_playSoundsOnSelf || audioSource.get()) return;
    if (auto* own = gameObject().GetComponent<engine::AudioSource>()) {
        audioSource = *own;
        return;
    }
    auto& made = gameObject().AddComponent<engine::AudioSource>();
    made.setLoop(false);
    made.setPlayOnAwake(false);
    audioSource = made;
}

// Undoes what StartDying and ClearGravityScale left behind, so the same object can be used again.
// Health has to be refilled here because hits count it down.
void DoduvavereGameItem::Regenerate() {
    if (engine::Rigidbody2D* body = rb.get()) body->setSimulated(true);
    RestoreGravityScale();
    BeginScalingIn();
    _health = hitsToDestroy;
    // A negative duration means the item is not removed by time.
    if (autoRemoveAfterDuration >= 0) removeRemain = autoRemoveAfterDuration;
}

void DoduvavereGameItem::BeginScalingIn() {
    // The object is activated past this check, so an item that does not scale in is not activated
    // by this method.
    if (scalingIn || !scaleInWhenGenerated) return;
    gameObject().SetActive(true);
    scalingIn = true;
    scalingOut = false;
    if (engine::Transform* node = scaleTransform()) node->setLocalScale({0.01f, 0.01f, 1});
}

void DoduvavereGameItem::BeginScalingOut() {
    if (scalingOut) return;
    scalingIn = false;
    scalingOut = true;
}

// Physics goes off at once, so the item stops colliding while it shrinks; the object itself stays
// active until the scaling out ends.
void DoduvavereGameItem::StartDying() {
    if (engine::Rigidbody2D* body = rb.get()) body->setSimulated(false);
    BeginScalingOut();
    if (generateLaserWhenDestroyed)
        if (DoduvavereController* controller = gameController.get())
            controller->CreateLaser(transform().position());
}

void DoduvavereGameItem::DoScaleUpdate() {
    engine::Transform* node = scaleTransform();
    if (!node) return;
    const float step = engine::Time::fixedDeltaTime();
    if (scalingOut) {
        scalingIn = false;
        // Each step covers a share of what is left, so the scale nears zero without reaching it:
        // with a share of 0.1 it goes 1, 0.9, 0.81. The minScaleOutComp threshold is what ends the
        // shrinking.
        const engine::Vector3 next = Lerp(node->localScale(), engine::Vector3(0.0f), step * scaleOutSpeed);
        if (next.x > minScaleOutComp && next.y > minScaleOutComp) {
            node->setLocalScale(next);
        } else {
            scalingOut = false;
            gameObject().SetActive(false);
        }
    } else if (scalingIn) {
        const engine::Vector3 next = Lerp(node->localScale(), initialLocalScale, step * scaleInSpeed);
        // Growth slows down in the same way, so the scale snaps to full size once x or y is within
        // the threshold.
        if (std::abs(next.x - initialLocalScale.x) <= minScaleOutComp ||
            std::abs(next.y - initialLocalScale.y) <= minScaleOutComp) {
            scalingIn = false;
            node->setLocalScale(initialLocalScale);
        } else {
            node->setLocalScale(next);
        }
    }
}

void DoduvavereGameItem::Update() {
    DoScaleUpdate();
    if (engine::Transform* s = shadow.get()) s->setPosition(transform().position() + shadowOffset);
    // A negative removeRemain means no timer is running.
    if (removeRemain >= 0 && IsAlive()) {
        removeRemain -= engine::Time::deltaTime();
        if (removeRemain <= 0) StartDying();
    }
}

void DoduvavereGameItem::ClearGravityScale() {
    if (engine::Rigidbody2D* body = rb.get()) body->setGravityScale(0);
}

void DoduvavereGameItem::RestoreGravityScale() {
    if (engine::Rigidbody2D* body = rb.get()) body->setGravityScale(initialGravityScale);
}

// Returns true while the item survives. With hitsToDestroy 2, the first call leaves 1 and returns
// true, the second returns false; below 1 the item cannot be worn down. BallHit takes its own
// point off, so using both for one hit would cost two.
bool DoduvavereGameItem::ReduceHealth(DoduvavereBall*) {
    if (hitsToDestroy < 1) return true;
    --_health;
    return _health >= 1;
}

// The body gets the same pose as the transform so the two agree, and its motion is cleared so the
// item starts from rest. SetRotation, by contrast, leaves the motion alone.
void DoduvavereGameItem::SetPositionAndRotation(engine::Vector3 pos, engine::Quaternion rotation) {
    transform().SetPositionAndRotation(pos, rotation);
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setPosition({pos.x, pos.y});
        body->setRotation(transform().eulerAngles().z);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
}

void DoduvavereGameItem::SetRotation(engine::Quaternion rotation) {
    transform().setRotation(rotation);
    if (engine::Rigidbody2D* body = rb.get()) body->setRotation(transform().eulerAngles().z);
}

void DoduvavereGameItem::PlayRandomSound(const std::vector<std::shared_ptr<engine::AudioClip>>& audioClips) {
    if (audioClips.empty()) return;
    const auto& clip = audioClips[size_t(engine::Random::Range(0, int(audioClips.size())))];
    // The source is ensured here as well, since a sound may be asked for before Start has run.
    if (_playSoundsOnSelf) {
        CreateSelfAudioSourceIfRequired();
        if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(clip);
        return;
    }
    if (DoduvavereController* controller = gameController.get()) controller->PlaySoundEffect(clip, 1);
}

void DoduvavereGameItem::BallHit() {
    if (!IsAlive()) return;
    // An item with hitsToDestroy of zero or less is not destroyed by balls and just plays the
    // collision sound.
    if (hitsToDestroy > 0) {
        --_health;
        if (_health < 1) {
            PlayRandomSound(explosionAudio);
            StartDying();
            if (DoduvavereController* controller = gameController.get()) controller->ItemStartedDying(this);
            return;
        }
    }
    PlayRandomSound(collisionAudio);
}

// Destroys the item whatever its remaining health, including one that balls cannot destroy.
void DoduvavereGameItem::LaserHit() {
    if (!IsAlive()) return;
    PlayRandomSound(explosionAudio);
    StartDying();
    if (DoduvavereController* controller = gameController.get()) controller->ItemStartedDying(this);
}

void DoduvavereGameItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Collider2D* other = collision.otherColliderRef.get();
    if (other && other->gameObject().CompareTag(ballTag)) BallHit();
}

void DoduvavereGameItem::OnTriggerStay2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag(laserTag)) LaserHit();
}

// ---- Coin

void Doduvavere3DItem::Awake() {
    DoduvavereGameItem::Awake();
    // Scaling moves to the model, and its present scale replaces the full size recorded by the
    // base class.
    if (engine::Transform* model = coinTransform.get()) setScaleTransform(model);
}

void Doduvavere3DItem::Update() {
    DoduvavereGameItem::Update();
    const float step = engine::Time::fixedDeltaTime();
    // Takes off or adds a single turn, which is enough while a step stays under 360 degrees: 359
    // plus 3 becomes 2.
    auto wrap = [](float angle) {
        if (angle > 360) angle -= 360;
        if (angle < 0) angle += 360;
        return angle;
    };
    angle1 = wrap(angle1 + step * angle1Speed);
    angle2 = wrap(angle2 + step * angle2Speed);
    if (engine::Transform* model = coinTransform.get())
        model->setRotation(engine::QuaternionAngleAxis(angle1, axis1) *
                           engine::QuaternionAngleAxis(angle2, axis2));
}

void Doduvavere3DItem::Regenerate() {
    DoduvavereGameItem::Regenerate();
    auto randomAxis = [] {
        engine::Vector3 axis;
        for (int i = 0; i < 3; ++i) {
            // Every component is at least 0.1 in size, so the axis cannot have zero length and can
            // be normalized; the sign is drawn separately.
            const float magnitude = engine::Random::Range(0.1f, 1.0f);
            const bool positive = engine::Random::Range(0, 2) == 1;
            axis[i] = positive ? magnitude : -magnitude;
        }
        return glm::normalize(axis);
    };
    axis1 = randomAxis();
    axis2 = randomAxis();
}

}  // namespace DoduvavereGame
