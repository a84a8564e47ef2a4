/*
 * Breaks decoded text into lines, picks a size when best fit is on, and places a glyph box and a
 * caret position for each character shown. Populate resets the results, chooses the size and calls
 * Build, which takes its lines from BreakLines and its heights from BlockHeight. Fits and the
 * preferred sizes use the same two helpers, so measuring and drawing break lines alike. The
 * private helpers use the font without a check; the public entry points test it first. Positions
 * are in pixels with y pointing up.
 */
#include "engine/ui/text_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {
// Slack in pixels, so that rounding in a sum of float advances does not push out text that exactly
// fills the box.
constexpr float kFitTolerance = 0.01f;
}

float TextGenerator::LineAdvance(const TextGenerationSettings& s, int size) {
    return s.font->LineHeight(size) * s.lineSpacing;
}

// Spacing applies between lines only, so the first counts at its plain height: line height 20,
// spacing 1.5 and three lines give 20 + 2 * 30 = 80.
float TextGenerator::BlockHeight(const TextGenerationSettings& s, int size, int lineCount) {
    if (lineCount <= 0) return 0.0f;
    return s.font->LineHeight(size) + float(lineCount - 1) * LineAdvance(s, size);
}

// Returns at least one line, even for empty text, and an empty last one after a final line break.
// The break character or dropped space belongs to no line. With advances of 10 and a width of 50,
// "ab cdef" overflows at "e", goes back to the space and gives "ab" (20 wide) and "cdef" (40
// wide). A wrapWidth of zero or less breaks at line breaks only.
std::vector<TextGenerator::Line> TextGenerator::BreakLines(const std::u32string& text,
                                                           const TextGenerationSettings& s, int size,
                                                           float wrapWidth, std::vector<float>& adv) {
    const int n = int(text.size());
    adv.assign(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        // Measured from the metrics: glyphs are rendered only for the size that is drawn.
        adv[size_t(i)] = s.font->Advance(text[size_t(i)], size, s.fontStyle);
        // The first character after a line break has no neighbour on its line, so it gets no
        // kerning.
        if (i > 0 && text[size_t(i - 1)] != U'\n')
            adv[size_t(i)] += s.font->Kerning(text[size_t(i - 1)], text[size_t(i)], size);
    }
    std::vector<Line> lines;
    bool wrap = wrapWidth > 0;
    int start = 0, lastSpace = -1;
    float width = 0, widthBeforeSpace = 0;
    for (int i = 0; i < n; ++i) {
        char32_t c = text[size_t(i)];
        if (c == U'\n') {
            lines.push_back({start, i - start, width});
            start = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        float w = adv[size_t(i)];
        // Just one space is swallowed; a second one in a row starts the next line and takes up
        // width there.
        if (wrap && c == U' ' && width + w > wrapWidth + kFitTolerance && i > start) {
            // A space at the end of a full line is where it breaks; it is not drawn.
            lines.push_back({start, i - start, width});
            start = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        // Repeats because the part moved down may still be too wide with this character added. The
        // test i > start ends the loop and leaves a character wider than the box alone on its
        // line.
        while (wrap && width + w > wrapWidth + kFitTolerance && i > start) {
            if (lastSpace >= start) {
                lines.push_back({start, lastSpace - start, widthBeforeSpace});
                start = lastSpace + 1;
                width = 0;
                for (int k = start; k < i; ++k) width += adv[size_t(k)];
                // That space is now behind the new start, so the next overflow must find a later
                // one or split the word.
                lastSpace = -1;
            } else {
                // A word longer than the line breaks between its letters.
                lines.push_back({start, i - start, width});
                start = i;
                width = 0;
            }
        }
        if (c == U' ') {
            lastSpace = i;
            widthBeforeSpace = width;
        }
        width += w;
    }
    lines.push_back({start, n - start, width});
    return lines;
}

bool TextGenerator::Fits(const std::u32string& text, const TextGenerationSettings& s, int size) {
    // Every layout has at least one line, and with a line height and a spacing of zero or more no
    // block of lines is lower than one line: a size whose single line is taller than the box
    // cannot fit, whatever the glyphs measure. Measuring them loads each glyph at that size.
    const float oneLine = BlockHeight(s, size, 1);
    if (s.lineSpacing >= 0.0f && oneLine >= 0.0f && oneLine > s.generationExtents.y + kFitTolerance)
        return false;
    std::vector<float> adv;
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    auto lines = BreakLines(text, s, size, wrap ? s.generationExtents.x : 0.0f, adv);
    for (auto& l : lines)
        if (l.width > s.generationExtents.x + kFitTolerance) return false;
    return BlockHeight(s, size, int(lines.size())) <= s.generationExtents.y + kFitTolerance;
}

// A binary search, which relies on smaller sizes fitting whenever a larger one does. For 10 to 40
// with 27 the largest that fits, it tries 25, 33, 29, 27 and 28 and returns 27. If the minimum is
// above the maximum, only the maximum is tried, and sizes below 1 become 1.
int TextGenerator::BestFit(const std::u32string& text, const TextGenerationSettings& s) {
    int lo = std::max(1, std::min(s.resizeTextMinSize, s.resizeTextMaxSize));
    int hi = std::max(lo, s.resizeTextMaxSize);
    // The largest size that fits; the minimum when none does.
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (Fits(text, s, mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

int TextGenerator::BestFitSize(std::string_view utf8, const TextGenerationSettings& s) {
    return s.font ? BestFit(Utf8::Decode(utf8), s) : s.fontSize;
}

bool TextGenerator::Populate(std::string_view utf8, const TextGenerationSettings& s) {
    glyphs_.clear();
    lines_.clear();
    caret_.clear();
    width_ = height_ = 0;
    visibleCharacters_ = 0;
    // Set before the font check, so without a font the caller reads back the requested size and
    // empty results.
    fontSizeUsed_ = s.fontSize;
    if (!s.font) return false;
    std::u32string text = Utf8::Decode(utf8);
    const int size = s.resizeTextForBestFit ? BestFit(text, s) : std::max(s.fontSize, 1);
    fontSizeUsed_ = size;
    // A glyph rendered for this text can grow or clear the font's atlas, which moves the glyphs
    // taken before it; once every glyph is in, a second pass reads them all where they are now.
    int atlasVersion = s.font->atlasVersion();
    Build(text, s, size);
    if (s.font->atlasVersion() != atlasVersion) {
        glyphs_.clear();
        lines_.clear();
        visibleCharacters_ = 0;
        width_ = height_ = 0;
        Build(text, s, size);
    }
    return true;
}

// Adds to glyphs_, lines_, width_ and visibleCharacters_, so the caller must clear them first;
// caret_ and height_ are overwritten.
void TextGenerator::Build(const std::u32string& text, const TextGenerationSettings& s, int size) {
    std::vector<float> adv;
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    auto lines = BreakLines(text, s, size, wrap ? s.generationExtents.x : 0.0f, adv);
    int shown = int(lines.size());
    // Drops whole lines from the bottom, possibly all of them. Four lines of 20 at spacing 1 in a
    // box 50 high measure 80, then 60, then 40, so two stay.
    if (s.verticalOverflow == VerticalWrapMode::Truncate)
        while (shown > 0 && BlockHeight(s, size, shown) > s.generationExtents.y + kFitTolerance) --shown;

    const float extentW = s.generationExtents.x, extentH = s.generationExtents.y;
    const float blockH = BlockHeight(s, size, shown);
    // For a box 100 high and a block of 40, the top is at 100 for upper, 70 for middle and 40 for
    // lower alignment. Rounding puts it on a whole pixel.
    const float top = std::round(extentH - (extentH - blockH) * (1.0f - AnchorY(s.alignment)));
    const float ascent = s.font->Ascent(size);
    const float lineH = s.font->LineHeight(size);
    const float advance = LineAdvance(s, size);

    caret_.assign(text.size() + 1, Vector2(0.0f));
    // Used as it is when no line is shown: every caret then stands where an empty line would
    // begin.
    Vector2 lastCaret(std::round((extentW)*AnchorX(s.alignment)), top - ascent);
    for (int li = 0; li < shown; ++li) {
        const Line& l = lines[size_t(li)];
        TextLineInfo info;
        info.startCharacter = l.start;
        info.characterCount = l.count;
        info.width = l.width;
        info.top = top - float(li) * advance;
        info.height = lineH;
        info.baseline = std::round(info.top - ascent);
        lines_.push_back(info);
        width_ = std::max(width_, l.width);
        // A line wider than the box gives a negative start when centred: 240 in 200 starts at -20
        // and sticks out equally on both sides.
        float x = std::round((extentW - l.width) * AnchorX(s.alignment));
        for (int i = l.start; i < l.start + l.count; ++i) {
            caret_[size_t(i)] = Vector2(x, info.baseline);
            char32_t c = text[size_t(i)];
            FontMetrics::Glyph g;
            s.font->GetGlyph(c, size, s.fontStyle, g);
            // Spaces and glyphs with an empty box get no quad, but they still advance x and count
            // as visible characters.
            if (c != U' ' && g.maxX > g.minX && g.maxY > g.minY) {
                TextGlyph tg;
                tg.characterIndex = i;
                // adv holds the advance plus kerning, so taking off the glyph's own advance leaves
                // the kerning. With 9 and 10 the glyph shifts by -1 and x moves on by 9. The first
                // character of a line is not kerned.
                float kern = i > l.start ? adv[size_t(i)] - g.advance : 0.0f;
                tg.rect = Rect::MinMax(x + kern + g.minX, info.baseline + g.minY, x + kern + g.maxX,
                                       info.baseline + g.maxY);
                tg.uvBottomLeft = g.uvBottomLeft;
                tg.uvTopRight = g.uvTopRight;
                glyphs_.push_back(tg);
            }
            x += i > l.start ? adv[size_t(i)] : g.advance;
            ++visibleCharacters_;
        }
        lastCaret = Vector2(x, info.baseline);
        int end = l.start + l.count;
        // Gives the line break or dropped space a caret at the line's end. Where a word was split,
        // this index is the next line's first character, which overwrites it if that line is
        // shown.
        if (end < int(caret_.size())) caret_[size_t(end)] = lastCaret;
    }
    // Characters past the shown lines put the caret after the last shown one.
    int firstHidden = shown < int(lines.size()) ? lines[size_t(shown)].start : int(text.size()) + 1;
    for (int i = firstHidden; i < int(caret_.size()); ++i) caret_[size_t(i)] = lastCaret;
    if (shown > 0 && int(lines.size()) == shown) caret_.back() = lastCaret;
    height_ = blockH;
}

// There is one entry more than there are characters, so an index equal to the text length is the
// end. Other indices are clamped, and the zero vector is returned before a layout or without a
// font.
Vector2 TextGenerator::CaretPosition(int index) const {
    if (caret_.empty()) return Vector2(0.0f);
    index = std::clamp(index, 0, int(caret_.size()) - 1);
    return caret_[size_t(index)];
}

float TextGenerator::GetPreferredWidth(std::string_view utf8, const TextGenerationSettings& s) {
    if (!s.font) return 0.0f;
    std::vector<float> adv;
    auto lines = BreakLines(Utf8::Decode(utf8), s, std::max(s.fontSize, 1), 0.0f, adv);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // Rounded up so that a box of this width holds the widest line without wrapping it.
    return std::ceil(w);
}

// Empty text still measures one line, and the height in the extents is not used.
float TextGenerator::GetPreferredHeight(std::string_view utf8, const TextGenerationSettings& s) {
    if (!s.font) return 0.0f;
    std::vector<float> adv;
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    int size = std::max(s.fontSize, 1);
    auto lines = BreakLines(Utf8::Decode(utf8), s, size, wrap ? s.generationExtents.x : 0.0f, adv);
    return std::ceil(BlockHeight(s, size, int(lines.size())));
}

}  // namespace engine::ui
