/*
 * Holds fixed sizes for the layout system to read and asks for a new layout when one of them
 * changes. The setters share Set, which stores the value and then marks the canvas above the
 * object. The values do not depend on children, so the calculation steps keep their empty
 * defaults.
 */
#pragma once
// Overrides the layout sizes of its object (minimum, preferred, flexible; negative leaves a size
// to the other elements), or takes the object out of its parent's layout.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/layout_rebuilder.h"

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
    // The default of 1 beats the 0 of ILayoutElement: with a preferred width of 100 here and 250
    // from a layout group on the same object, 100 wins.
    int layoutPriority() const override { return layoutPriority_; }

    void setIgnoreLayout(bool v) { Set(ignoreLayout_, v); }
    void setMinWidth(float v) { Set(minWidth_, v); }
    void setMinHeight(float v) { Set(minHeight_, v); }
    void setPreferredWidth(float v) { Set(preferredWidth_, v); }
    void setPreferredHeight(float v) { Set(preferredHeight_, v); }
    void setFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void setFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    void setLayoutPriority(int v) { Set(layoutPriority_, v); }

private:
    template <class V>
    void Set(V& field, V value) {
        // Writing the same value again, even each frame, asks for no layout.
        if (field == value) return;
        field = value;
        LayoutRebuilder::MarkLayoutForRebuild(gameObject());
    }

    bool ignoreLayout_ = false;
    // Negative means unset, and LayoutUtility passes over it; 0 is a real size and can win.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine::ui
