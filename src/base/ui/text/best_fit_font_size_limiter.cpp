/*
 * Converts screen-height fractions into font sizes by a trial fit of a fixed glyph set. The screen
 * height is read once in Awake, so later changes to it leave the bounds alone.
 */
#include "base/ui/text/best_fit_font_size_limiter.h"

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

void BestFitFontSizeLimiter::Awake() {
    // Must come first, as GetFontSizeForHeight measures with this text's settings.
    text = gameObject().GetComponent<ui::Text>();
    ui::Text* t = text.get();
    if (!t) return;
    float screenHeight = float(CameraManager::screenHeight());
    if (maxFontHeightFrac > 0) t->resizeTextMaxSize = GetFontSizeForHeight(maxFontHeightFrac * screenHeight);
    if (minFontHeightFrac > 0) t->resizeTextMinSize = GetFontSizeForHeight(minFontHeightFrac * screenHeight);
}

int BestFitFontSizeLimiter::GetFontSizeForHeight(float height) {
    ui::Text* t = text.get();
    if (!t) return 0;
    ui::TextGenerator generator;
    // With so much width, height alone decides the size.
    generator.Populate(glyphsForHeight, t->GetGenerationSettings({10000.0f, height}));
    return generator.fontSizeUsedForBestFit();
}
