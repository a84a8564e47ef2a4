/*
 * Preload takes the text's height, finds the largest font size at which the whole character set
 * fits it, fixes that size on the text and asks the font for the characters at that size. A resize
 * only sets preloadNextFrame, and Update does the work later, so several resizes in one frame lead
 * to one preload. setDelayPreload(true) holds all of this back, and setting it to false asks for a
 * preload on the next Update.
 */
#include "base/ui/text/text_glyph_preloader.h"

#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/game_object.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

ui::Text* TextGlyphPreloader::text() {
    if (!text_) text_ = gameObject().GetComponent<ui::Text>();
    return text_.get();
}

void TextGlyphPreloader::Preload() {
    if (_delayPreload || !gameObject().activeInHierarchy()) return;
    ui::Text* t = text();
    if (!t) return;
    engine::Rect rect = RectTransformCalculations::RectTransformInParent(t->rectTransform(), false);
    // Only the height matters to the result, so a change of width alone does no work. This return
    // leaves preloadNextFrame as it was, so an object waiting for its first size is tried again
    // next frame.
    if (rect.height == 0 || rect.width == 0 || rect.height == previousPreloadRectHeight) return;
    preloadNextFrame = false;
    previousPreloadRectHeight = rect.height;
    // An empty loadGlyphs means the standard set. The view points into loadGlyphs, so the string
    // must not change before the last use below.
    std::string_view characters = loadGlyphs.empty() ? defaultGlyphs : std::string_view(loadGlyphs);
    // Best fit is turned off further down, so wasResizedForBestFit remembers that this text had
    // it. Without that, a second resize would skip this block and keep the size made for the old
    // height.
    if (t->resizeTextForBestFit || wasResizedForBestFit) {
        wasResizedForBestFit = true;
        t->resizeTextForBestFit = true;
        // These are the settings for measuring: cut at the height, with sizes from 1 to 300
        // allowed. They must be in place before GetGenerationSettings reads them.
        t->verticalOverflow = ui::VerticalWrapMode::Truncate;
        t->resizeTextMinSize = 1;
        t->resizeTextMaxSize = 300;
        ui::TextGenerator generator;
        // The width is far larger than the characters are expected to need, which leaves the
        // height to decide the size.
        generator.Populate(characters, t->GetGenerationSettings({100000.0f, previousPreloadRectHeight}));
        int size = generator.fontSizeUsedForBestFit();
        // Back to a fixed size for display. Overflow is set so that a line slightly taller than
        // the rectangle is still drawn.
        t->verticalOverflow = ui::VerticalWrapMode::Overflow;
        t->resizeTextForBestFit = false;
        t->fontSize = size;
    }
    // Comes last because glyphs are requested for a given size and style: asked for earlier, they
    // would be prepared at the old fontSize.
    if (const auto& font = t->font()) font->RequestCharacters(characters, t->fontSize, t->fontStyle);
}
