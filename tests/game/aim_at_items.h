#pragma once
// Where a whole-game test's touches on a playground item go: the game puts bought items down at a
// free place of its choosing, and their neighbours push them about, so a test aims at where the
// item stands now rather than at fixed pixels.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "script_steps.h"
#include "world/playground/playground_item.h"

namespace game_run {

// A view pixel on the item: the middle of its largest solid collider, when that middle lies on
// the collider; the item's own position otherwise.
inline engine::Vector2 PixelOnItem(const PlaygroundItem& item) {
    engine::Vector3 at = item.transform().position();
    float largest = 0;
    for (engine::Collider2D* collider :
         item.gameObject().GetComponentsInChildren<engine::Collider2D>(false)) {
        if (!collider || collider->isTrigger() || !collider->isInWorld()) continue;
        const engine::Bounds2D box = collider->bounds();
        const float area = box.size().x * box.size().y;
        if (area > largest && collider->OverlapPoint(box.center())) {
            largest = area;
            at = engine::Vector3(box.center(), at.z);
        }
    }
    return PixelOf(at);
}

}  // namespace game_run
