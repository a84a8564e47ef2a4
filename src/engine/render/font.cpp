/*
 * Turns text into glyphs packed into one Alpha8 atlas per font. GetCharacterInfo looks in glyphs_
 * first and on a miss calls Render, which loads the outline through FreeType, styles and
 * rasterises it, gets a spot from Place and copies the pixels in. Place may enlarge or empty the
 * atlas on the way; atlasVersion_ goes up each time, and uvs handed out before that no longer
 * hold. Advance measures without touching the atlas. These paths share one FT_Face that is set to
 * one size at a time, so SetSize has to come before a glyph is loaded or a metric read.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFirstAtlasSize = 256;
constexpr int kLargestAtlasSize = 4096;
constexpr int kPadding = 1;

FT_Library Library() {
    // Started once, on first use, and never shut down, so fonts destroyed at exit can still
    // release their faces. A failed start stays null, which Load checks.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::Error("Fonts: FreeType could not start.");
        return l;
    }();
    return library;
}

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // pass for ASCII.
        auto c = uint8_t(s[i]);
        size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        if ((c & 0xe0) == 0xc0) {
            extra = 1, cp = c & 0x1fu;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, cp = c & 0x0fu;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, cp = c & 0x07u;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string fails here before any byte past it is read.
        // Otherwise each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) |
        // 0x29 = 0xE9.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto b = uint8_t(s[i + k]);
            ok = (b & 0xc0) == 0x80;
            cp = (cp << 6) | (b & 0x3fu);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
            // character right after a broken sequence is kept.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string Font::SystemFontPath(std::string_view fileName) {
    return "/usr/share/fonts/truetype/dejavu/" + std::string(fileName);
}

std::shared_ptr<Font> Font::Default() {
    // Loaded on the first call only; a null from a failed load is kept as well and not tried
    // again.
    static std::shared_ptr<Font> font = Load(SystemFontPath("DejaVuSans.ttf"));
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes || bytes->empty()) {
        Log::Error("Fonts: " + path + " could not be read.");
        return nullptr;
    }
    if (!Library()) return nullptr;
    std::shared_ptr<Font> font(new Font());
    // FreeType reads from this memory for as long as the face lives and makes no copy, so the font
    // owns the bytes. The destructor body closes the face before the members, these bytes among
    // them, are freed.
    font->fileBytes_ = std::move(*bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Library(), font->fileBytes_.data(), FT_Long(font->fileBytes_.size()), 0, &face) !=
        0) {
        Log::Error("Fonts: " + path + " is not a font FreeType can read.");
        return nullptr;
    }
    font->face_ = face;
    font->name_ = face->family_name ? face->family_name : Files::FileNameWithoutExtension(path);
    font->atlas_ = Texture2D::Create(kFirstAtlasSize, kFirstAtlasSize, TextureFormat::Alpha8);
    return font;
}

Font::~Font() {
    if (face_) FT_Done_Face(Face(face_));
}

bool Font::SetSize(int size) const {
    size = std::clamp(size, 1, 1024);
    if (size == faceSize_) return true;
    // Zero is never a clamped size, so after a failure the next call tries again instead of
    // trusting a stale match.
    faceSize_ = 0;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, FT_UInt(size)) != 0) return false;
    faceSize_ = size;
    return true;
}

namespace {

// Emboldening widens the pen advance by its strength, in 26.6 units: about size / 21 pixels.
FT_Pos BoldStrength(int size, FontStyle style) {
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    return bold ? FT_Pos(size) * 3 : 0;
}

}  // namespace

// A glyph already rendered answers first, then an earlier measurement. The sum has to match the
// one in Render, bold strength included, or measured text and drawn text would differ in width. A
// glyph that fails to load is remembered with advance 0.
int Font::Advance(char32_t codepoint, int size, FontStyle style) {
    auto key = std::make_tuple(codepoint, size, int(style));
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.info.advance;
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int advance = 0;
    FT_Face face = Face(face_);
    if (SetSize(size) &&
        FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(codepoint)), FT_LOAD_NO_BITMAP) == 0)
        advance = int((face->glyph->advance.x + BoldStrength(size, style)) >> 6);
    advances_.emplace(key, advance);
    return advance;
}

int Font::lineHeight(int size) const {
    if (!SetSize(size)) return size;
    return int(Face(face_)->size->metrics.height >> 6);
}

int Font::ascent(int size) const {
    if (!SetSize(size)) return size;
    return int(Face(face_)->size->metrics.ascender >> 6);
}

int Font::descent(int size) const {
    if (!SetSize(size)) return 0;
    // FreeType gives the descender as negative below the baseline, in 1/64 pixel: -320 >> 6 is -5,
    // returned as 5.
    return int(-(Face(face_)->size->metrics.descender >> 6));
}

int Font::Kerning(char32_t left, char32_t right, int size) {
    FT_Face face = Face(face_);
    if (!FT_HAS_KERNING(face) || !SetSize(size)) return 0;
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                   &delta);
    return int(delta.x >> 6);
}

bool Font::RequestCharacters(std::string_view utf8, int size, FontStyle style) {
    bool all = true;
    CharacterInfo info;
    // The &= does not short-circuit, so the characters after a missing one are still rendered.
    for (char32_t c : DecodeUtf8(utf8)) all &= GetCharacterInfo(c, size, style, info);
    return all;
}

bool Font::GetCharacterInfo(char32_t codepoint, int size, FontStyle style, CharacterInfo& info) {
    auto key = std::make_tuple(codepoint, size, int(style));
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        // Filled as a local and stored only afterwards, because Place may clear glyphs_ while
        // Render is running.
        Glyph glyph;
        bool present = Render(codepoint, size, style, glyph);
        it = glyphs_.emplace(key, glyph).first;
        if (!present) {
            info = it->second.info;
            return false;
        }
    }
    info = it->second.info;
    return FT_Get_Char_Index(Face(face_), FT_ULong(codepoint)) != 0 || codepoint == 0;
}

void Font::UpdateUvs(Glyph& g) const {
    float w = float(atlas_->width()), h = float(atlas_->height());
    g.info.uvBottomLeft = {float(g.x) / w, float(g.y) / h};
    g.info.uvTopRight = {float(g.x + g.width) / w, float(g.y + g.height) / h};
}

// Fills the atlas in shelves, left to right and then upwards, with kPadding around each glyph. In
// a 256 wide atlas with shelfX_ at 250, a 10 wide glyph needs 261, so a new shelf starts above the
// tallest glyph of the current one. When no room is left the loop grows the atlas and tries again;
// false means the glyph does not fit even an empty atlas of the largest size.
bool Font::Place(int w, int h, int& x, int& y) {
    for (;;) {
        if (shelfX_ + w + kPadding > atlas_->width()) {
            shelfX_ = kPadding;
            shelfY_ += shelfHeight_ + kPadding;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + kPadding <= atlas_->height() && w + 2 * kPadding <= atlas_->width()) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w + kPadding;
            shelfHeight_ = std::max(shelfHeight_, h);
            return true;
        }
        if (atlas_->height() >= kLargestAtlasSize && atlas_->width() >= kLargestAtlasSize) {
            // Full at the largest size: start over; glyphs are rendered again on demand.
            Log::Warning("Fonts: the glyph atlas of " + name_ + " is full and was cleared.");
            glyphs_.clear();
            atlas_->Reinitialize(atlas_->width(), atlas_->height(), TextureFormat::Alpha8);
            shelfX_ = shelfY_ = kPadding;
            shelfHeight_ = 0;
            ++atlasVersion_;
            if (w + 2 * kPadding > atlas_->width() || h + 2 * kPadding > atlas_->height()) return false;
            continue;
        }
        Grow();
    }
}

void Font::Grow() {
    // Doubling keeps every glyph where it is in pixels; only the uvs change.
    int w = atlas_->width(), h = atlas_->height();
    // Height doubles first, then width: 256x256, 256x512, 512x512, up to 4096x4096.
    int nw = h > w ? w * 2 : w, nh = h > w ? h : h * 2;
    // Copied out before Reinitialize replaces the storage, then put back row by row, since a wider
    // atlas has a longer row. Apply is left to Render, which calls it once the new glyph is in.
    std::vector<uint8_t> old(atlas_->GetRawTextureData().begin(), atlas_->GetRawTextureData().end());
    atlas_->Reinitialize(nw, nh, TextureFormat::Alpha8);
    auto data = atlas_->rawData();
    for (int y = 0; y < h; ++y)
        std::memcpy(&data[size_t(y) * size_t(nw)], &old[size_t(y) * size_t(w)], size_t(w));
    for (auto& [key, glyph] : glyphs_) UpdateUvs(glyph);
    ++atlasVersion_;
}

bool Font::Render(char32_t codepoint, int size, FontStyle style, Glyph& glyph) {
    FT_Face face = Face(face_);
    glyph.info.codepoint = codepoint;
    if (!SetSize(size)) return false;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    FT_Pos strength = BoldStrength(size, style);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Widened sideways only, so bold keeps the height of the normal glyph. This and the shear
        // work on the outline and must come before FT_Render_Glyph turns it into a bitmap.
        if (bold) FT_Outline_EmboldenXY(&slot->outline, strength, 0);
        if (italic) {
            // In 16.16 fixed point 0x3800 is 0.21875, so a point 64 pixels above the baseline
            // moves 14 to the right.
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // slant of about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    int w = int(bitmap.width), h = int(bitmap.rows);
    // Emboldening the outline leaves the slot's advance alone, so the strength is added here.
    glyph.info.advance = int((slot->advance.x + strength) >> 6);
    glyph.info.minX = slot->bitmap_left;
    glyph.info.maxX = slot->bitmap_left + w;
    glyph.info.maxY = slot->bitmap_top;
    glyph.info.minY = slot->bitmap_top - h;
    glyph.width = w;
    glyph.height = h;
    // A glyph without pixels, such as a space, takes no room in the atlas but still has its
    // advance.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) return false;
        glyph.x = x;
        glyph.y = y;
        // Fetched after Place, which may have replaced the pixels and changed the width.
        auto data = atlas_->rawData();
        int aw = atlas_->width();
        for (int r = 0; r < h; ++r) {
            // Bitmaps run top to bottom; the atlas runs bottom to top.
            const uint8_t* src = bitmap.buffer + std::ptrdiff_t(r) * bitmap.pitch;
            // With y = 1 and h = 3, bitmap row 0 lands in atlas row 3 and row 2 in atlas row 1.
            std::memcpy(&data[size_t(y + h - 1 - r) * size_t(aw) + size_t(x)], src, size_t(w));
        }
        atlas_->Apply(false);
    }
    UpdateUvs(glyph);
    return index != 0;
}

}  // namespace engine
