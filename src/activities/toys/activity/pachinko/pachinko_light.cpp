/*
 * Runs a repeating timer that sets the flash colour, then fades it each frame; enabling the lamp
 * restarts the timer.
 */
#include "activities/toys/activity/pachinko/pachinko_light.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void PachinkoLight::Start() {
    if (!renderer.get()) renderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (engine::SpriteRenderer* look = renderer.get()) originalColor = look->color;
    started = true;
    ResetFlash();
}

void PachinkoLight::OnEnable() {
    ResetFlash();
}

void PachinkoLight::Update() {
    engine::SpriteRenderer* look = renderer.get();
    elapsed += engine::Time::deltaTime();
    if (flashSeparation > 0 && elapsed >= flashSeparation) {
        if (look) look->color = flashColor;
        // Takes off whole periods but keeps the remainder, so a long frame does not shift the
        // rhythm: 2.3 with a separation of 1 leaves 0.3.
        elapsed -= std::floor(elapsed / flashSeparation) * flashSeparation;
    }
    if (look)
        look->color = engine::Color::Lerp(look->color, originalColor, colorSpeed * engine::Time::deltaTime());
}

void PachinkoLight::OnDisable() {
    if (!started) return;
    if (engine::SpriteRenderer* look = renderer.get()) look->color = originalColor;
}
