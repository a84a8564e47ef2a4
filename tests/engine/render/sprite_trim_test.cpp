// A tight sprite's drawn part: the smallest rectangle of its texture rectangle holding every pixel
// that is not fully transparent, whatever the format, the rectangle's place and the pixels' places.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace {

using engine::Rect;
using engine::TextureFormat;

struct TrimCase {
    std::string name;
    TextureFormat format;
    std::vector<std::pair<int, int>> shown;  // pixels with alpha 1 (of 255), the rest 0
    Rect rect;
    // In texture pixels, not relative to `rect`: the rectangle {4, 0, 6, 7} with a pixel shown at
    // (6, 5) gives {6, 5, 1, 1}.
    Rect drawn;
};

// Both end pixels count towards the size: the diagonal from (2, 1) to (6, 4) gives width 6 - 2 + 1
// = 5 and height 4 - 1 + 1 = 4.
TEST(SpriteTrim, TheDrawnPartHoldsEveryPixelNotFullyTransparentInsideTheRectangle) {
    const std::vector<TrimCase> cases = {
        {"one pixel in the middle", TextureFormat::RGBA32, {{5, 3}}, {0, 0, 10, 7}, {5, 3, 1, 1}},
        {"the four corners",
         TextureFormat::RGBA32,
         {{0, 0}, {9, 0}, {0, 6}, {9, 6}},
         {0, 0, 10, 7},
         {0, 0, 10, 7}},
        {"a diagonal", TextureFormat::RGBA32, {{2, 1}, {3, 2}, {6, 4}}, {0, 0, 10, 7}, {2, 1, 5, 4}},
        {"rows of one pixel each at both ends",
         TextureFormat::RGBA32,
         {{8, 2}, {1, 5}},
         {0, 0, 10, 7},
         {1, 2, 8, 4}},
        {"pixels outside the rectangle left out",
         TextureFormat::RGBA32,
         {{0, 0}, {4, 3}, {9, 6}},
         {2, 2, 5, 3},
         {4, 3, 1, 1}},
        {"a rectangle at the texture's far edge",
         TextureFormat::RGBA32,
         {{9, 6}, {7, 5}},
         {6, 4, 4, 3},
         {7, 5, 3, 2}},
        {"nothing shown keeps the rectangle", TextureFormat::RGBA32, {}, {1, 1, 6, 4}, {1, 1, 6, 4}},
        {"nothing shown inside keeps the rectangle",
         TextureFormat::RGBA32,
         {{0, 0}},
         {1, 1, 6, 4},
         {1, 1, 6, 4}},
        {"alpha-only pixels", TextureFormat::Alpha8, {{3, 1}, {6, 5}}, {0, 0, 10, 7}, {3, 1, 4, 5}},
        {"alpha-only pixels in a rectangle",
         TextureFormat::Alpha8,
         {{3, 1}, {6, 5}},
         {4, 0, 6, 7},
         {6, 5, 1, 1}},
        {"colour without alpha is never trimmed",
         TextureFormat::RGB24,
         {{3, 3}},
         {0, 0, 10, 7},
         {0, 0, 10, 7}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = engine::Texture2D::Create(10, 7, c.format);
        // Colour without alpha everywhere: only the alpha byte tells a pixel shown.
        std::vector<uint8_t> bytes(texture->GetRawTextureData().size(), 0);
        const size_t step = size_t(engine::BytesPerPixel(c.format));
        if (c.format == TextureFormat::RGBA32)
            for (size_t i = 0; i < bytes.size(); i += step) bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
        // Rows are 10 pixels wide, matching the texture made above, and the last byte of a pixel
        // is set. For RGBA32 that is alpha: pixel (5, 3) writes byte (3 * 10 + 5) * 4 + 3 = 143.
        // For Alpha8 it is the only byte, and for RGB24 a colour byte, which must not cause
        // trimming. The value 1 is the smallest that is not fully transparent, so a higher cut-off
        // in the trimming would fail here.
        for (const auto& [x, y] : c.shown) bytes[(size_t(y) * 10 + size_t(x)) * step + step - 1] = 1;
        ASSERT_TRUE(texture->LoadRawTextureData(bytes));
        auto tight =
            engine::Sprite::Create(texture, c.rect, {0.5f, 0.5f}, 100, engine::SpriteMeshType::Tight);
        // An ASSERT ends the whole test, so the null pointer is not dereferenced below, and the
        // remaining cases do not run.
        ASSERT_NE(tight, nullptr);
        EXPECT_EQ(tight->textureRect(), c.drawn);
    }
}

}  // namespace
