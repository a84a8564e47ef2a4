#pragma once
// A crayon lying in the playground: a draggable toy that an amoeba carries in its head to the
// drawing book and draws with by its tip. A tap on it sends the closest amoeba to draw.

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "world/playground/playground_item.h"

class CrayonItem : public PlaygroundItem {
public:
    // Given by the scene: the crayon's body and the circle at its drawing end.
    engine::Ref<engine::PolygonCollider2D> crayonCollider;
    engine::Ref<engine::CircleCollider2D> tipCollider;
    // The unrotated size in world units, measured when the crayon is made.
    engine::Vector2 size{0.0f};

    void Awake() override;
    void Start() override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;

    engine::Vector2 PickupAnchorPosition() const { return engine::Vector2(0.0f); }
    // The end of the crayon, `offset` beyond it, that lies nearer `closest` in the plane.
    engine::Vector3 PickupPosition(float offset, engine::Vector3 closest) const;
    // Where the crayon draws.
    engine::Vector3 GetTipPosition() const;
};
