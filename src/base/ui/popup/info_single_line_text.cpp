/*
 * Measures the string and gives the same size to the text's rect and to the layout element, so the
 * surrounding layout reserves what the line needs. The text and layout setters end in DoLayout,
 * and SetUp looks up the parts on first use.
 */
#include "base/ui/popup/info_single_line_text.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

void InfoSingleLineText::SetUp() {
    if (text_) return;
    layoutElement_ = gameObject().GetComponent<ui::LayoutElement>();
    text_ = gameObject().GetComponentInChildren<ui::Text>(true);
    ui::Text* t = text_.get();
    if (!t) return;
    ApplyFont(*t, fontType);
    t->setColor(TextColor());
}

ui::Text* InfoSingleLineText::text() {
    SetUp();
    return text_.get();
}

ui::LayoutElement* InfoSingleLineText::layoutElement() {
    SetUp();
    return layoutElement_.get();
}

float InfoSingleLineText::PaddedScreenHeight() {
    // The padding counts above and below: a 20 pixel font with 0.1 gives 24.
    return FontScreenHeight(fontType) * (1.0f + 2.0f * vertPaddingFrac_);
}

void InfoSingleLineText::SetText(const std::string& value) {
    if (ui::Text* t = text()) t->setText(value);
    DoLayout(true);
}

void InfoSingleLineText::AlignTextCenter() {
    if (ui::Text* t = text()) t->alignment = ui::TextAnchor::UpperCenter;
}

void InfoSingleLineText::setVertPaddingFrac(float v) {
    vertPaddingFrac_ = v;
    DoLayout(true);
}

void InfoSingleLineText::setRightPadFrac(float v) {
    rightPadFrac_ = v;
    DoLayout(true);
}

void InfoSingleLineText::DoLayout(bool resizeText) {
    ui::Text* t = text();
    // Sizing can trigger OnRectTransformDimensionsChange, which calls back into this method; the
    // flag stops the recursion.
    if (!t || layingOut_) return;
    layingOut_ = true;
    float h = PaddedScreenHeight();
    // The huge width keeps the measurement free of any limit.
    float pw = ui::TextGenerator::GetPreferredWidth(t->text(), t->GetGenerationSettings({10000.0f, h}));
    // Right padding is a share of the padded height: 0.5 at height 24 adds 12.
    float w = pw + h * rightPadFrac_;
    if (resizeText) t->rectTransform().setSizeDelta({w, h});
    if (ui::LayoutElement* le = layoutElement_.get()) {
        le->setMinWidth(w);
        le->setPreferredWidth(w);
        le->setMinHeight(h);
        le->setPreferredHeight(h);
    }
    layingOut_ = false;
}
