/*
 * Adapts a shared font to the FontMetrics interface, so code that measures text through that
 * interface can work with a drawing font or with none.
 */
#pragma once
// FontMetrics of a drawing-module font (glyphs rendered into its atlas on demand).

#include <memory>

#include "engine/ui/font_metrics.h"

namespace engine::ui {

class RenderFontMetrics final : public FontMetrics {
public:
    // Shares ownership, so the font lives at least as long as this object; null is accepted.
    explicit RenderFontMetrics(std::shared_ptr<Font> font) : font_(std::move(font)) {}
    const std::shared_ptr<Font>& font() const { return font_; }

    bool GetGlyph(char32_t codepoint, int size, FontStyle style, Glyph& glyph) override;
    float Advance(char32_t codepoint, int size, FontStyle style) override;
    float Kerning(char32_t left, char32_t right, int size) override;
    float LineHeight(int size) const override;
    float Ascent(int size) const override;
    int atlasVersion() const override;

private:
    std::shared_ptr<Font> font_;
};

}  // namespace engine::ui
