#pragma once
// Horizontal room in a popup: a fraction of the screen width, or an exact width; setting one
// switches the other off (-1).

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"

class InfoHorizontalSpacer : public InfoPopupElement {
public:
    float widthFrac() const { return widthFrac_; }
    void setWidthFrac(float v) {
        widthFrac_ = v;
        exactWidth_ = -1.0f;
        DoLayout();
    }
    float exactWidth() const { return exactWidth_; }
    void setExactWidth(float v) {
        exactWidth_ = v;
        widthFrac_ = -1.0f;
        DoLayout();
    }

    void Start() override { DoLayout(); }

private:
    void DoLayout();

    float widthFrac_ = 0.0074f;
    float exactWidth_ = -1.0f;
};
