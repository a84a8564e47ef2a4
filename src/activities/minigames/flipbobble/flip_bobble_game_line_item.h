#pragma once
// The record line of Veri vad Uveduz: a line across the view at the height where the score passes
// the player's record, with its label.

#include "activities/minigames/flipbobble/flip_bobble_foreground_item.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace FlipBobbleGame {

class FlipBobbleGameLineItem : public FlipBobbleForegroundItem {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::Transform> line;
    engine::Ref<engine::ui::Canvas> canvas;

    // The drawn line, not the item's origin, lands on overrideY, and it spans the view.
    void Regenerate(std::optional<float> overrideX, std::optional<float> overrideY) override;
};

}  // namespace FlipBobbleGame
