/*
 * Turns a touch into a push and a spin and hands them to the physics. Boost only adds to a waiting
 * force and torque; FixedUpdate spends them on the torso in the next physics step and clears them.
 * Awake records the pose of every node below the figure, and Restart, Pause and Unpause walk that
 * same record, so the assembly must be complete when Awake runs.
 */
#include "activities/minigames/flipbobble/flip_bobble_item.h"

#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"

namespace FlipBobbleGame {

using engine::Vector2;

void FlipBobbleItem::Awake() {
    remainingBoosts_ = startingBoosts;
    if (auto* found = GetComponentInParent<FlipBobbleController>(true)) controller = *found;
    particleSystems.clear();
    for (engine::ParticleSystem* emitter : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particleSystems.emplace_back(*emitter);
    StopParticles();
    if (auto* source = GetComponent<engine::AudioSource>()) talkAudioSource = *source;
    startInfo.clear();
    for (engine::Transform* node : gameObject().GetComponentsInChildren<engine::Transform>(true)) {
        StartInfo info;
        info.node = *node;
        info.localPosition = node->localPosition();
        info.localRotation = node->localRotation();
        info.localScale = node->localScale();
        if (auto* body = node->gameObject().GetComponent<engine::Rigidbody2D>()) info.rb = *body;
        startInfo.push_back(info);
    }
}

// Poses are put back in local terms, then passed to the physics before the waiting forces are
// dropped. Velocities are not touched here; Pause is what zeroes them.
void FlipBobbleItem::Restart() {
    remainingBoosts_ = startingBoosts;
    for (const StartInfo& info : startInfo) {
        engine::Transform* node = info.node.get();
        if (!node) continue;
        node->setLocalPosition(info.localPosition);
        node->setLocalRotation(info.localRotation);
        node->setLocalScale(info.localScale);
    }
    engine::Physics2D::SyncTransforms();
    ClearForces(true);
}

// The speeds are zeroed before the bodies leave the simulation, so after Unpause the figure starts
// from rest.
void FlipBobbleItem::Pause() {
    paused = true;
    for (const StartInfo& info : startInfo) {
        engine::Rigidbody2D* body = info.rb.get();
        if (!body) continue;
        body->setVelocity(Vector2(0.0f));
        body->setAngularVelocity(0);
        body->setSimulated(false);
    }
    ClearForces(true);
}

void FlipBobbleItem::Unpause() {
    paused = false;
    for (const StartInfo& info : startInfo)
        if (engine::Rigidbody2D* body = info.rb.get()) body->setSimulated(true);
    ClearForces(true);
}

// Physics moves the torso while the root stays where it was put, so the torso stands for the
// figure's place.
Vector2 FlipBobbleItem::GetPosition() const {
    const engine::Rigidbody2D* torso = torsoRB.get();
    const engine::Vector3 p = torso ? torso->transform().position() : transform().position();
    return Vector2(p.x, p.y);
}

void FlipBobbleItem::ClearForces(bool resetLastBoostTime) {
    torque = 0;
    force = Vector2(0.0f);
    // Minus infinity means no boost yet, which lets the next one through without waiting.
    if (resetLastBoostTime) lastBoostTime = -std::numeric_limits<double>::infinity();
}

bool FlipBobbleItem::IsBelowY(float y) const {
    return GetPosition().y + 10 < y;
}

// The emitters keep playing at a rate of zero, so that BoostParticles can throw its bursts through
// them.
void FlipBobbleItem::StopParticles() {
    for (const auto& held : particleSystems) {
        engine::ParticleSystem* emitter = held.get();
        if (!emitter) continue;
        emitter->rateOverTime = 0;
        emitter->Play();
    }
}

void FlipBobbleItem::BoostParticles(int count) {
    for (const auto& held : particleSystems)
        if (engine::ParticleSystem* emitter = held.get()) emitter->Emit(count);
}

// A boost too soon after the last is ignored silently; one with an empty stock plays the error
// sound and leaves the time of the last boost as it was.
void FlipBobbleItem::Boost() {
    const double now = engine::Time::time();
    if (lastBoostTime >= 0 && now - lastBoostTime < double(timeBetweenBoosts)) return;
    FlipBobbleController* game = controller.get();
    if (remainingBoosts_ < 1) {
        if (game) game->PlaySoundEffect(errorAudio, 1);
        return;
    }
    engine::Rigidbody2D* torso = torsoRB.get();
    const engine::Vector3 up3 = torso ? torso->transform().up() : transform().up();
    const Vector2 u(up3.x, up3.y);
    const bool leansLeft = u.x < 0;
    // A figure that points downward gets no upward push at all and is only pushed sideways and
    // spun.
    const Vector2 straightUp = u.y > 0 ? Vector2(0, 1) : Vector2(0.0f);
    // With multipliers of 1 and an up of (0.6, 0.8) the two pushes are (0, 60000) and (30000,
    // 40000), together (30000, 100000). The spin is negative as it leans right, which turns it
    // further that way.
    AddForce(straightUp * (upForce * boostForceMultiplier));
    AddForce(Vector2(u.x, std::max(u.y, 0.0f)) * (alongUpForce * boostForceMultiplier));
    AddTorque((leansLeft ? spinTorque : -spinTorque) * boostTorqueMultiplier);
    --remainingBoosts_;
    lastBoostTime = now;
    BoostParticles(boostParticlesCount);
    if (game && !boostAudio.empty())
        game->PlaySoundEffect(boostAudio[size_t(engine::Random::Range(0, int(boostAudio.size())))], 1);
    engine::AudioSource* voice = talkAudioSource.get();
    // A remark still being spoken is left to finish.
    if (!talkAudio.empty() && voice && !voice->isPlaying()) {
        voice->setClip(talkAudio[size_t(engine::Random::Range(0, int(talkAudio.size())))]);
        voice->setLoop(false);
        voice->Play();
    }
}

void FlipBobbleItem::FixedUpdate() {
    if (force == Vector2(0.0f) && torque == 0) return;
    if (paused) {
        ClearForces(true);
        return;
    }
    engine::Rigidbody2D* torso = torsoRB.get();
    // Without a torso the force and torque stay waiting.
    if (!torso) return;
    if (torque != 0) {
        torso->setAngularVelocity(0);
        torso->AddTorque(torque);
        torque = 0;
    }
    if (force != Vector2(0.0f)) {
        // Dropping the old velocity makes a boost equally strong whether the figure falls or
        // climbs. At a step of 1/50 s the factor of 50 cancels the step, so a force of 100000
        // gives a mass of 1000 a speed of 100.
        torso->setVelocity(Vector2(0.0f));
        torso->AddForce(force * forceStepFactor);
        force = Vector2(0.0f);
    }
}

}  // namespace FlipBobbleGame
