#pragma once
// Easing curves for UI animations: progress 0..1 in, eased progress out (the back and elastic
// curves overshoot).

namespace engine::ui {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce
};

float Evaluate(Ease ease, float t);

}  // namespace engine::ui
