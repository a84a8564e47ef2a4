/*
 * Takes a barrier through one life on two clocks: Update counts down the time it stands, while
 * FixedUpdate eases its scale towards a target factor of 1 or 0. Restart begins a life, and
 * BeginScaleOut, called when the time is up, turns the target to 0. Once the shrink ends, the
 * object is switched off and its owner is told, so that Restart can use it again.
 */
#include "activities/minigames/stupidfish/ground_barrier.h"

#include "activities/minigames/mini_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace StupidFishGame {

void GroundBarrier::Awake() {
    initialScale = transform().localScale();
    if (auto* source = GetComponent<engine::AudioSource>()) audioSource = *source;
}

void GroundBarrier::Start() {
    // A barrier raised by its owner before its first frame keeps that start (it may already be
    // shrinking); one placed in the scene starts where it stands.
    if (restarted_) return;
    const engine::Vector3 here = transform().position();
    Restart(engine::Vector2(here.x, here.y));
}

void GroundBarrier::Restart(engine::Vector2 worldPos) {
    restarted_ = true;
    scalingOut = false;
    aliveRemain = aliveDuration;
    // Growth starts near zero and FixedUpdate carries it up to initialScale, which Awake must have
    // recorded before this line changes the scale.
    transform().setLocalScale(engine::Vector3(0.01f, 0.01f, initialScale.z));
    targetScaleMul = 1;
    transform().setPosition(engine::Vector3(worldPos, transform().position().z));
    gameObject().SetActive(true);
    if (audioSource.get() && !beginSounds.empty())
        MiniGame::MiniGameManager::PlaySoundEffect(
            beginSounds[size_t(engine::Random::Range(0, int(beginSounds.size())))], audioSource.get(), 1.0f);
}

void GroundBarrier::BeginScaleOut() {
    scalingOut = true;
    targetScaleMul = 0;
    if (autoScalingOutCallback) autoScalingOutCallback(this);
}

// Leaves scalingOut and aliveRemain as they are; Restart resets both.
void GroundBarrier::InactivateWithoutCallback() {
    transform().setLocalScale(engine::Vector3(0.01f, 0.01f, initialScale.z));
    targetScaleMul = 1;
    gameObject().SetActive(false);
}

void GroundBarrier::Update() {
    if (aliveRemain < 0) return;
    aliveRemain -= engine::Time::deltaTime();
    if (aliveRemain <= 0) {
        // Below zero it never counts again.
        aliveRemain = -1;
        BeginScaleOut();
    }
}

void GroundBarrier::FixedUpdate() {
    const engine::Vector3 target(initialScale.x * targetScaleMul, initialScale.y * targetScaleMul,
                                 initialScale.z);
    engine::Vector3 scale = transform().localScale();
    if (scale == target) return;
    const float rate = targetScaleMul < 0.5f ? scaleOutSpeed : scaleInSpeed;
    const float t = std::min(1.0f, engine::Time::fixedDeltaTime() * rate);
    scale = scale + (target - scale) * t;
    const engine::Vector3 d = scale - target;
    // Easing alone only creeps closer, so within about 0.03 of the target the scale jumps onto it,
    // which also lets the equality test above end the work.
    const bool snapped = d.x * d.x + d.y * d.y + d.z * d.z < 0.001f;
    transform().setLocalScale(snapped ? target : scale);
    if (snapped && scalingOut) {
        // Switched off first, so a callback that calls Restart is not undone afterwards.
        InactivateWithoutCallback();
        if (autoInactivatedCallback) autoInactivatedCallback(this);
    }
}

}  // namespace StupidFishGame
