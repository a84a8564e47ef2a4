/*
 * Hangs the bag on a spring whose connected anchor is the point where it was placed. That anchor
 * is shared by placing, which sets it, and dragging, which measures its limit from it. A touch
 * also starts PunchingBagBehavior on an amoeba, with this bag as the parameter.
 */
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"

#include <glm/glm.hpp>

#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "engine/core/game_object.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Vector2;
using engine::Vector3;

void PunchingBagItem::Awake() {
    PlaygroundItem::Awake();
    springJoint = gameObject().GetComponent<engine::SpringJoint2D>();
    SetDraggable(true, true, false, true);
}

void PunchingBagItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    PlaygroundItem::SetPlaygroundPosition(position, inPlaygroundMode);
    if (engine::SpringJoint2D* spring = springJoint.get()) {
        // Automatic configuration is turned off first, so that the joint keeps the anchor given
        // here and pulls the bag back to its new place.
        spring->setAutoConfigureConnectedAnchor(false);
        spring->setConnectedAnchor(Vector2(position.x, position.y));
    }
}

Vector2 PunchingBagItem::LimitedDragPosition(Vector2 position) const {
    const engine::SpringJoint2D* spring = springJoint.get();
    if (!spring) return position;
    const Vector2 anchor = spring->connectedAnchor();
    Vector2 offset = position - anchor;
    const float length = glm::length(offset);
    // With the anchor at (10, 0), a drag to (110, 0) is 100 away, is scaled by 0.4 and ends at
    // (50, 0). A zero offset never reaches the division.
    if (length > maxDist) offset *= maxDist / length;
    return anchor + offset;
}

void PunchingBagItem::DragMovePosition(Vector2 position) {
    const engine::SpringJoint2D* spring = springJoint.get();
    // A drag exactly onto the anchor has no direction to keep: the bag stays where it is.
    if (spring && position == spring->connectedAnchor()) return;
    PlaygroundItem::DragMovePosition(LimitedDragPosition(position));
}

void PunchingBagItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
}

bool PunchingBagItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
    // The touch is reported as handled even if no amoeba was found or the behaviour did not start.
    return true;
}

bool PunchingBagItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager &&
           manager->ReplaceActiveBehaviors<PunchingBagBehavior>(userInitiated, &gameObject(), true);
}
