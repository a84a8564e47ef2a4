#pragma once
// One pin of the bonus pachinko board: it flashes to its hit colour when anything strikes it and
// eases back to its rest colour.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

class BonusPachinkoKnob : public engine::Component {
public:
    engine::Color restColor{1, 1, 1, 1};
    engine::Color hitColor{1, 0, 0, 1};
    float colorSpeed = 7.0f;
    engine::Ref<engine::SpriteRenderer> sprite;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
