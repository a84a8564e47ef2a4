/*
 * DoLayout measures the text on one very wide line at the current height and gives that width to
 * the layout element as both minimum and preferred width. It is called every frame as well as on
 * start, enable and resize, so it remembers the height and string it last measured and returns
 * early while they hold.
 */
#include "base/ui/text/text_fit_width_layout_element.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

void TextFitWidthLayoutElement::Awake() {
    text = gameObject().GetComponent<ui::Text>();
    layoutElement = gameObject().GetComponent<ui::LayoutElement>();
}

void TextFitWidthLayoutElement::DoLayout() {
    ui::Text* t = text.get();
    ui::LayoutElement* le = layoutElement.get();
    if (!t || !le) return;
    float h = t->rectTransform().rect().height;
    // No height means the layout has not run yet. The remembered values stay untouched, so a later
    // Update tries again.
    if (h <= 0.0f) return;
    // The 0.01 tolerance keeps tiny float changes from causing a rebuild every frame. A change of
    // font size or style alone is not noticed here, as neither is compared.
    if (std::abs(h - calculatedForHeight) < 0.01f && t->text() == calculatedForString) return;
    // Stored before the rebuild below, so that if the rebuild changes this element's size and
    // calls DoLayout again, that inner call finds matching values and returns.
    calculatedForHeight = h;
    calculatedForString = t->text();
    ui::TextGenerator generator;
    // With 10000 units of width to spare, the height is what limits the best-fit size.
    generator.Populate(t->text(), t->GetGenerationSettings({10000.0f, h}));
    // The chosen size has to be set before the next line, which asks for fresh settings and
    // measures the width with them.
    if (t->resizeTextForBestFit) t->fontSize = generator.fontSizeUsedForBestFit();
    float width = ui::TextGenerator::GetPreferredWidth(t->text(), t->GetGenerationSettings({10000.0f, h}));
    le->setMinWidth(width);
    le->setPreferredWidth(width);
    // The parent is laid out again at once, so the new width takes effect now rather than on a
    // later layout pass.
    if (ui::RectTransform* parent = t->rectTransform().parentRect())
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}
