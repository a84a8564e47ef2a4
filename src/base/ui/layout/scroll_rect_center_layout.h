#pragma once
// Arranges a scroll view's content: a single row of items is centred horizontally when narrower
// than the view (its items take the view's height), and a grid becomes two columns of cells
// sized from the view's width and centred vertically.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

class ScrollRectCenterLayout : public engine::Component {
public:
    bool expandHeightToFitScrollRect = true;
    float expandHeightPadding = 0.0f;
    float lastWidthForPadding = 0.0f;
    int lastNumChildren = -1;
    bool requiresPaddingAdjustment = true;

    engine::ui::ScrollRect* scrollRect();
    engine::ui::RectTransform* containerSizeReference();
    void setContainerSizeReference(engine::ui::RectTransform* rt) { containerSizeReference_ = rt; }

    bool RequiresLayout();
    void DoLayout();

    void Start() override { DoLayout(); }
    void OnRectTransformDimensionsChange() override { DoLayout(); }
    void LateUpdate() override;

private:
    bool WidthUnchanged();

    engine::Ref<engine::ui::ScrollRect> scrollRect_;
    engine::Ref<engine::ui::RectTransform> containerSizeReference_;
};
