#pragma once
// The ball of the bonus pachinko. Before release it slides to and fro along the top of the board
// (its height and rotation locked); released, gravity takes it through the pins; its first touch
// of the floor under the slots decides the slot it landed in, once.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

class BonusPachinkoBall : public engine::Component {
public:
    enum class BallState { PreRelease = 0, Falling = 1, Ended = 2 };

    std::vector<std::shared_ptr<engine::AudioClip>> hitKnobAudioClips;
    std::shared_ptr<engine::AudioClip> hitWallAudioClip;
    engine::Ref<engine::BoxCollider2D> fullBoard;
    engine::Ref<engine::BoxCollider2D> endBoard;
    std::vector<engine::Ref<engine::SpriteRenderer>> gutters;
    bool hasTerminalGutterWalls = true;
    BallState currentState = BallState::PreRelease;
    float minPreReleaseBallX = 0.0f;
    float maxPreReleaseBallX = 0.0f;
    bool movingRight = true;
    int slot = -1;

    static constexpr float preReleaseBallHorzPadding = 0.1f;
    static constexpr float preReleaseBallSpeed = 60.0f;
    static constexpr float endBoardVelocityFactor = 0.75f;

    bool HasSlot() const { return slot >= 0; }
    bool HasReleased() const { return currentState != BallState::PreRelease; }
    int Slot() const { return slot; }

    void ReleaseBall();
    void MoveBallToLocalXPosition(float x, bool useMovePosition);
    void BallHitEndBoard();

    // The slot under a ball at world x, from the gutters' world x in ascending order: the gap
    // right of the last gutter left of the ball (less one with terminal walls, whose first
    // gutter is a wall). A ball found outside the walls lands in the nearest slot: the result
    // always names one of the board's slots.
    static int LandingSlot(const std::vector<float>& gutterXs, float ballX, bool hasTerminalGutterWalls);

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> audioSource_;
    engine::Ref<engine::Rigidbody2D> body_;
};
