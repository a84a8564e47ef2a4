/*
 * Measures a container, collects the active children of the scroll content, and writes padding,
 * and for grids cell size and spacing, into the layout group the content carries. DoLayout holds
 * all the arithmetic and finishes by marking the content for rebuild, so the new values take
 * effect in the layout pass and not at once. The scroll view and container are looked up lazily
 * through their accessors.
 */
#include "base/ui/layout/scroll_rect_center_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;

ui::ScrollRect* ScrollRectCenterLayout::scrollRect() {
    if (!scrollRect_) scrollRect_ = gameObject().GetComponent<ui::ScrollRect>();
    return scrollRect_.get();
}

ui::RectTransform* ScrollRectCenterLayout::containerSizeReference() {
    // A container given through the setter wins; otherwise the component's own rectangle serves,
    // provided a scroll view sits on the same object.
    if (!containerSizeReference_)
        if (scrollRect()) containerSizeReference_ = &ui::RectTransform::Of(gameObject());
    return containerSizeReference_.get();
}

bool ScrollRectCenterLayout::WidthUnchanged() {
    ui::RectTransform* container = containerSizeReference();
    if (!container) return false;
    float width = container->rect().width;
    // The tolerance is relative, a millionth of the larger width, so rounding noise is ignored at
    // any scale; a width of 1000 allows 0.001.
    float tolerance = std::max(std::abs(width), std::abs(lastWidthForPadding)) * 1e-6f;
    return std::abs(width - lastWidthForPadding) <= tolerance;
}

bool ScrollRectCenterLayout::RequiresLayout() {
    if (requiresPaddingAdjustment || transform().childCount() != lastNumChildren) return true;
    return WidthUnchanged();
}

void ScrollRectCenterLayout::DoLayout() {
    requiresPaddingAdjustment = false;
    ui::RectTransform* container = containerSizeReference();
    if (!container) return;
    lastNumChildren = transform().childCount();
    ui::ScrollRect* scroll = scrollRect();
    ui::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;

    std::vector<engine::GameObject*> items;
    for (int i = 0; i < content->transform().childCount(); ++i) {
        engine::GameObject& child = content->transform().GetChild(i)->gameObject();
        // Inactive children take no room in a layout group, so counting them would push the
        // padding off centre.
        if (child.activeSelf()) items.push_back(&child);
    }

    if (auto* row = content->gameObject().GetComponent<ui::HorizontalLayoutGroup>()) {
        lastWidthForPadding = container->rect().width;
        float H = container->rect().height;
        float total = 0.0f;
        for (engine::GameObject* item : items) {
            auto* element = item->GetComponent<ui::LayoutElement>();
            if (!element) continue;
            if (expandHeightToFitScrollRect) {
                element->setMinHeight(H - expandHeightPadding);
                element->setPreferredHeight(H - expandHeightPadding);
            }
            total += element->preferredWidth();
        }
        // The guard matters: the size is unsigned, and subtracting one from zero would wrap to a
        // huge number.
        if (!items.empty()) total += row->spacing * float(items.size() - 1);
        // In a view 800 wide, three items of 200 with a spacing of 10 total 620, leaving 90 on
        // each side. A row wider than the view gets 0 and simply scrolls.
        int pad = int(std::max((lastWidthForPadding - total) * 0.5f, 0.0f));
        // Changed on a copy, so the top and bottom padding set on the group survive.
        ui::RectOffset padding = row->padding;
        padding.left = padding.right = pad;
        row->padding = padding;
        ui::LayoutRebuilder::MarkLayoutForRebuild(*content);
    }

    if (auto* grid = content->gameObject().GetComponent<ui::GridLayoutGroup>()) {
        float W = container->rect().width;
        lastWidthForPadding = W;
        // Worked in double, so that whole results (a padding of 185) are not cut to one less.
        double f = std::floor(double(W) * 0.05);
        // Three gaps of 5% (left, middle, right) come off the width and the rest is split in two.
        // A width of 1000 gives gaps of 50 and cells of 425 by 510.
        double g = std::floor((double(W) - 3.0 * f) * 0.5);
        grid->cellSize = {float(g), float(g * 1.2)};
        grid->spacing = {float(f), float(f)};
        // Rounds up, so five items need three rows.
        int rows = int(items.size() + 1) / 2;
        // Continuing with those cells, three rows and two gaps take 1630; a view 2000 high leaves
        // 185 above and below. Content taller than the view gets 0.
        double pad =
            std::max((double(container->rect().height) - (g * 1.2 * rows + f * (rows - 1))) * 0.5, 0.0);
        grid->padding = ui::RectOffset{int(f), int(f), int(pad), int(pad)};
        ui::LayoutRebuilder::MarkLayoutForRebuild(*content);
    }
}

void ScrollRectCenterLayout::LateUpdate() {
    if (!containerSizeReference()) return;
    if (requiresPaddingAdjustment || WidthUnchanged()) DoLayout();
}
