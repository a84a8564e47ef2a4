#pragma once
// A title or a single line of text in a popup, as wide as its text and one padded font height
// high.

#include <string>

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"

class InfoSingleLineText : public InfoPopupElement {
public:
    FontType fontType = FontType::Content;

    void SetText(const std::string& text);
    void AlignTextCenter();
    float vertPaddingFrac() const { return vertPaddingFrac_; }
    void setVertPaddingFrac(float v);
    float rightPadFrac() const { return rightPadFrac_; }
    void setRightPadFrac(float v);
    // The font's pixel size with the padding above and below.
    float PaddedScreenHeight();

    engine::ui::Text* text();
    engine::ui::LayoutElement* layoutElement();

    void Awake() override { SetUp(); }
    void Start() override { DoLayout(true); }
    void OnRectTransformDimensionsChange() override { DoLayout(false); }

private:
    void SetUp();
    void DoLayout(bool resizeText);

    engine::Ref<engine::ui::LayoutElement> layoutElement_;
    engine::Ref<engine::ui::Text> text_;
    float vertPaddingFrac_ = 0.0f;
    float rightPadFrac_ = 0.0f;
    bool layingOut_ = false;
};
