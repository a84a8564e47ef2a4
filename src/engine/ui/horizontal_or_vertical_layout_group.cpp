/*
 * Measures and places children for both rows and columns, with the axis and the direction as
 * parameters. CalcAlongAxis sums or maximises the child sizes and stores the group's totals;
 * SetChildrenAlongAxis later reads those totals back to share out the real size, so measuring an
 * axis must come before placing it. Both get child sizes from GetChildSizes with the same flags,
 * which keeps the totals consistent with the sizes handed out.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/ui/layout_utility.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child the group does not size counts with its present size as both minimum and preferred,
    // so its slot cannot shrink below it.
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child a flexible share of at least 1, even one whose own size is
    // not controlled; in that case its slot grows and the child does not.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when measuring across the direction of the layout: height (axis 1) for a row, width
    // (axis 0) for a column.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a spacing after every child, but there is none after the last. An empty
        // group added none, hence the check.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may prefer less than its minimum; this keeps the total preferred size from falling
    // below the total minimum.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform().rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (alongOtherAxis) {
        float innerSize = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Across the layout each child is fitted on its own. With 200 inside the padding, a
            // minimum of 50 and a preferred size of 80, it gets 80, or the full 200 when flexible.
            // The inner max keeps the upper bound from dropping below the minimum, which
            // std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = float(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    // Spare room goes to the flexible children by weight: a size of 300 with 200 preferred and a
    // total flexible of 2 gives 50 per unit. If nothing is flexible, the whole block is shifted by
    // the alignment instead.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           float(axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // When room is short, all children move from minimum to preferred by the same fraction: totals
    // of 100 and 300 in a size of 200 give 0.5. Equal totals are skipped, as they would divide by
    // zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                       0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // An uncontrolled child keeps its size and is aligned within its slot: 100 wide in a
            // slot of 200 with alignment 0.5 is moved by 50.
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine::ui
