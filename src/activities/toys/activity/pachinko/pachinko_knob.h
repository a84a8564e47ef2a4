#pragma once
// A pin of the pachinko board: it flashes and sounds when the ball strikes it, and fades back to
// its own colour. It rests in its own colour while the board is off.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collision2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

class PachinkoKnob : public engine::Component {
public:
    engine::Color hitColor{1, 1, 0, 1};
    float colorSpeed = 4;
    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Color originalColor = engine::Color::white();
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool started = false;
};
