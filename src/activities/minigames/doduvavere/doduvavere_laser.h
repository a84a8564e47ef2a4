#pragma once
// The beam a destroyed laser source fires: it grows from its point to both sides for a time, then
// thins to nothing; every item its trigger touches is destroyed.

#include <vector>

#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"

namespace DoduvavereGame {

class DoduvavereLaser : public DoduvavereGameItem {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    engine::Vector3 leftEnd{0.0f}, rightEnd{0.0f};
    float duration = 1.5f;
    float remain = 0;
    float lengthSpeed = 1000;
    float heightSpeed = 300;
    float maxHeight = 40;
    float length = 0;
    float height = 0;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    bool running = false;

    DoduvavereLaser() = default;
    DoduvavereLaser(const DoduvavereLaser&) = default;

    void StartLaser();
    void StopLaser();
    void SetLinePoints();
    void StopAudio();

    void Awake() override;
    void Update() override;
};

}  // namespace DoduvavereGame
