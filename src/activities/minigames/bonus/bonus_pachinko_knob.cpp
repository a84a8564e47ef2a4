/*
 * Sets the pin's colour at once on impact, then moves it a share of the remaining way to rest each
 * frame, so the fade starts fast, slows down and restarts with another hit.
 */
#include "activities/minigames/bonus/bonus_pachinko_knob.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void BonusPachinkoKnob::Awake() {
    if (!sprite) sprite = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void BonusPachinkoKnob::Update() {
    engine::SpriteRenderer* renderer = sprite.get();
    if (!renderer) return;
    renderer->color = engine::Color::Lerp(renderer->color, restColor, engine::Time::deltaTime() * colorSpeed);
}

void BonusPachinkoKnob::OnCollisionEnter2D(const engine::Collision2D&) {
    if (engine::SpriteRenderer* renderer = sprite.get()) renderer->color = hitColor;
}
