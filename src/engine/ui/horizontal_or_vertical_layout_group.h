#pragma once
// Children in a row or a column with spacing; optionally the group sets their sizes from their
// layout sizes and lets them grow into spare room.

#include "engine/ui/layout_group.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

protected:
    void AppendSettings(std::vector<float>& out) const override {
        out.insert(out.end(),
                   {spacing, float(childForceExpandWidth), float(childForceExpandHeight),
                    float(childControlWidth), float(childControlHeight), float(reverseArrangement)});
    }

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace engine::ui
