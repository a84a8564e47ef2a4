#pragma once
// The pachinko board's ball, an item of its own so that the player drags it like any item. While
// it lies within the board's outline and is not dragged, the board pulls it towards its bottom
// edge, whatever the playground's gravity. An amoeba's head takes it on contact: the board hides
// it and brings it back later.

#include <string>

#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/playground/playground_item.h"

class PachinkoItem;

class PachinkoBallItem : public PlaygroundItem {
public:
    // Template settings.
    engine::Ref<PachinkoItem> pachinkoItem;

    static constexpr float ballForce = 2500.0f;
    static constexpr float maxLifetime = 0.0f;
    static const AmoebaStateDynamics::StateUnits& awardUnitsPerItem();

    engine::Ref<engine::BoxCollider2D> pachinkoBoxCollider;
    engine::Ref<engine::Rigidbody2D> pachinkoRB;
    float currentLifetime = maxLifetime;

    bool BallIsInside() const { return ballInside; }
    // Whether the world point lies within the board's outline (its box size about its origin).
    bool IsInsideBoard(engine::Vector3 worldPosition) const;
    bool ReduceLifetime(float seconds);
    void RestoreLifetime() { currentLifetime = maxLifetime; }
    // Hands the finger of `info` to the ball: the same finger now drags it.
    void ForceStartDragging(const TouchInfo& info);

    bool ActivateBehavior(AmoebaMaker&, bool) override { return false; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void TakeBoard();
    bool ballInside = true;
};
