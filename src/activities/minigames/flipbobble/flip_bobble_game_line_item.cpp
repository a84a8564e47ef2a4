/*
 * Fits the record line to the view and then leaves its placing to the pickup code. The widening
 * comes before the base call, because that call may clone this object into its copy, and the
 * labels' cameras are set after it, when the copy exists.
 */
#include "activities/minigames/flipbobble/flip_bobble_game_line_item.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace FlipBobbleGame {

void FlipBobbleGameLineItem::Regenerate(std::optional<float> overrideX, std::optional<float> overrideY) {
    gameObject().SetActive(true);
    UpdateCamDimensions();
    engine::Transform* drawn = line.get();
    const engine::BoxCollider2D* box = collider.get();
    if (drawn && box) {
        const float boxWidth = box->size().x * std::abs(box->transform().lossyScale().x);
        if (boxWidth > 0) {
            engine::Vector3 scale = drawn->localScale();
            // The box is measured with the line's present scale, so repeating the call is
            // harmless: a box 20 wide in a view 140 wide is scaled by 7, and next time by 1.
            scale.x *= camWidth / boxWidth;
            drawn->setLocalScale(scale);
        }
    }
    if (engine::ui::Canvas* label = canvas.get()) {
        engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(label->gameObject());
        rect.setSizeDelta(engine::Vector2(camWidth, rect.sizeDelta().y));
    }
    std::optional<float> y = overrideY;
    if (overrideY && drawn) y = *overrideY - (drawn->position().y - transform().position().y);
    FlipBobbleForegroundItem::Regenerate(overrideX, y);
    // Each label is drawn for the camera its line rides with.
    if (engine::ui::Canvas* label = canvas.get()) label->worldCamera = cam;
    if (auto* copy = dynamic_cast<FlipBobbleGameLineItem*>(matchItem.get()))
        if (engine::ui::Canvas* label = copy->canvas.get()) label->worldCamera = matchCam;
}

}  // namespace FlipBobbleGame
