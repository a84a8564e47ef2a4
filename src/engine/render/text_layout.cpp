/*
 * Breaks text into lines and places a quad for each glyph that has an area. Both entry points go
 * through Measure, which decodes the string, fetches glyph metrics and has BreakLines split it;
 * every index refers to the decoded string, not to the UTF-8 bytes. LayoutText then aligns the
 * lines in the box, while MeasureText needs only their widths and count.
 */
#include "engine/render/text_layout.h"

#include <cmath>

namespace engine {
namespace {

// The glyphs run parallel to the text, with an untouched default entry for a line break; the lines
// are ranges into both.
struct Measured {
    std::u32string text;
    std::vector<CharacterInfo> glyphs;
    std::vector<TextLine> lines;
};

float Advance(Font& font, const Measured& m, size_t i, int size) {
    float a = float(m.glyphs[i].advance);
    if (i + 1 < m.text.size() && m.text[i + 1] != U'\n')
        a += float(font.Kerning(m.text[i], m.text[i + 1], size));
    return a;
}

float Width(Font& font, const Measured& m, size_t first, size_t count, int size) {
    float w = 0;
    for (size_t i = first; i < first + count; ++i)
        if (m.text[i] != U'\n') w += Advance(font, m, i, size);
    return w;
}

// Breaks at explicit line breaks, and at spaces (or inside a word longer than the width) when
// wrapping. Spaces at a wrapped line's end do not count towards its width.
void BreakLines(Font& font, Measured& m, const TextSettings& s, float wrapWidth) {
    const size_t n = m.text.size();
    size_t start = 0;
    // The test includes n so that empty text, or text ending in a line break, still gets its last
    // empty line: "a\n" has n = 2, and the second pass starts at 2 and adds a line of no
    // characters.
    while (start <= n) {
        size_t end = start;
        while (end < n && m.text[end] != U'\n') ++end;
        // [start, end) is one paragraph.
        size_t lineStart = start;
        while (true) {
            if (wrapWidth <= 0 || Width(font, m, lineStart, end - lineStart, s.fontSize) <= wrapWidth) {
                m.lines.push_back({int(lineStart), int(end - lineStart),
                                   Width(font, m, lineStart, end - lineStart, s.fontSize)});
                break;
            }
            float w = 0;
            size_t lastSpace = std::u32string::npos, i = lineStart;
            for (; i < end; ++i) {
                float a = Advance(font, m, i, s.fontSize);
                if (m.text[i] == U' ') lastSpace = i;
                // The first character is accepted whatever its width, so each pass moves forward
                // even in a box narrower than one glyph. Spaces may run past the width.
                if (w + a > wrapWidth && i > lineStart && m.text[i] != U' ') break;
                w += a;
            }
            // Prefers the last space, otherwise cuts inside the word at i. With advances of 10 and
            // a width of 35, "ab cd" overflows at 'd'... the fourth character, is cut at the space
            // (index 2), and the next line starts at index 3.
            size_t cut = lastSpace != std::u32string::npos && lastSpace > lineStart ? lastSpace : i;
            size_t visibleEnd = cut;
            while (visibleEnd > lineStart && m.text[visibleEnd - 1] == U' ') --visibleEnd;
            m.lines.push_back({int(lineStart), int(cut - lineStart),
                               Width(font, m, lineStart, visibleEnd - lineStart, s.fontSize)});
            lineStart = cut;
            while (lineStart < end && m.text[lineStart] == U' ') ++lineStart;
            // Only spaces were left, so they do not make a line of their own.
            if (lineStart >= end) break;
        }
        start = end + 1;
    }
}

Measured Measure(std::string_view utf8, const TextSettings& s, float wrapWidth) {
    Measured m;
    m.text = DecodeUtf8(utf8);
    m.glyphs.resize(m.text.size());
    for (size_t i = 0; i < m.text.size(); ++i)
        if (m.text[i] != U'\n') s.font->GetCharacterInfo(m.text[i], s.fontSize, s.style, m.glyphs[i]);
    BreakLines(*s.font, m, s, wrapWidth);
    return m;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextSettings& s) {
    TextLayout layout;
    if (!s.font || s.fontSize <= 0) return layout;
    layout.font = s.font;
    Font& font = *s.font;
    s.font->RequestCharacters(utf8, s.fontSize, s.style);
    Measured m = Measure(utf8, s, s.wrap ? s.boxSize.x : 0.0f);
    // Taken after the glyph metrics are fetched, so that it goes with the uvs copied into the
    // quads.
    layout.atlasVersion = font.atlasVersion();
    layout.lines = m.lines;

    const float lineHeight = float(font.lineHeight(s.fontSize)) * s.lineSpacing;
    const float ascent = float(font.ascent(s.fontSize)), descent = float(font.descent(s.fontSize));
    const auto lineCount = float(m.lines.size());
    for (const auto& line : m.lines) layout.width = std::max(layout.width, line.width);
    layout.height = lineCount * lineHeight;
    // The last line counts with its ascent and descent only. Two lines of height 20 with ascent 15
    // and descent 4 make a block of 39, while the reported height is 40.
    float block = (lineCount - 1) * lineHeight + ascent + descent;

    // Relies on the enumerators standing in rows of three: MiddleRight is 5, so column 2 and row
    // 1.
    int column = int(s.alignment) % 3, row = int(s.alignment) / 3;
    // With y up, this is the block's upper edge. A block of 40 centred in a box of 100 has its top
    // at 70, leaving 30 above and below.
    float top = row == 0 ? s.boxSize.y : row == 1 ? (s.boxSize.y + block) * 0.5f : block;
    for (size_t li = 0; li < m.lines.size(); ++li) {
        const TextLine& line = m.lines[li];
        float x = column == 0   ? 0
                  : column == 1 ? (s.boxSize.x - line.width) * 0.5f
                                : s.boxSize.x - line.width;
        float pen = std::round(x);
        float baseline = std::round(top - ascent - float(li) * lineHeight);
        for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
            const CharacterInfo& g = m.glyphs[size_t(i)];
            // A glyph without area, such as a space, gets no quad but still moves the pen.
            if (g.maxX > g.minX && g.maxY > g.minY) {
                GlyphQuad q;
                q.rect = {pen + float(g.minX), baseline + float(g.minY), float(g.maxX - g.minX),
                          float(g.maxY - g.minY)};
                q.uvBottomLeft = g.uvBottomLeft;
                q.uvTopRight = g.uvTopRight;
                q.characterIndex = i;
                q.line = int(li);
                layout.glyphs.push_back(q);
            }
            pen += Advance(font, m, size_t(i), s.fontSize);
        }
    }
    return layout;
}

Vector2 MeasureText(std::string_view utf8, const TextSettings& s, float wrapWidth) {
    if (!s.font || s.fontSize <= 0) return {0, 0};
    Measured unwrapped = Measure(utf8, s, 0);
    float width = 0;
    for (const auto& l : unwrapped.lines) width = std::max(width, l.width);
    // The second pass serves only the line count; the width stays that of the unwrapped text.
    Measured wrapped = wrapWidth > 0 ? Measure(utf8, s, wrapWidth) : unwrapped;
    float lineHeight = float(s.font->lineHeight(s.fontSize)) * s.lineSpacing;
    return {width, float(wrapped.lines.size()) * lineHeight};
}

}  // namespace engine
