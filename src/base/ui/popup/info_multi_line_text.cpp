/*
 * Wraps a text to a fraction of the screen width, measures its height and writes both into the
 * layout element. SetText and Start also resize the text's own rectangle, while a reported
 * rectangle change updates the layout sizes alone.
 */
#include "base/ui/popup/info_multi_line_text.h"

#include "base/shell/input/camera_manager.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

ui::Text* InfoMultiLineText::text() {
    if (!text_) {
        text_ = gameObject().GetComponentInChildren<ui::Text>(true);
        if (ui::Text* t = text_.get()) {
            // Colour and font are applied once, when the text is first found, so a change of
            // fontType after that does not reach the text.
            t->setColor(TextColor());
            ApplyFont(*t, fontType);
        }
    }
    return text_.get();
}

ui::LayoutElement* InfoMultiLineText::layoutElement() {
    if (!layoutElement_) layoutElement_ = gameObject().GetComponent<ui::LayoutElement>();
    return layoutElement_.get();
}

void InfoMultiLineText::SetText(const std::string& value) {
    if (ui::Text* t = text()) t->setText(value);
    DoLayout(true);
}

std::string InfoMultiLineText::GetText() {
    ui::Text* t = text();
    return t ? t->text() : std::string();
}

void InfoMultiLineText::AlignTextCenter() {
    if (ui::Text* t = text()) t->alignment = ui::TextAnchor::UpperCenter;
}

void InfoMultiLineText::DoLayout(bool resizeText) {
    ui::Text* t = text();
    if (!t || layingOut_) return;
    // The sizes written below can raise another rectangle change, which calls this method again;
    // the flag stops it.
    layingOut_ = true;
    float w = widthFrac_ * float(CameraManager::screenWidth());
    float ph = ui::TextGenerator::GetPreferredHeight(t->text(), t->GetGenerationSettings({w, 100000.0f}));
    float h = ph + heightPadFrac * float(engine::Screen::height());
    if (resizeText) t->rectTransform().setSizeDelta({w, h});
    if (ui::LayoutElement* le = layoutElement()) {
        le->setMinWidth(w);
        le->setPreferredWidth(w);
        le->setMinHeight(h);
        le->setPreferredHeight(h);
    }
    layingOut_ = false;
}
