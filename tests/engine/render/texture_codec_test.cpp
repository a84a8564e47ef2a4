/*
 * Sends textures through PNG, JPEG, EXR and raw bytes and compares what comes back, then covers
 * damaged input, sizes out of bounds and destroyed textures. Two helpers make the sources: random
 * pixels for exact comparisons and a smooth gradient for the lossy one. Failures are expected as a
 * null, empty or false result, in several cases with a log message caught by a LogCapture that
 * must exist before the failing call. The tests that need a rendered frame use the fixture, the
 * others run without it.
 */
#include <gtest/gtest.h>
#include <tinyexr.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture_2d.h"
#include "render_test.h"

namespace {

class FrameTest : public render_test::RenderTest {};

using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;

// Pixels that differ everywhere, so a row flip or channel swap shows.
std::shared_ptr<Texture2D> Pattern(int w, int h, TextureFormat format) {
    auto t = Texture2D::Create(w, h, format);
    // A fixed seed, so a failure can be repeated with the same pixels.
    engine::RandomStream random(7);
    std::vector<Color32> pixels(size_t(w) * size_t(h));
    for (auto& p : pixels)
        p = {uint8_t(random.Range(0, 256)), uint8_t(random.Range(0, 256)), uint8_t(random.Range(0, 256)),
             uint8_t(random.Range(0, 256))};
    t->SetPixels32(pixels);
    return t;
}

// A smooth picture for the lossy codec.
std::shared_ptr<Texture2D> Gradient(int w, int h) {
    auto t = Texture2D::Create(w, h, TextureFormat::RGB24);
    // Red grows with x, green with y, and blue stays at one half. Neighbouring pixels differ
    // little, which keeps JPEG errors small.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, {float(x) / float(w), float(y) / float(h), 0.5f, 1});
    return t;
}

TEST(TextureCodec, PngRoundTripIsExact) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        // Unequal odd sizes reveal swapped dimensions and row padding: an RGB24 row is 13 * 3 = 39
        // bytes, not a multiple of four.
        auto original = Pattern(13, 7, format);
        auto png = original->EncodeToPNG();
        ASSERT_FALSE(png.empty());
        auto decoded = Texture2D::FromImageBytes(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 13);
        EXPECT_EQ(decoded->height(), 7);
        EXPECT_EQ(decoded->format(), format);
        // Compared with what the source texture holds, not with the generated colours, because
        // RGB24 has no room for their alpha.
        EXPECT_EQ(decoded->GetPixels32(), original->GetPixels32());
    }
}

