#pragma once
// A TrueType font with a glyph atlas: glyphs of any size and style are rendered into one
// Alpha8 texture per font on request, and strings are measured from their advances.
// The atlas grows when full; atlasVersion() changes then, and text laid out earlier must be
// laid out again (its uvs moved).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/transform.h"
#include "engine/render/texture_2d.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// One glyph at one size and style: pixel box relative to the pen on the baseline (y up), the
// pen advance, and where it lies in the atlas.
struct CharacterInfo {
    char32_t codepoint = 0;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    Vector2 uvBottomLeft{0.0f}, uvTopRight{0.0f};
};

class Font {
public:
    // Null (and a logged error) when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans from the system fonts (null when missing).
    static std::shared_ptr<Font> Default();
    static std::string SystemFontPath(std::string_view fileName);  // in the DejaVu folder
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Renders the characters of a UTF-8 string into the atlas; false if any is missing from the
    // font (missing ones draw as the font's replacement glyph).
    bool RequestCharacters(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);
    // Renders the glyph on demand.
    bool GetCharacterInfo(char32_t codepoint, int size, FontStyle style, CharacterInfo& info);
    // The pen advance of a glyph, from its outline's metrics without rendering it: the same value
    // GetCharacterInfo gives, for measuring text at sizes that are never drawn.
    int Advance(char32_t codepoint, int size, FontStyle style = FontStyle::Normal);
    int Kerning(char32_t left, char32_t right, int size);

    // Distance between baselines, and the part above / below the baseline, in pixels.
    int lineHeight(int size) const;
    int ascent(int size) const;
    int descent(int size) const;  // positive

    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    int atlasVersion() const { return atlasVersion_; }

private:
    struct Glyph {
        CharacterInfo info;
        int x = 0, y = 0, width = 0, height = 0;  // place in the atlas, pixels
    };
    Font() = default;
    bool SetSize(int size) const;
    bool Render(char32_t codepoint, int size, FontStyle style, Glyph& glyph);
    void UpdateUvs(Glyph& glyph) const;
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    std::string name_;
    std::vector<uint8_t> fileBytes_;
    void* face_ = nullptr;  // FT_Face
    std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;
    std::map<std::tuple<char32_t, int, int>, int> advances_;  // measured, not rendered
    mutable int faceSize_ = 0;                                // the size the face is set to
    std::shared_ptr<Texture2D> atlas_;
    int atlasVersion_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// Decodes UTF-8 (bad bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
