/*
 * Runs one beam from start to end: StartLaser resets its size and time, Update lengthens it while
 * time remains and thins it afterwards, and SetLinePoints passes length and height on to the line,
 * the sound's volume and the trigger box. When the height reaches zero the object is switched off.
 * Awake gathers the box and the particle systems, so it has to run before the first StartLaser.
 */
#include "activities/minigames/doduvavere/doduvavere_laser.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace DoduvavereGame {

void DoduvavereLaser::Awake() {
    DoduvavereGameItem::Awake();
    setPlaySoundsOnSelf(true);
    if (auto* box = gameObject().GetComponentInChildren<engine::BoxCollider2D>(true)) boxCollider = *box;
    particleSystems.clear();
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particleSystems.emplace_back(*system);
    StopLaser();
}

void DoduvavereLaser::StopLaser() {
    running = false;
    for (const auto& held : particleSystems)
        if (engine::ParticleSystem* system = held.get()) system->Stop();
    if (engine::LineRenderer* line = lineRenderer.get()) line->gameObject().SetActive(false);
}

// Stopping first ends a run still in progress, so a second call starts again from zero length and
// full height.
void DoduvavereLaser::StartLaser() {
    StopLaser();
    running = true;
    length = 0;
    height = maxHeight;
    remain = duration;
    leftEnd = rightEnd = transform().position();
    gameObject().SetActive(true);
    if (engine::LineRenderer* line = lineRenderer.get()) line->gameObject().SetActive(true);
    SetLinePoints();
    for (const auto& held : particleSystems)
        if (engine::ParticleSystem* system = held.get()) system->Play();
    if (engine::AudioSource* source = audioSource.get()) {
        source->Stop();
        source->Play();
    }
}

void DoduvavereLaser::Update() {
    DoduvavereGameItem::Update();
    if (!running) return;
    const float dt = engine::Time::deltaTime();
    remain -= dt;
    if (remain >= 0) {
        height = std::min(height + dt * heightSpeed, maxHeight);
        length += dt * lengthSpeed;
    } else {
        // With maxHeight 4 and heightSpeed 300, a frame of 1/60 s takes off 5, so such a beam is
        // gone in one step.
        height = std::max(height - dt * heightSpeed, 0.0f);
    }
    const engine::Vector3 at = transform().position();
    leftEnd = at + engine::Vector3(-1, 0, 0) * (length / 2);
    rightEnd = leftEnd + engine::Vector3(1, 0, 0) * length;
    SetLinePoints();
    if (remain <= 0 && height <= 0) {
        gameObject().SetActive(false);
        StopLaser();
    }
}

void DoduvavereLaser::SetLinePoints() {
    leftEnd.z = 0;
    rightEnd.z = 0;
    if (engine::LineRenderer* line = lineRenderer.get()) {
        const engine::Vector3 points[2] = {leftEnd, rightEnd};
        line->SetPositions(points);
        line->startWidth = height;
        line->endWidth = height;
    }
    if (engine::AudioSource* source = audioSource.get())
        source->setVolume(maxHeight > 0 ? height / maxHeight : 0);
    if (engine::BoxCollider2D* box = boxCollider.get()) {
        const float width = length > 0 ? length : 0.01f;
        const engine::Vector2 size = box->size();
        const float worldScaleX = box->transform().lossyScale().x;
        // size.x cancels out, leaving width / worldScaleX: a beam 30 long under a scale of 2 gets
        // a box 15 wide. The test avoids dividing by zero and then leaves the box as it was.
        if (size.x != 0 && worldScaleX != 0) box->setSize({width / (size.x * worldScaleX) * size.x, size.y});
    }
}

void DoduvavereLaser::StopAudio() {
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

}  // namespace DoduvavereGame
