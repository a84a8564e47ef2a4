#pragma once
// Divides its element into a fixed number of equal grid cells, with spacings that are fractions
// of the screen height.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

class GridLayoutSizer : public engine::Component {
public:
    int columns = 1;
    int rows = 1;
    float xSpacingFrac = 0.01f;
    float ySpacingFrac = 0.01f;

    engine::ui::GridLayoutGroup* gridLayout();
    void setGridLayout(engine::ui::GridLayoutGroup* group) { gridLayout_ = group; }
    engine::ui::RectTransform* rectTransform();
    void setRectTransform(engine::ui::RectTransform* rt) { rectTransform_ = rt; }

    void DoLayout();

    void OnRectTransformDimensionsChange() override { DoLayout(); }

private:
    engine::Ref<engine::ui::GridLayoutGroup> gridLayout_;
    engine::Ref<engine::ui::RectTransform> rectTransform_;
    bool loggedBadCount_ = false;
};
