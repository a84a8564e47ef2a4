/*
 * Measures a paddle's size and side points and keeps its smoothed speed along its axis. Awake
 * finds the body and the box unless they were already given, Start records the resting place, and
 * FixedUpdate then compares y with that of the step before.
 */
#include "activities/toys/activity/pong/pong_paddle.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

using engine::Vector2;
using engine::Vector3;

Vector2 PongPaddle::PaddleSize() const {
    const engine::BoxCollider2D* box = boxCollider.get();
    const Vector3& scale = transform().localScale();
    const Vector2 size = box ? box->size() : Vector2(0.0f);
    return {size.x * scale.x, size.y * scale.y};
}

Vector3 PongPaddle::GetWorldLeftPosition() const {
    const engine::BoxCollider2D* box = boxCollider.get();
    const float halfWidth = box ? box->size().x / 2 : 0.0f;
    return transform().TransformPoint(Vector3(-halfWidth, 0, 0));
}

Vector3 PongPaddle::GetWorldRightPosition() const {
    const engine::BoxCollider2D* box = boxCollider.get();
    const float halfWidth = box ? box->size().x / 2 : 0.0f;
    return transform().TransformPoint(Vector3(halfWidth, 0, 0));
}

void PongPaddle::Awake() {
    if (!rb.get()) rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!boxCollider.get()) boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
}

void PongPaddle::Start() {
    _localX = transform().localPosition().x;
    previousY = transform().localPosition().y;
}

void PongPaddle::FixedUpdate() {
    const float step = engine::Time::deltaTime();
    const float y = transform().localPosition().y;
    // With the default 0.8, a move of 0.2 in a 0.02 s step is 10 units a second: from rest
    // yVelocity becomes 8, then 9.6 after a second such step. The test keeps a zero step from
    // dividing by zero.
    if (step > 0) yVelocity = (y - previousY) / step * newVelocityFrac + yVelocity * (1 - newVelocityFrac);
    previousY = y;
}
