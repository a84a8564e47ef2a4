#pragma once
// Base of the layout groups: padding, where the children sit when they do not fill the group,
// and the children it arranges (active ones that do not ignore layout).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup, public ILayoutSettings {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    bool LayoutSettingsChanged() override;

protected:
    // The settings of a kind of group beyond padding and alignment, as numbers.
    virtual void AppendSettings(std::vector<float>& /*out*/) const {}
    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }
    // The children arranged in this layout pass (found again at each horizontal calculation).
    std::vector<RectTransform*> rectChildren() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0 (left or top) to 1 (right or bottom).
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    std::vector<Ref<RectTransform>> children_;
    std::vector<float> laidOut_, looking_;  // the settings at the last look, and the room to compare
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace engine::ui
