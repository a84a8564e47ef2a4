/*
 * Shows a string whole if it fits the rect's width, and otherwise cuts it from the end and adds
 * ellipses. fullText keeps the uncut string for every new fit, while the base class holds what is
 * drawn. Fitting waits for Awake and a canvas.
 */
#include "base/ui/text/ellipses_text.h"

#include "base/ui/text/utf8_text.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

void EllipsesText::Awake() {
    ui::Text::Awake();
    fullText = ui::Text::text();
    horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    verticalOverflow = resizeTextForBestFit ? ui::VerticalWrapMode::Truncate : ui::VerticalWrapMode::Overflow;
    awoken = true;
}

void EllipsesText::Start() {
    // The canvases lay out before the first fit, so the width is the real one.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
    UpdateText();
}

void EllipsesText::setText(std::string_view value) {
    // Set in full first, so something is shown even when UpdateText returns early.
    ui::Text::setText(value);
    fullText = std::string(value);
    UpdateText();
}

bool EllipsesText::FitsWidth(const std::string& str) {
    ui::RectTransform& rt = rectTransform();
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // Measures at the size best fit has chosen.
    if (resizeTextForBestFit) fontSize = fontSizeUsedForBestFit();
    auto settings = GetGenerationSettings({100000.0f, rt.rect().height});
    float preferred = ui::TextGenerator::GetPreferredWidth(str, settings);
    const ui::Canvas* c = canvas();
    float scale = c && c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
    // The measured width is in scaled pixels, the rect in canvas units: 300 at scale 2 needs 150.
    return rt.rect().width >= preferred / scale;
}

void EllipsesText::UpdateText() {
    if (!canvas() || !awoken) return;
    if (fullText.empty()) fullText = ui::Text::text();
    if (fullText.empty()) {
        ui::Text::setText(fullText);
        return;
    }
    if (FitsWidth(fullText)) {
        ui::Text::setText(fullText);
        return;
    }
    std::string shortened = fullText;
    while (true) {
        // Removes a whole code point, so no UTF-8 sequence is split; the trim then keeps blanks
        // from standing before the ellipses.
        utf8_text::PopCodePoint(shortened);
        utf8_text::TrimEndWhiteSpace(shortened);
        if (FitsWidth(shortened + ellipses)) {
            ui::Text::setText(shortened + ellipses);
            return;
        }
        // Ends the loop when nothing is left to cut: the ellipses are shown even if they do not
        // fit.
        if (shortened.empty()) {
            ui::Text::setText(ellipses);
            return;
        }
    }
}
