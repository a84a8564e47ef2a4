#pragma once
// Gives an element the width and height of other elements by an ordered list of rules per
// dimension (take, at most, at least), each scaled by a multiplier.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class DimensionMatcher : public engine::Component {
public:
    enum class MatchType {
        Width = 0,
        Height = 1,
        AtMostWidth = 2,
        AtMostHeight = 3,
        AtLeastWidth = 4,
        AtLeastHeight = 5
    };

    struct MatchEntry {
        engine::Ref<engine::ui::RectTransform> matchElement;
        MatchType matchType = MatchType::Width;
        float matchMultiplier = 1.0f;
    };

    std::vector<MatchEntry> widthMatchesInOrder;
    std::vector<MatchEntry> heightMatchesInOrder;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void RecalculateSize();
    void ScaleAllHeights(float scale);
    void ScaleAllWidths(float scale);

    void Start() override { RecalculateSize(); }
    void OnRectTransformDimensionsChange() override { RecalculateSize(); }
};
