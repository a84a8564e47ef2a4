#pragma once
// Lays text out in a box: explicit and wrapped lines, nine-way alignment, line spacing, overflow
// or truncation, and best fit (the largest size between a minimum and a maximum at which all the
// text fits). Also measures preferred sizes. Works on code points of UTF-8 text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    FontMetrics* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Vector2 generationExtents{0.0f};  // the box; a zero width never wraps
};

struct TextGlyph {
    int characterIndex = 0;  // code point index in the text
    Rect rect;               // pixels, y up, relative to the box's lower-left corner
    Vector2 uvBottomLeft{0.0f}, uvTopRight{0.0f};
};

struct TextLineInfo {
    int startCharacter = 0;
    int characterCount = 0;  // without the break
    float width = 0;
    float baseline = 0;  // y of the baseline, relative to the box's lower-left corner
    float top = 0;
    float height = 0;
};

class TextGenerator {
public:
    // Lays the text out; false when there is no font.
    bool Populate(std::string_view utf8, const TextGenerationSettings& settings);

    const std::vector<TextGlyph>& glyphs() const { return glyphs_; }
    const std::vector<TextLineInfo>& lines() const { return lines_; }
    int fontSizeUsedForBestFit() const { return fontSizeUsed_; }
    float width() const { return width_; }    // of the widest shown line
    float height() const { return height_; }  // of the shown lines
    int characterCountVisible() const { return visibleCharacters_; }
    // Where the caret before character `index` stands (x, baseline), box-relative.
    Vector2 CaretPosition(int index) const;

    // The size a best fit would lay the text out at (between the settings' minimum and maximum),
    // measured from the font's advances, kerning and line heights alone. On the drawing module's
    // fonts (RenderFontMetrics) that renders no glyph, so it may run on another thread while no
    // other one uses the same font. The settings' size when there is no font.
    static int BestFitSize(std::string_view utf8, const TextGenerationSettings& settings);

    // The unwrapped width, and the height when wrapped to the extents' width (best fit ignored).
    static float GetPreferredWidth(std::string_view utf8, const TextGenerationSettings& settings);
    static float GetPreferredHeight(std::string_view utf8, const TextGenerationSettings& settings);

private:
    struct Line {
        int start = 0, count = 0;
        float width = 0;
    };
    static std::vector<Line> BreakLines(const std::u32string& text, const TextGenerationSettings& s, int size,
                                        float wrapWidth, std::vector<float>& advances);
    static float LineAdvance(const TextGenerationSettings& s, int size);
    static float BlockHeight(const TextGenerationSettings& s, int size, int lineCount);
    static bool Fits(const std::u32string& text, const TextGenerationSettings& s, int size);
    static int BestFit(const std::u32string& text, const TextGenerationSettings& s);
    void Build(const std::u32string& text, const TextGenerationSettings& s, int size);

    std::vector<TextGlyph> glyphs_;
    std::vector<TextLineInfo> lines_;
    std::vector<Vector2> caret_;
    int fontSizeUsed_ = 0;
    float width_ = 0, height_ = 0;
    int visibleCharacters_ = 0;
};

}  // namespace engine::ui
