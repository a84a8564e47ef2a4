/*
 * Works out a width and a height from two rule lists and corrects its own rectangle by the
 * difference. It runs at start, after a size change and after either list is scaled.
 */
#include "base/ui/layout/dimension_matcher.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"

namespace ui = engine::ui;

namespace {

// Applies the rules in order to the result so far and gives nothing if no entry has an element.
// Width and Height replace the result, while a limit that comes first becomes the result itself.
// Width 300 then AtMostHeight 200 gives 200; in the reverse order it gives 300.
std::optional<float> Match(const std::vector<DimensionMatcher::MatchEntry>& entries) {
    using Type = DimensionMatcher::MatchType;
    std::optional<float> value;
    for (const auto& entry : entries) {
        const ui::RectTransform* element = entry.matchElement.get();
        if (!element) continue;
        float width = element->rect().width * entry.matchMultiplier;
        float height = element->rect().height * entry.matchMultiplier;
        switch (entry.matchType) {
            case Type::Width:
                value = width;
                break;
            case Type::Height:
                value = height;
                break;
            case Type::AtMostWidth:
                value = value ? std::min(*value, width) : width;
                break;
            case Type::AtMostHeight:
                value = value ? std::min(*value, height) : height;
                break;
            case Type::AtLeastWidth:
                value = value ? std::max(*value, width) : width;
                break;
            case Type::AtLeastHeight:
                value = value ? std::max(*value, height) : height;
                break;
        }
    }
    return value;
}

}  // namespace

void DimensionMatcher::RecalculateSize() {
    if (!rectTransform) rectTransform = &ui::RectTransform::Of(gameObject());
    ui::RectTransform& rt = *rectTransform;
    float width = rt.rect().width, height = rt.rect().height;
    float newWidth = Match(widthMatchesInOrder).value_or(width);
    float newHeight = Match(heightMatchesInOrder).value_or(height);
    // Stopping when the size already fits ends the chain of size-change callbacks.
    if (newWidth == width && newHeight == height) return;
    // The rectangle's size may include the span of its anchors, so the difference is added: from
    // 200 to 260 the delta grows by 60.
    rt.setSizeDelta(rt.sizeDelta() + engine::Vector2(newWidth - width, newHeight - height));
}

void DimensionMatcher::ScaleAllHeights(float scale) {
    for (auto& entry : heightMatchesInOrder) entry.matchMultiplier *= scale;
    RecalculateSize();
}

void DimensionMatcher::ScaleAllWidths(float scale) {
    for (auto& entry : widthMatchesInOrder) entry.matchMultiplier *= scale;
    RecalculateSize();
}
