/*
 * Places a piece of scenery at or above the camera's view and moves it down as a followed
 * transform climbs. Regenerate switches the piece on, picks its scale, mirroring, place and depth,
 * and notes where the followed transform stands. LateUpdate then turns each later change of that
 * position into a smaller or larger shift, depending on depth.
 */
#include "activities/minigames/flipbobble/flip_bobble_background_item.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace FlipBobbleGame {

engine::Vector2 ViewSize(const engine::Camera& camera) {
    const engine::Vector3 low = camera.ViewportToWorldPoint(engine::Vector3(0, 0, 0));
    const engine::Vector3 high = camera.ViewportToWorldPoint(engine::Vector3(1, 1, 0));
    return engine::Vector2(std::abs(high.x - low.x), std::abs(high.y - low.y));
}

// A mirrored piece has a negative x scale, hence the absolute values. Without a collider the size
// is zero.
engine::Vector2 FlipBobbleBackgroundItem::BoxSize() const {
    const engine::BoxCollider2D* box = collider.get();
    if (!box) return engine::Vector2(0.0f);
    const engine::Vector3 scale = box->transform().lossyScale();
    return engine::Vector2(box->size().x * std::abs(scale.x), box->size().y * std::abs(scale.y));
}

void FlipBobbleBackgroundItem::UpdateCamDimensions() {
    if (const engine::Camera* camera = cam.get()) {
        const engine::Vector2 size = ViewSize(*camera);
        camWidth = size.x;
        camHeight = size.y;
    }
}

void FlipBobbleBackgroundItem::Regenerate(std::optional<float> overrideX, std::optional<float> overrideY) {
    gameObject().SetActive(true);
    UpdateCamDimensions();
    const float a = scaleRange.RandomValueInRange();
    const bool mirrored = engine::Random::Range(0, 2) == 0;
    transform().setLocalScale(engine::Vector3(mirrored ? -a : a, a, a));
    const engine::Vector2 box = BoxSize();
    const engine::Camera* camera = cam.get();
    const engine::Vector3 camPos = camera ? camera->transform().position() : engine::Vector3(0.0f);
    // With a view 10 wide and a box 2 wide this gives 6, so at the extremes the piece just touches
    // the view's side.
    const float spread = (box.x + camWidth) / 2;
    const float x = overrideX ? *overrideX : camPos.x + engine::Random::Range(-spread, spread);
    const float y = overrideY ? *overrideY : camHeight / 2 + box.y;
    zDistance = zRange.RandomValueInRange();
    transform().setPosition(engine::Vector3(x, y, zDistance));
    // Without this, the first LateUpdate would apply all the climbing done while the piece was off
    // as one jump.
    if (const engine::Transform* follow = followObject.get()) previousFollowPosition = follow->position();
}

bool FlipBobbleBackgroundItem::IsBelowY(float y) const {
    return transform().position().y < y - BoxSize().y / 2;
}

void FlipBobbleBackgroundItem::Inactivate() {
    gameObject().SetActive(false);
}

void FlipBobbleBackgroundItem::LateUpdate() {
    const engine::Transform* follow = followObject.get();
    if (!follow) return;
    const engine::Vector3 now = follow->position();
    const engine::Vector3 delta = now - previousFollowPosition;
    // At depth 0 a climb of 2 moves the piece down by 2, at depth 3 by 0.5. The depth must stay
    // above -1, where the divisor becomes zero.
    const float depth = zDistance + 1;
    transform().setPosition(transform().position() + engine::Vector3(0, -delta.y, -delta.z) / depth);
    previousFollowPosition = now;
}

}  // namespace FlipBobbleGame
