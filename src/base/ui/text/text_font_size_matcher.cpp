/*
 * The text's own best fit is switched off and its size is copied from matchText instead. If either
 * rectangle has no area yet, requiresRecalculate is raised and Update and LateUpdate call
 * RecalculateFontSize until it succeeds. After that the size is worked out again on enable, on a
 * resize of this object or on a direct call, so a new string in matchText does not trigger it by
 * itself.
 */
#include "base/ui/text/text_font_size_matcher.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

// Finds the text on first use and turns its best fit off then, since best fit would otherwise pick
// a size of its own over the one set here.
ui::Text* TextFontSizeMatcher::text() {
    if (!text_) {
        text_ = gameObject().GetComponent<ui::Text>();
        if (ui::Text* t = text_.get()) t->resizeTextForBestFit = false;
    }
    return text_.get();
}

void TextFontSizeMatcher::RecalculateFontSize() {
    ui::Text* match = matchText.get();
    ui::Text* own = text();
    if (!match || !own) return;
    // Without best fit the other text's fontSize is already what it shows, so it is copied as it
    // is. fontSizeMultiplier is not applied on this path, and no rectangle is needed.
    if (!match->resizeTextForBestFit) {
        own->fontSize = match->fontSize;
        return;
    }
    engine::Rect matchRect = match->rectTransform().rect();
    engine::Rect ownRect = own->rectTransform().rect();
    if (matchRect.width <= 0 || matchRect.height <= 0 || ownRect.width <= 0 || ownRect.height <= 0) {
        requiresRecalculate = true;
        return;
    }
    requiresRecalculate = false;
    ui::TextGenerator generator;
    // The best-fit size is worked out afresh from the other text's string and rectangle, because
    // its fontSize field need not hold the size that best fit chose.
    generator.Populate(match->text(), match->GetGenerationSettings({matchRect.width, matchRect.height}));
    // Rounds to the nearest whole size: 37 times 0.8 is 29.6 and gives 30. With the default
    // rounding mode a half goes to the even number, so 37 times 0.5 gives 18.
    own->fontSize = int(std::nearbyint(float(generator.fontSizeUsedForBestFit()) * fontSizeMultiplier));
}