TEST(TextureCodec, JpegKeepsSizeAndStaysClose) {
    auto original = Gradient(40, 24);
    auto jpeg = original->EncodeToJPG(95);
    ASSERT_FALSE(jpeg.empty());
    auto decoded = Texture2D::FromImageBytes(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 40);
    EXPECT_EQ(decoded->height(), 24);
    EXPECT_EQ(decoded->format(), TextureFormat::RGB24);
    auto a = original->GetPixels32(), b = decoded->GetPixels32();
    int worst = 0;
    // Tracks the largest error of a single channel. The byte values are widened to int before
    // subtracting, so negative differences reach abs intact. Alpha is left out since JPEG stores
    // none.
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(
            {worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
    EXPECT_LE(worst, 12);
}

TEST(TextureCodec, JpegQualityIsClamped) {
    auto t = Gradient(16, 16);
    // Equal bytes show that 0 is treated as quality 1, and below that 500 is treated as 100.
    EXPECT_EQ(t->EncodeToJPG(0), t->EncodeToJPG(1));
    EXPECT_EQ(t->EncodeToJPG(500), t->EncodeToJPG(100));
}

TEST(TextureCodec, ExrIsWrittenAndReadBackByTinyexr) {
    auto t = Texture2D::Create(3, 2);
    t->SetPixel(0, 0, {1, 0, 0, 1});     // lower left
    t->SetPixel(2, 1, {0, 0, 1, 0.5f});  // upper right
    auto exr = t->EncodeToEXR();
    ASSERT_FALSE(exr.empty());
    float* rgba = nullptr;
    int w = 0, h = 0;
    const char* error = nullptr;
    // On success tinyexr allocates the pixel array, four floats per pixel, and the caller must
    // release it with free.
    ASSERT_EQ(LoadEXRFromMemory(&rgba, &w, &h, exr.data(), exr.size(), &error), TINYEXR_SUCCESS)
        << (error ? error : "");
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // EXR rows run from the top.
    const float* lowerLeft = rgba + (1 * 3 + 0) * 4;
    // The offset is (row * width + column) * 4. Upper right is row 0, column 2 and starts at float
    // 8; lower left is row 1, column 0 and starts at 12.
    const float* upperRight = rgba + (0 * 3 + 2) * 4;
    EXPECT_FLOAT_EQ(lowerLeft[0], 1.0f);
    EXPECT_FLOAT_EQ(lowerLeft[3], 1.0f);
    EXPECT_FLOAT_EQ(upperRight[2], 1.0f);
    // One half has no exact eight-bit value: 128 / 255 is about 0.502, so a small tolerance is
    // needed.
    EXPECT_NEAR(upperRight[3], 0.5f, 0.003f);
    std::free(rgba);
}

TEST(TextureCodec, DamagedDataGivesNothingAndALog) {
    auto png = Pattern(8, 8, TextureFormat::RGBA32)->EncodeToPNG();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    std::vector<uint8_t> scrambled = png;
    // Starting at byte 40 leaves the 8-byte PNG signature and the 25-byte header chunk whole, so
    // the picture is still recognisable as a PNG and the damage lies further in.
    for (size_t i = 40; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5a;
    // An intact picture wider than any texture may be.
    std::string error;
    std::vector<uint8_t> wideRow(size_t(engine::Texture::maxSize + 1) * 3, 90);
    // Encoded through the codec directly, because Texture2D::Create would reduce the width to
    // maxSize.
    auto tooWide = engine::codec::EncodePng(wideRow.data(), engine::Texture::maxSize + 1, 1, 3, error);
    ASSERT_FALSE(tooWide.empty()) << error;
    const std::vector<std::vector<uint8_t>> cases = {
        truncated, scrambled, {}, {'h', 'e', 'l', 'l', 'o'}, tooWide};
    for (const auto& bytes : cases) {
        engine::LogCapture log;
        EXPECT_EQ(Texture2D::FromImageBytes(bytes), nullptr);
        EXPECT_TRUE(log.Contains("could not be read"));
    }
    auto kept = Texture2D::Create(2, 2);
    // Loading into an existing texture that fails must leave its old size in place.
    EXPECT_FALSE(kept->LoadImage(truncated));
    EXPECT_EQ(kept->width(), 2);
}

TEST(TextureCodec, RawBytesAndPixelAccess) {
    auto t = Texture2D::Create(2, 1, TextureFormat::Alpha8);
    ASSERT_TRUE(t->LoadRawTextureData(std::vector<uint8_t>{7, 200}));
    // Alpha8 stores one byte per pixel and reads back as white with that byte as alpha.
    EXPECT_EQ(t->GetPixel(1, 0).ToColor32(), Color32(255, 255, 255, 200));
    // A 2 by 1 Alpha8 texture takes exactly two bytes. Three are refused, and the last check shows
    // that the earlier bytes survive.
    EXPECT_FALSE(t->LoadRawTextureData(std::vector<uint8_t>{1, 2, 3}));
    t->setWrapMode(engine::TextureWrapMode::Repeat);
    // Column 2 lies just past the edge and wraps to 2 mod 2 = 0, whose alpha is 7.
    EXPECT_EQ(t->GetPixel(2, 0).ToColor32().a, 7);
    EXPECT_EQ(std::vector<uint8_t>(t->GetRawTextureData().begin(), t->GetRawTextureData().end()),
              (std::vector<uint8_t>{7, 200}));
}

TEST(TextureCodec, BadSizesAreKeptWithinBounds) {
    auto tiny = Texture2D::Create(-3, 0);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    engine::LogCapture log;
    // One byte per pixel keeps the reduced texture at maxSize * 2 bytes, so the test stays
    // affordable.
    auto huge = Texture2D::Create(1 << 30, 2, TextureFormat::Alpha8);
    EXPECT_EQ(huge->width(), engine::Texture::maxSize);
    EXPECT_EQ(huge->GetRawTextureData().size(), size_t(engine::Texture::maxSize) * 2);
    EXPECT_TRUE(log.Contains("made smaller"));
}

TEST(TextureCodec, DestroyedTextureIsEmptyButSafe) {
    auto t = Pattern(4, 4, TextureFormat::RGBA32);
    t->Destroy();
    EXPECT_TRUE(t->isDestroyed());
    engine::LogCapture log;
    EXPECT_TRUE(t->EncodeToPNG().empty());
    EXPECT_TRUE(t->GetPixels32().empty());
    EXPECT_EQ(t->GetPixel(1, 1), engine::Color::clear());
    // Sixteen pixels are the right number for 4 by 4, so the refusal comes from the destruction
    // and not from a wrong count.
    EXPECT_FALSE(t->SetPixels32(std::vector<Color32>(16)));
}

TEST_F(FrameTest, DestroyedTextureMakesItsSpriteDrawNothing) {
    MakeCamera(4);
    auto& sprite = MakeSprite({255, 0, 0, 255}, {0, 0, 0});
    // The sprite must show first, or the black pixel after Destroy would prove nothing.
    EXPECT_EQ(At(*Frame(), 32, 32), Color32(255, 0, 0, 255));
    sprite.sprite->texture()->Destroy();
    EXPECT_EQ(At(*Frame(), 32, 32), Color32(0, 0, 0, 255));
    EXPECT_FALSE(module->CaptureFrame() == nullptr);
}

TEST_F(FrameTest, HeadlessFrameIsSavedAsAPng) {
    MakeCamera(4, {0, 0.5f, 0, 1});
    MakeSprite({255, 0, 0, 255}, {0, 0, 0});
    game.Step(1);
    std::string path = game.dataFolder().path() + "/shot.png";
    ASSERT_TRUE(module->SaveScreenshot(path));
    auto bytes = engine::Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    auto picture = Texture2D::FromImageBytes(*bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(At(*picture, 32, 32), Color32(255, 0, 0, 255));
    // Far from the sprite, so this is the camera's background: 0.5 * 255 = 127.5, stored as 128.
    EXPECT_EQ(At(*picture, 2, 60), Color32(0, 128, 0, 255));
}

}  // namespace
