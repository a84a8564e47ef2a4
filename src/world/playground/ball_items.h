#pragma once
// Balls: the playground items that amoebas chase. A `BallItem` can be dragged, and a touch on it
// sends the nearest amoeba after it with the chase-ball behaviour. A `RollingBallItem` also turns
// its visible ball as it moves, so that it seems to roll. Soap is a ball, the egg a rolling ball;
// they call these steps as their base steps.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "world/playground/playground_item.h"

class BallItem : public PlaygroundItem {
public:
    BallItem() = default;
    BallItem(const BallItem&) = default;

    // A touch starts the chase (a template or a kind may clear it).
    bool activateWhenTouched = true;

    void Start() override;
    bool HandleTouchDown(TouchInfo& info) override;
    // False without an amoeba or when the amoeba may not use the ball; otherwise the answer of the
    // amoeba's behaviour manager to a chase of this ball that replaces whatever it does.
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    bool ActivateBehavior(AmoebaMaker* amoeba, bool userInitiated) {
        return amoeba && ActivateBehavior(*amoeba, userInitiated);
    }
};

class RollingBallItem : public BallItem {
public:
    RollingBallItem() = default;
    RollingBallItem(const RollingBallItem&) = default;

    // Weight of the newest movement direction when the rolling axis is blended.
    static constexpr float newAxisWeight = 0.4f;

    engine::Ref<engine::MeshRenderer> ballRenderer;  // the visible ball, the object that turns
    bool hadFirstRotation = false;
    engine::Vector3 rotationAxis{0.0f};
    std::optional<engine::Vector3> prevPosition;

    // The first circle collider of the item or its children (inactive ones too), found on first
    // use and kept.
    engine::CircleCollider2D* circleCollider();
    void setCircleCollider(engine::CircleCollider2D* collider) {
        circleCollider_ = collider;
        lookedUpCollider_ = true;
    }

    void MovePositionOnBar(bool onBar) override;
    void LateUpdate() override { Roll(); }
    // One step of the roll: turns the ball by the way the item moved since the last step.
    void Roll();

private:
    engine::Ref<engine::CircleCollider2D> circleCollider_;
    bool lookedUpCollider_ = false;
};

// The plain ball the store sells: a rolling ball with a circle collider, a rigid body and a
// striped disc.
struct BallTemplates {
    static constexpr std::string_view PlainBall = "item_plainball";
    static constexpr std::string_view StripedBallSprite = "items/ball_striped";
    static constexpr float plainBallRadius = 1.5f;
    static void Register();
    // A spheroid around the origin, as deep as it is wide, whose picture is laid on from the
    // front: the picture's square maps onto the front view, so a rolled body slides its picture
    // round and keeps its outline. Each call makes a new mesh.
    static std::shared_ptr<engine::Mesh> FrontFacedSpheroid(float halfWidth, float halfHeight);
};
