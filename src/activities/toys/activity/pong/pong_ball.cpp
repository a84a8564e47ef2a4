/*
 * Keeps a ball moving at a steady pace across the table and plays the sounds of its hits. Awake
 * finds the body, the audio source and the table; SetBallInPlay then switches the rest on or off.
 * While in play, each physics step reshapes the velocity through LimitTableVelocity, and
 * collisions add a paddle's push, which the next step turns mostly into a change of direction.
 */
#include "activities/toys/activity/pong/pong_ball.h"

#include <algorithm>
#include <cmath>

#include "activities/toys/activity/pong/pong_item.h"
#include "activities/toys/activity/pong/pong_paddle.h"
#include "engine/core/random.h"
#include "engine/physics/circle_collider2d.h"

using engine::Vector2;
using engine::Vector3;

void PongBall::Awake() {
    if (!rb.get()) rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!audioSource.get()) audioSource = gameObject().GetComponent<engine::AudioSource>();
    // Uses the x scale alone, so the radius holds for a ball scaled evenly.
    if (const auto* circle = gameObject().GetComponent<engine::CircleCollider2D>())
        radius = circle->radius() * transform().localScale().x;
    if (PongItem* table = gameObject().GetComponentInParent<PongItem>(true))
        tableTransform = &table->transform();
}

void PongBall::SetBallInPlay(bool inPlayValue) {
    inPlay = inPlayValue;
    // Starting play sets no velocity here; the next FixedUpdate gives a resting ball its first
    // one.
    if (inPlay) return;
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setVelocity(Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

void PongBall::PlaySound(const Clip& clip) {
    engine::AudioSource* source = audioSource.get();
    if (!source || !clip || !source->isActiveAndEnabled()) return;
    source->Stop();
    source->setClip(clip);
    source->Play();
}

// Scales to ballSpeed, then raises parts that are too small, so the result can be slightly faster
// than ballSpeed. With ballSpeed 10 and minYSpeed 2, (5, 0) becomes (10, 0) and then (10, 2) or
// (10, -2). The minimums keep the ball from bouncing for ever along one axis.
Vector2 PongBall::LimitTableVelocity(Vector2 velocity, bool initialMovementToRight,
                                     const std::function<int()>& randomSign) {
    const float length = std::hypot(velocity.x, velocity.y);
    // A ball at rest has no direction: both parts stay 0 and take the rules for an exact 0 below.
    Vector2 v = length > 0 ? velocity / length * ballSpeed : Vector2(0.0f);
    if (std::abs(v.x) < minXSpeed) {
        if (v.x == 0)
            v.x = initialMovementToRight ? minXSpeed : -minXSpeed;
        else
            v.x = std::copysign(minXSpeed, v.x);
    }
    if (std::abs(v.y) < minYSpeed) {
        if (v.y == 0)
            v.y = randomSign() == 0 ? minYSpeed : -minYSpeed;
        else
            v.y = std::copysign(minYSpeed, v.y);
    }
    return v;
}

void PongBall::FixedUpdate() {
    engine::Rigidbody2D* body = rb.get();
    engine::Transform* table = tableTransform.get();
    if (!inPlay || !body || !table) return;
    const Vector2 world = body->velocity();
    // The limits apply along the table's own axes, so the velocity goes into table space and back.
    const Vector3 local = table->InverseTransformVector(Vector3(world, 0.0f));
    const Vector2 limited = LimitTableVelocity(Vector2(local.x, local.y), initialMovementToRight,
                                               [] { return engine::Random::Range(0, 2); });
    const Vector3 back = table->TransformVector(Vector3(limited, 0.0f));
    body->setVelocity(Vector2(back.x, back.y));
}

void PongBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!inPlay) return;
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    PongPaddle* hitPaddle = nullptr;
    if (PongPaddle* left = leftPaddle.get(); left && &left->gameObject() == other) {
        PlaySound(leftPaddleHitAudio);
        hitPaddle = left;
    } else if (PongPaddle* right = rightPaddle.get(); right && &right->gameObject() == other) {
        PlaySound(rightPaddleHitAudio);
        hitPaddle = right;
    }
    // A moving paddle pushes the ball in proportion to its speed; one at rest adds nothing.
    if (hitPaddle) {
        if (engine::Rigidbody2D* body = rb.get())
            body->AddForce(Vector2(0, 1) * hitPaddle->yVelocity * velocityMultiplier,
                           engine::ForceMode2D::Impulse);
        return;
    }
    for (const auto& wall : walls)
        if (wall.get() == other) {
            PlaySound(wallHitAudio);
            return;
        }
}
