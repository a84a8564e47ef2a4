#pragma once
// A wrapped text in a popup: a fixed fraction of the screen width wide, as high as its lines.

#include <string>

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"

class InfoMultiLineText : public InfoPopupElement {
public:
    FontType fontType = FontType::Content;
    float heightPadFrac = 0.0f;  // of the engine's current screen height

    void SetText(const std::string& text);
    std::string GetText();
    void AlignTextCenter();
    float FontScreenHeight() const { return InfoPopupElement::FontScreenHeight(fontType); }
    float widthFrac() const { return widthFrac_; }
    void setWidthFrac(float v) { widthFrac_ = v; }

    engine::ui::Text* text();
    engine::ui::LayoutElement* layoutElement();

    void Start() override { DoLayout(true); }
    void OnRectTransformDimensionsChange() override { DoLayout(false); }

private:
    void DoLayout(bool resizeText);

    engine::Ref<engine::ui::LayoutElement> layoutElement_;
    engine::Ref<engine::ui::Text> text_;
    float widthFrac_ = 0.3f;
    bool layingOut_ = false;
};
