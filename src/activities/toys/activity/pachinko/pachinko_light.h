#pragma once
// A lamp of the pachinko board: it flashes once every `flashSeparation` seconds, `firstDelay`
// after being switched on, so that lamps with different delays chase one another.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

class PachinkoLight : public engine::Component {
public:
    float firstDelay = 0;
    engine::Color flashColor{1, 1, 0, 1};
    float flashSeparation = 1;
    float colorSpeed = 8;
    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Color originalColor = engine::Color::white();
    float elapsed = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ResetFlash() { elapsed = flashSeparation - firstDelay; }
    bool started = false;
};
