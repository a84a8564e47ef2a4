/*
 * Keeps colour and alpha as two separate key lists, so each can change at its own times. SetKeys
 * sorts both, and Evaluate depends on that order: it takes the first and last keys as the ends,
 * holds their values outside them and scans for the pair around the time in between.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

Gradient Gradient::FromTo(const Color& start, const Color& end) {
    Gradient g;
    g.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    // Stable, so keys sharing a time keep the order given and make a hard step: with red then blue
    // at 0.5, time 0.5 gives red and anything just later starts from blue.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color c = Color::white();
    if (!colorKeys_.empty()) {
        if (time <= colorKeys_.front().time) {
            c = colorKeys_.front().color;
        } else if (time >= colorKeys_.back().time) {
            c = colorKeys_.back().color;
        } else {
            for (size_t i = 1; i < colorKeys_.size(); ++i)
                if (time <= colorKeys_[i].time) {
                    const auto& a = colorKeys_[i - 1];
                    const auto& b = colorKeys_[i];
                    float span = b.time - a.time;
                    c = Color::Lerp(a.color, b.color, span > 0 ? (time - a.time) / span : 1.0f);
                    break;
                }
        }
    }
    float alpha = 1.0f;
    if (!alphaKeys_.empty()) {
        if (time <= alphaKeys_.front().time) {
            alpha = alphaKeys_.front().alpha;
        } else if (time >= alphaKeys_.back().time) {
            alpha = alphaKeys_.back().alpha;
        } else {
            for (size_t i = 1; i < alphaKeys_.size(); ++i)
                if (time <= alphaKeys_[i].time) {
                    const auto& a = alphaKeys_[i - 1];
                    const auto& b = alphaKeys_[i];
                    float span = b.time - a.time;
                    float t = span > 0 ? (time - a.time) / span : 1.0f;
                    // From alpha 1 at time 0 to alpha 0 at time 1, time 0.25 gives 0.75.
                    alpha = a.alpha + (b.alpha - a.alpha) * t;
                    break;
                }
        }
    }
    // Replaces whatever alpha the colour keys carried, which is why FromTo passes each colour's
    // alpha as a key too.
    c.a = alpha;
    return c;
}

}  // namespace engine
