/*
 * Answers glyph and line measurements by asking the held font and turning its numbers into floats.
 * With no font, glyph lookup fails and leaves the glyph untouched, advance and kerning are 0, and
 * line height and ascent fall back to the requested size, so lines still take up room.
 */
#include "engine/ui/render_font_metrics.h"

namespace engine::ui {

bool RenderFontMetrics::GetGlyph(char32_t codepoint, int size, FontStyle style, Glyph& glyph) {
    if (!font_) return false;
    CharacterInfo info;
    // The fields below are filled in whether or not the glyph was found; only the return value
    // tells.
    bool found = font_->GetCharacterInfo(codepoint, size, style, info);
    glyph.advance = float(info.advance);
    glyph.minX = float(info.minX);
    glyph.maxX = float(info.maxX);
    glyph.minY = float(info.minY);
    glyph.maxY = float(info.maxY);
    glyph.uvBottomLeft = info.uvBottomLeft;
    glyph.uvTopRight = info.uvTopRight;
    return found;
}

float RenderFontMetrics::Advance(char32_t codepoint, int size, FontStyle style) {
    return font_ ? float(font_->Advance(codepoint, size, style)) : 0.0f;
}

float RenderFontMetrics::Kerning(char32_t left, char32_t right, int size) {
    return font_ ? float(font_->Kerning(left, right, size)) : 0.0f;
}
float RenderFontMetrics::LineHeight(int size) const {
    return font_ ? float(font_->lineHeight(size)) : float(size);
}
float RenderFontMetrics::Ascent(int size) const {
    return font_ ? float(font_->ascent(size)) : float(size);
}
int RenderFontMetrics::atlasVersion() const {
    return font_ ? font_->atlasVersion() : 0;
}

}  // namespace engine::ui
