#pragma once
// Vertical room in a popup column: a fraction of the screen height, or an exact height; setting
// one switches the other off (-1).

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"

class InfoVerticalSpacer : public InfoPopupElement {
public:
    float heightFrac() const { return heightFrac_; }
    void setHeightFrac(float v) {
        heightFrac_ = v;
        exactHeight_ = -1.0f;
        DoLayout();
    }
    float exactHeight() const { return exactHeight_; }
    void setExactHeight(float v) {
        exactHeight_ = v;
        heightFrac_ = -1.0f;
        DoLayout();
    }

    void Start() override { DoLayout(); }

private:
    void DoLayout();

    float heightFrac_ = 0.0074f;
    float exactHeight_ = -1.0f;
};
