#pragma once
// One paddle of the pong table. It keeps its fixed place across the table and a smoothed vertical
// speed, which the ball takes a little of when it hits the paddle. The table keeps the paddle on
// its axis and moves it for the player; an amoeba moves it by holding it with its head.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"

class PongPaddle : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    // Local units per second along the paddle's axis, smoothed over the physics steps.
    float yVelocity = 0;
    float newVelocityFrac = 0.8f;
    float previousY = 0;

    float YVelocity() const { return yVelocity; }
    float localX() const { return _localX; }
    // The collider's size in the table's units.
    engine::Vector2 PaddleSize() const;
    // The outer edge points of the paddle in the world: left and right of its centre.
    engine::Vector3 GetWorldLeftPosition() const;
    engine::Vector3 GetWorldRightPosition() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    float _localX = 0;
};
