#pragma once
// Overrides the layout sizes of its object (minimum, preferred, flexible; negative leaves a size
// to the other elements), or takes the object out of its parent's layout.

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }

    void setIgnoreLayout(bool v) { ignoreLayout_ = v; }
    void setMinWidth(float v) { minWidth_ = v; }
    void setMinHeight(float v) { minHeight_ = v; }
    void setPreferredWidth(float v) { preferredWidth_ = v; }
    void setPreferredHeight(float v) { preferredHeight_ = v; }
    void setFlexibleWidth(float v) { flexibleWidth_ = v; }
    void setFlexibleHeight(float v) { flexibleHeight_ = v; }
    void setLayoutPriority(int v) { layoutPriority_ = v; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine::ui
