#pragma once
// A button in a popup: one screen fraction high, filling its column or, fitted, as wide as its
// text plus padding and standing left, centred or right in the column. A click tells the panel
// above it which button closed it.

#include <string>

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class InfoButton : public InfoPopupElement {
public:
    enum class HorizontalAlignment { Left = 0, Right = 1, Center = 2 };

    float heightFrac = 0.09f;  // of the screen height
    int buttonID = 0;          // a free tag for the panel's listeners
    float horzPadFrac = 0.5f;  // of the button's height, each side of a fitted text

    void SetText(const std::string& text);
    std::string GetText();
    HorizontalAlignment horizontalAlignment() const { return horizontalAlignment_; }
    void setHorizontalAlignment(HorizontalAlignment a);
    bool fitText() const { return fitText_; }
    void setFitText(bool fit);

    engine::ui::Button* button();
    engine::ui::Text* text();
    engine::ui::HorizontalLayoutGroup* horizontalLayoutGroup();
    engine::ui::LayoutElement* layoutElement();
    // The padding a layout would give now (tests and the benchmark read it).
    engine::ui::RectOffset ComputePadding();

    void Awake() override { SetUp(); }
    void Start() override { DoLayout(); }
    void OnRectTransformDimensionsChange() override { UpdatePadding(); }

private:
    void SetUp();
    void DoLayout();
    void UpdatePadding();

    engine::Ref<engine::ui::Button> button_;
    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayoutGroup_;
    engine::Ref<engine::ui::LayoutElement> layoutElement_;
    engine::Ref<engine::ui::Text> text_;
    engine::Ref<engine::ui::RectTransform> rectTransform_, textRectTransform_, buttonRectTransform_;
    HorizontalAlignment horizontalAlignment_ = HorizontalAlignment::Center;
    bool fitText_ = false;
    bool updating_ = false;
};
