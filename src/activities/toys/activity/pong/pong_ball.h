#pragma once
// The pong ball. While in play it keeps a steady speed across the table, never slower across it
// than half its speed and never flat along it; it sounds on the paddles and walls and takes a
// little of a moving paddle's motion when it hits it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"

class PongPaddle;

class PongBall : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    engine::Ref<PongPaddle> leftPaddle;
    engine::Ref<PongPaddle> rightPaddle;
    std::vector<engine::Ref<engine::GameObject>> walls;
    engine::Ref<engine::Rigidbody2D> rb;
    Clip leftPaddleHitAudio;
    Clip rightPaddleHitAudio;
    Clip wallHitAudio;
    bool initialMovementToRight = false;
    static constexpr float velocityMultiplier = 0.00001f;
    static constexpr float ballSpeed = 55;
    static constexpr float minXSpeed = 27.5f;
    static constexpr float minYSpeed = 9.2f;
    engine::Ref<engine::AudioSource> audioSource;
    float radius = 0;
    bool inPlay = false;
    engine::Ref<engine::Transform> tableTransform;

    float Radius() const { return radius; }
    bool IsInPlay() const { return inPlay; }
    void SetBallInPlay(bool inPlayValue);
    void PlaySound(const Clip& clip);

    // The speed rule on a velocity in the table's frame: 55 along its direction, then at least
    // 27.5 across the table and 9.2 along it. A zero part takes the serve's side (across) or the
    // sign drawn by `randomSign` (along: 0 gives +, 1 gives -).
    static engine::Vector2 LimitTableVelocity(engine::Vector2 velocity, bool initialMovementToRight,
                                              const std::function<int()>& randomSign);

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
