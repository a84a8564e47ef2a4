#pragma once
// The punching bag: a bag hung on a spring from the point where it was placed. The player can pull
// it away, at most 40 units, and let it swing back; a touch sends the closest amoeba to punch it.

#include "engine/core/object.h"
#include "engine/physics/spring_joint2d.h"
#include "world/playground/playground_item.h"

class PunchingBagItem : public PlaygroundItem {
public:
    static constexpr float maxDist = 40;

    engine::Ref<engine::SpringJoint2D> springJoint;

    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void SetupForPlayground() override;
    bool HandleTouchDown(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;

    void Awake() override;

    // Where a drag to `position` moves the bag: no farther than 40 units from its anchor.
    engine::Vector2 LimitedDragPosition(engine::Vector2 position) const;

protected:
    void DragMovePosition(engine::Vector2 position) override;
};
