#pragma once
// Lays a string out in a box: lines broken at spaces to fit the box width when wrapping,
// explicit line breaks, horizontal and vertical alignment, line spacing. The result is a list
// of glyph quads in pixels (y up, relative to the box's lower-left corner) with their atlas uvs,
// plus the measured size, for the UI toolkit to draw with ScreenDraw::Text.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/rect.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;      // break lines to fit boxSize.x
    Vector2 boxSize{0.0f};  // width and height of the box in pixels
};

struct GlyphQuad {
    Rect rect;  // pixels, y up, relative to the box's lower-left corner
    Vector2 uvBottomLeft{0.0f}, uvTopRight{0.0f};
    int characterIndex = 0;  // index into the decoded string
    int line = 0;
};

struct TextLine {
    int firstCharacter = 0;
    int characterCount = 0;
    float width = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // lines times line height (with spacing)
    int atlasVersion = 0;
    std::shared_ptr<Font> font;
};

TextLayout LayoutText(std::string_view utf8, const TextSettings& settings);
// Width without wrapping and height when wrapped in `wrapWidth` (no wrapping when <= 0).
Vector2 MeasureText(std::string_view utf8, const TextSettings& settings, float wrapWidth = 0);

}  // namespace engine
