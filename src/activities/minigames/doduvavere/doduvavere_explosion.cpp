/*
 * Sizes and plays the particles and drives the score label. Play can hand the label to the world
 * canvas, where it no longer follows this object's own state, so OnEnable, OnDisable and OnDestroy
 * pass that state on by hand. Update fades and lifts the label and hides it at zero alpha, while
 * IsPlaying looks at the particles alone.
 */
#include "activities/minigames/doduvavere/doduvavere_explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"

namespace DoduvavereGame {

void DoduvavereExplosion::Awake() {
    // Systems assigned beforehand are kept; otherwise the children's are gathered, inactive ones
    // included.
    if (!particleSystems.empty()) return;
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particleSystems.emplace_back(*system);
}

// The scale is half the diagonal times the multiplier: an item of 6 by 8 has a diagonal of 10, so
// 5 times 0.5 gives 2.5.
void DoduvavereExplosion::AdjustSize(engine::Vector2 worldSize) {
    const float r =
        std::sqrt(worldSize.x * worldSize.x + worldSize.y * worldSize.y) * 0.5f * sizeRadiusMultiplier;
    for (const auto& held : particleSystems)
        if (engine::ParticleSystem* system = held.get()) system->transform().setLocalScale({r, r, r});
}

void DoduvavereExplosion::Play(engine::ui::Canvas* worldCanvas, int score) {
    textRemain = textDuration;
    if (engine::ui::Text* label = scoreText.get()) {
        label->setText(engine::StringFormat("+{0}", score));
        if (worldCanvas) label->transform().SetParent(&worldCanvas->transform(), true);
        const engine::Vector3 at = transform().position();
        label->transform().setPosition({at.x, at.y, -8});
        // Update leaves a finished label transparent and inactive, so a replay has to undo both.
        engine::Color colour = label->color();
        colour.a = 1;
        label->setColor(colour);
        label->gameObject().SetActive(true);
    }
    gameObject().SetActive(true);
    for (const auto& held : particleSystems)
        if (engine::ParticleSystem* system = held.get()) system->Play();
}

bool DoduvavereExplosion::IsPlaying() const {
    return std::any_of(particleSystems.begin(), particleSystems.end(), [](const auto& held) {
        const engine::ParticleSystem* system = held.get();
        return system && system->isPlaying();
    });
}

void DoduvavereExplosion::Update() {
    engine::ui::Text* label = scoreText.get();
    if (!label) return;
    const float dt = engine::Time::deltaTime();
    engine::Color colour = label->color();
    // With alphaSpeed 1 and moveSpeed 5, the label fades out in one second and rises 5 units
    // meanwhile.
    colour.a = std::max(0.0f, colour.a - dt * alphaSpeed);
    label->setColor(colour);
    if (colour.a <= 0) label->gameObject().SetActive(false);
    label->transform().setPosition(label->transform().position() + engine::Vector3(0, dt * moveSpeed, 0));
}

void DoduvavereExplosion::OnEnable() {
    if (engine::ui::Text* label = scoreText.get()) label->gameObject().SetActive(true);
}

void DoduvavereExplosion::OnDisable() {
    if (engine::ui::Text* label = scoreText.get()) label->gameObject().SetActive(false);
}

void DoduvavereExplosion::OnDestroy() {
    if (engine::ui::Text* label = scoreText.get()) engine::Destroy(label->gameObject());
}

}  // namespace DoduvavereGame
