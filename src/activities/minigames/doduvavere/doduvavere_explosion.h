#pragma once
// What a destroyed item leaves: particles sized to the item and a rising, fading "+points" label
// on the board's world canvas.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace DoduvavereGame {

class DoduvavereExplosion : public engine::Component {
public:
    engine::Ref<engine::ui::Text> scoreText;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    float sizeRadiusMultiplier = 0.5f;
    float textDuration = 1;
    float textRemain = 0;
    float alphaSpeed = 1;
    float moveSpeed = 5;

    DoduvavereExplosion() = default;
    DoduvavereExplosion(const DoduvavereExplosion&) = default;

    void Play(engine::ui::Canvas* worldCanvas, int score);
    void AdjustSize(engine::Vector2 worldSize);
    bool IsPlaying() const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace DoduvavereGame
