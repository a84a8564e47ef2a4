#pragma once
// What text layout needs to know of a font: glyph boxes and advances, kerning, line heights, and
// where each glyph lies in the font's atlas. The drawing module's fonts provide it through
// RenderFontMetrics; tests use fixed metrics.

#include "engine/core/transform.h"
#include "engine/render/font.h"

namespace engine::ui {

class FontMetrics {
public:
    struct Glyph {
        float advance = 0;
        float minX = 0, maxX = 0, minY = 0, maxY = 0;  // pixels from the pen on the baseline, y up
        Vector2 uvBottomLeft{0.0f}, uvTopRight{0.0f};
    };

    virtual ~FontMetrics() = default;
    virtual bool GetGlyph(char32_t codepoint, int size, FontStyle style, Glyph& glyph) = 0;
    // The pen advance alone, for measuring; fonts that can tell it without rendering the glyph
    // say so here.
    virtual float Advance(char32_t codepoint, int size, FontStyle style) {
        Glyph glyph;
        GetGlyph(codepoint, size, style, glyph);
        return glyph.advance;
    }
    virtual float Kerning(char32_t /*left*/, char32_t /*right*/, int /*size*/) { return 0.0f; }
    virtual float LineHeight(int size) const = 0;
    virtual float Ascent(int size) const = 0;
    // Changes when glyph uvs move (an atlas that grew).
    virtual int atlasVersion() const { return 0; }
};

}  // namespace engine::ui
