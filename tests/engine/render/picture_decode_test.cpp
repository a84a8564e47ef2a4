/*
 * Decodes pictures whose pixels are known beforehand and compares every byte of the result. The
 * PNGs are put together by hand here, from chunks, checksums and an uncompressed zlib stream, so
 * the expected pixels do not depend on the engine's own encoder; only the flat JPEGs come from it.
 * Each builder fills a Picture with the file and its pixels, top row first, and BottomUp() turns
 * these into the row order the decoder and textures use. The last two tests leave files aside and
 * check textures made or replaced from raw bytes, including sizes that must be refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture_2d.h"

namespace {

using engine::Texture2D;
using engine::TextureFormat;
using Bytes = std::vector<uint8_t>;

void PutBig(Bytes& out, uint32_t value) {
    // Most significant byte first, as PNG stores its integers: 13 becomes 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

uint32_t Crc(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    // The length counts the data alone, not the type or the checksum. A 13-byte header thus makes
    // a chunk of 4 + 4 + 13 + 4 = 25 bytes.
    PutBig(png, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = png.size();
    // Copies exactly four characters, so type must have at least that many.
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig(png, Crc(png.data() + start, png.size() - start));
}

// A PNG written byte by byte: 8 bits a sample, `rows` top row first, each without its filter
// byte, stored uncompressed. `plte` and `trns` are written when not empty.
Bytes WritePng(int width, int height, uint8_t colorType, const std::vector<Bytes>& rows,
               const Bytes& plte = {}, const Bytes& trns = {}) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBig(header, uint32_t(width));
    PutBig(header, uint32_t(height));
    header.insert(header.end(), {8, colorType, 0, 0, 0});
    Chunk(png, "IHDR", header);
    // PNG requires the palette before the transparency, and both before the image data.
    if (!plte.empty()) Chunk(png, "PLTE", plte);
    if (!trns.empty()) Chunk(png, "tRNS", trns);
    Bytes raw;
    for (const Bytes& row : rows) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // A two-byte zlib header, then one final stored block with its length and the complement of
    // it, low byte first. The length has 16 bits, so the rows may hold at most 65535 bytes. For 13
    // x 7 RGBA they hold 7 * 53 = 371, written as 0x73, 0x01, 0x8c, 0xfe.
    Bytes zlib = {0x78,
                  0x01,
                  0x01,
                  uint8_t(raw.size()),
                  uint8_t(raw.size() >> 8),
                  uint8_t(~raw.size()),
                  uint8_t(~raw.size() >> 8)};
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    // Adler-32 over the uncompressed bytes. It is stored high byte first, unlike the block length
    // above.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig(zlib, (b << 16) | a);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", {});
    return png;
}

// Pixels that differ from their neighbours, so a flipped row or a swapped channel shows.
uint8_t Sample(int x, int y, int c) {
    // The sum wraps at 256: Sample(6, 0, 0) is 233 and Sample(7, 0, 0) is 270 - 256 = 14.
    // Sample(0, 0, 3) is 170, so even a picture of one pixel that takes its alpha from here is
    // translucent.
    return uint8_t(x * 37 + y * 91 + c * 53 + 11);
}

// The file and topDown must describe the same pixels, as the tests take topDown for the truth.
struct Picture {
    std::string name;
    int width, height;
    Bytes file;
    std::vector<std::array<uint8_t, 4>> topDown;  // the RGBA pixels it holds, top row first
};

Picture Rgba(int w, int h) {
    Picture p{"RGBA " + std::to_string(w) + " x " + std::to_string(h), w, h, {}, {}};
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        rows.emplace_back();
        for (int x = 0; x < w; ++x) {
            std::array<uint8_t, 4> c = {Sample(x, y, 0), Sample(x, y, 1), Sample(x, y, 2), Sample(x, y, 3)};
            rows.back().insert(rows.back().end(), c.begin(), c.end());
            p.topDown.push_back(c);
        }
    }
    // Colour type 6 is PNG's RGB with alpha.
    p.file = WritePng(w, h, 6, rows);
    return p;
}

Picture Rgb(int w, int h) {
    Picture p{"RGB " + std::to_string(w) + " x " + std::to_string(h), w, h, {}, {}};
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        rows.emplace_back();
        for (int x = 0; x < w; ++x) {
            std::array<uint8_t, 4> c = {Sample(x, y, 0), Sample(x, y, 1), Sample(x, y, 2), 255};
            // The row gets three bytes a pixel while topDown keeps the fourth as 255, which the
            // decoder has to supply.
            rows.back().insert(rows.back().end(), c.begin(), c.begin() + 3);
            p.topDown.push_back(c);
        }
    }
    p.file = WritePng(w, h, 2, rows);
    return p;
}

Picture Grey(int w, int h, bool alpha) {
    Picture p{
        std::string(alpha ? "grey with alpha " : "grey ") + std::to_string(w) + " x " + std::to_string(h),
        w,
        h,
        {},
        {}};
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        rows.emplace_back();
        for (int x = 0; x < w; ++x) {
            uint8_t g = Sample(x, y, 0), a = alpha ? Sample(x, y, 3) : 255;
            rows.back().push_back(g);
            if (alpha) rows.back().push_back(a);
            // A grey sample is expected back in all three colour channels.
            p.topDown.push_back({g, g, g, a});
        }
    }
    p.file = WritePng(w, h, alpha ? 4 : 0, rows);
    return p;
}

// Three colours, the middle one half transparent when `transparency` is set.
Picture Paletted(int w, int h, bool transparency) {
    Picture p{std::string(transparency ? "paletted with alpha " : "paletted ") + std::to_string(w) + " x " +
                  std::to_string(h),
              w,
              h,
              {},
              {}};
    const std::array<std::array<uint8_t, 4>, 3> colours = {
        {{200, 10, 30, 255}, {5, 150, 250, uint8_t(transparency ? 128 : 255)}, {90, 90, 0, 255}}};
    Bytes plte;
    for (const auto& c : colours) plte.insert(plte.end(), c.begin(), c.begin() + 3);
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        rows.emplace_back();
        for (int x = 0; x < w; ++x) {
            // The index moves by one along a row and by two between rows, so neighbouring pixels
            // never share a colour: row 0 starts 0, 1, 2 and row 1 starts 2, 0, 1.
            uint8_t index = uint8_t((x + 2 * y) % 3);
            rows.back().push_back(index);
            p.topDown.push_back(colours[index]);
        }
    }
    // tRNS holds one alpha for each palette entry. Empty bytes leave the chunk out, and then every
    // colour is opaque.
    p.file = WritePng(w, h, 3, rows, plte, transparency ? Bytes{255, 128, 255} : Bytes{});
    return p;
}

// A flat grey JPEG, which decodes to exactly its grey.
Picture FlatJpeg(int w, int h) {
    Picture p{"JPEG " + std::to_string(w) + " x " + std::to_string(h), w, h, {}, {}};
    // Parentheses are needed: braces would make a vector of two elements.
    Bytes rgb(size_t(w) * size_t(h) * 3, 128);
    std::string error;
    p.file = engine::codec::EncodeJpeg(rgb.data(), w, h, 3, 95, error);
    p.topDown.assign(size_t(w) * size_t(h), {128, 128, 128, 255});
    return p;
}

std::vector<Picture> Pictures() {
    // Single pixels and odd widths show mistakes in row length or padding. The 17 x 9 JPEG goes
    // one pixel past its 8 x 8 blocks both ways.
    return {Rgba(13, 7),
            Rgba(1, 1),
            Rgb(5, 3),
            Rgb(1, 1),
            Grey(6, 5, false),
            Grey(3, 4, true),
            Paletted(7, 3, false),
            Paletted(4, 5, true),
            FlatJpeg(17, 9),
            FlatJpeg(1, 1)};
}

// The expected bytes with `channels` bytes a pixel, bottom row first.
Bytes BottomUp(const Picture& p, int channels) {
    Bytes out;
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) {
            // For a 5 x 3 picture the first pixel copied is number 10, the start of the last row.
            // With three channels the alpha is dropped.
            const auto& c = p.topDown[size_t(y) * size_t(p.width) + size_t(x)];
            out.insert(out.end(), c.begin(), c.begin() + channels);
        }
    return out;
}

// Goes by the pixels and not by the kind of file, since this decides whether a texture is expected
// with three or four channels.
bool HasAlpha(const Picture& p) {
    for (const auto& c : p.topDown)
        if (c[3] != 255) return true;
    return false;
}

TEST(PictureDecode, EveryKindOfPictureGivesItsOwnPixels) {
    for (const Picture& p : Pictures()) {
        SCOPED_TRACE(p.name);
        ASSERT_FALSE(p.file.empty());
        const bool alpha = HasAlpha(p);

        engine::codec::DecodedImage rgba;
        std::string error;
        ASSERT_TRUE(engine::codec::Decode(p.file, rgba, error)) << error;
        EXPECT_EQ(rgba.width, p.width);
        EXPECT_EQ(rgba.height, p.height);
        EXPECT_EQ(rgba.channels, 4);
        EXPECT_EQ(rgba.rgba, BottomUp(p, 4));

        // Unlike Decode(), which gives four channels for every picture, this drops the alpha when
        // no pixel needs it.
        engine::codec::DecodedImage forTexture;
        ASSERT_TRUE(engine::codec::DecodeForTexture(p.file, forTexture, error)) << error;
        EXPECT_EQ(forTexture.width, p.width);
        EXPECT_EQ(forTexture.height, p.height);
        EXPECT_EQ(forTexture.channels, alpha ? 4 : 3);
        EXPECT_EQ(forTexture.rgba, BottomUp(p, alpha ? 4 : 3));

        auto texture = Texture2D::FromImageBytes(p.file);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), p.width);
        EXPECT_EQ(texture->height(), p.height);
        EXPECT_EQ(texture->format(), alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
        const Bytes raw(texture->GetRawTextureData().begin(), texture->GetRawTextureData().end());
        EXPECT_EQ(raw, BottomUp(p, alpha ? 4 : 3));
    }
}

// The bytes are taken as they are into a texture equal to one made cleared and then filled.
TEST(PictureDecode, ATextureMadeFromItsPixelsEqualsOneFilledAfterwards) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::Alpha8}) {
        const int channels = format == TextureFormat::RGBA32 ? 4 : format == TextureFormat::RGB24 ? 3 : 1;
        Bytes pixels;
        for (int i = 0; i < 5 * 3 * channels; ++i) pixels.push_back(Sample(i, 1, 2));
        auto filled = Texture2D::Create(5, 3, format);
        ASSERT_TRUE(filled->LoadRawTextureData(pixels));
        // A copy is handed over, so pixels itself stays out of the texture's hands.
        auto made = Texture2D::FromPixels(5, 3, format, Bytes(pixels));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->width(), 5);
        EXPECT_EQ(made->height(), 3);
        EXPECT_EQ(made->format(), format);
        EXPECT_FALSE(made->hasMipmaps());
        EXPECT_EQ(made->GetPixels32(), filled->GetPixels32());
        EXPECT_EQ(made->fullyOpaque(), filled->fullyOpaque());
    }
    auto withMipmaps = Texture2D::FromPixels(1, 1, TextureFormat::RGB24, Bytes{1, 2, 3}, true);
    ASSERT_TRUE(withMipmaps);
    EXPECT_TRUE(withMipmaps->hasMipmaps());
}

TEST(PictureDecode, PixelsOfTheWrongSizeMakeNoTextureAndChangeNone) {
    struct Case {
        int width, height;
        size_t bytes;
    };
    // RGBA32 takes four bytes a pixel, so 2 x 2 needs 16, and 15 and 17 are both refused. The byte
    // counts for zero sides and for 16385 x 1 do agree with the product, so there the size itself
    // must be the reason.
    const Case cases[] = {{2, 2, 15}, {2, 2, 17}, {0, 4, 0}, {4, 0, 0}, {-1, 1, 4}, {16385, 1, 16385 * 4}};
    auto kept = Texture2D::Create(3, 2, TextureFormat::RGB24);
    kept->Fill({1, 2, 3, 255});
    const auto before = kept->GetPixels32();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.bytes) + " bytes");
        engine::LogCapture log;
        EXPECT_FALSE(Texture2D::FromPixels(c.width, c.height, TextureFormat::RGBA32, Bytes(c.bytes, 7)));
        EXPECT_TRUE(log.Contains("do not match"));
        // A refused replacement must leave size, format and pixels alone, which is checked after
        // each case.
        EXPECT_FALSE(kept->ReplacePixels(c.width, c.height, TextureFormat::RGBA32, Bytes(c.bytes, 7)));
        EXPECT_EQ(kept->width(), 3);
        EXPECT_EQ(kept->height(), 2);
        EXPECT_EQ(kept->format(), TextureFormat::RGB24);
        EXPECT_EQ(kept->GetPixels32(), before);
    }
    // 1 x 2 pixels of four bytes are the 8 bytes given, so this one is taken and changes both size
    // and format.
    ASSERT_TRUE(kept->ReplacePixels(1, 2, TextureFormat::RGBA32, Bytes{9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(kept->width(), 1);
    EXPECT_EQ(kept->height(), 2);
    EXPECT_EQ(kept->format(), TextureFormat::RGBA32);
    EXPECT_EQ(kept->GetPixels32(), (std::vector<engine::Color32>{{9, 8, 7, 6}, {5, 4, 3, 2}}));
}

}  // namespace
