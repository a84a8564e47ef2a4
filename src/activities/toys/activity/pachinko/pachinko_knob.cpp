/*
 * Flashes and sounds on a strike by setting the hit colour at once and letting Update ease it back
 * to the colour recorded in Start.
 */
#include "activities/toys/activity/pachinko/pachinko_knob.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

void PachinkoKnob::Start() {
    if (!renderer.get()) renderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!audioSource.get()) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::SpriteRenderer* look = renderer.get()) originalColor = look->color;
    started = true;
}

void PachinkoKnob::Update() {
    // Each frame covers a share of what is left: 20% at 0.05 seconds.
    if (engine::SpriteRenderer* look = renderer.get())
        look->color = engine::Color::Lerp(look->color, originalColor, colorSpeed * engine::Time::deltaTime());
}

void PachinkoKnob::OnDisable() {
    // Before Start, originalColor is still the default white and would overwrite the sprite's real
    // colour.
    if (!started) return;
    if (engine::SpriteRenderer* look = renderer.get()) look->color = originalColor;
}

void PachinkoKnob::OnCollisionEnter2D(const engine::Collision2D&) {
    if (!enabled()) return;
    if (engine::SpriteRenderer* look = renderer.get()) look->color = hitColor;
    if (engine::AudioSource* audio = audioSource.get()) audio->Play();
}
