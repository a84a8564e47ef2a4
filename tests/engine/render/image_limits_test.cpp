// Pictures from outside are bounded: the size in the header is checked before any pixels are
// decoded, and picture files are checked against a byte limit before they are read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/image_codec.h"

namespace {

using engine::codec::DecodedImage;
using engine::codec::ImageLimits;

// Computes the CRC-32 that closes a PNG chunk, one bit at a time without a table. The register
// starts as all ones and is inverted at the end, as the format requires.
uint32_t Crc(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // constant is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// Appends length, type, data and CRC in the order PNG fixes. `type` must hold at least four
// characters; its terminator is not copied.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    auto put32 = [&](uint32_t v) {
        // Highest byte first: 16000 (0x3e80) goes out as 00 00 3e 80.
        for (int i = 3; i >= 0; --i) png.push_back(uint8_t(v >> (8 * i)));
    };
    put32(uint32_t(data.size()));
    // Taken after the length, because the CRC covers only type and data. It is an index, since the
    // inserts below may move the buffer.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(Crc(png.data() + start, png.size() - start));
}

// A well-formed PNG that claims the given size; its image data is a short deflate stream of
// zero bytes, far too little for the size.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i) header.push_back(uint8_t(v >> (8 * i)));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    Chunk(png, "IHDR", header);
    std::vector<uint8_t> data = {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
    // The padding brings the whole file to 257 bytes: 8 of signature, then chunks of 25, 212 and
    // 12.
    data.resize(200, 0);
    Chunk(png, "IDAT", data);
    Chunk(png, "IEND", {});
    return png;
}

// A side of 16000 is within the limit of 16384, so the total must refuse this: 256,000,000 pixels
// against 67,108,864.
TEST(ImageLimits, APngClaimingHugeDimensionsIsRefusedBeforeDecoding) {
    auto png = PngClaiming(16000, 16000);
    ASSERT_LT(png.size(), 1000u);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(engine::codec::Decode(png, image, error));
    // A false result alone would prove little, as the data is too short to decode anyway. The size
    // in the message ties the refusal to the header.
    EXPECT_NE(error.find("16000 x 16000"), std::string::npos) << error;
    EXPECT_TRUE(image.rgba.empty());
}

TEST(ImageLimits, SideAndTotalLimitsAtTheirBoundaries) {
    struct Case {
        int64_t width, height;
        bool fits;
    };
    // Both limits are inclusive. 16385 x 1 has few pixels, so only the side can refuse it; 8192 x
    // 8193 has both sides in range and is 8192 pixels over the total.
    const Case cases[] = {
        {16384, 4096, true},  // a full side and exactly 64 megapixels
        {16385, 1, false},    // one past the side
        {8192, 8192, true},   // 64 megapixels
        {8192, 8193, false},  // one row past the total
        {1, 16384, true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::codec::CheckImageSize(c.width, c.height, ImageLimits{}, error), c.fits)
            << c.width << " x " << c.height << ": " << error;
    }
    ImageLimits small;
    small.maxSide = 100;
    small.maxPixels = 5000;
    std::string error;
    // 100 is exactly the allowed side, so the 5100 pixels are what fails, and the message must
    // name that limit.
    EXPECT_FALSE(engine::codec::CheckImageSize(100, 51, small, error));
    EXPECT_NE(error.find("5000"), std::string::npos) << error;
}

TEST(ImageLimits, AJpegHeaderGivesItsSize) {
    std::vector<uint8_t> pixels(size_t(40) * 30 * 3, 128);
    std::string error;
    auto jpeg = engine::codec::EncodeJpeg(pixels.data(), 40, 30, 3, 90, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    int width = 0, height = 0;
    ASSERT_TRUE(engine::codec::ReadImageSize(jpeg, width, height, error)) << error;
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    ImageLimits small;
    // One less than the width, while the height of 30 fits.
    small.maxSide = 39;
    DecodedImage image;
    EXPECT_FALSE(engine::codec::Decode(jpeg, image, error, small));
    EXPECT_NE(error.find("40 x 30"), std::string::npos) << error;
}

TEST(ImageLimits, A4096SquarePictureStillLoads) {
    std::vector<uint8_t> pixels(size_t(4096) * 4096 * 3, 200);
    std::string error;
    auto png = engine::codec::EncodePng(pixels.data(), 4096, 4096, 3, error);
    ASSERT_FALSE(png.empty()) << error;
    DecodedImage image;
    ASSERT_TRUE(engine::codec::Decode(png, image, error)) << error;
    EXPECT_EQ(image.width, 4096);
    EXPECT_EQ(image.height, 4096);
}

TEST(ImageLimits, APictureFileLargerThanTheByteLimitIsNotRead) {
    auto folder =
        std::filesystem::temp_directory_path() / ("zindelo-image-limits-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string path = (folder / "big.png").string();
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, std::vector<uint8_t>(2000, 1)));
    ImageLimits limits;
    // The limit is inclusive: 1999 refuses the 2000-byte file and 2000 lets it through. The bytes
    // are no picture, so reading does not decode them.
    limits.maxFileBytes = 1999;
    std::string error;
    EXPECT_FALSE(engine::codec::ReadImageFile(path, error, limits));
    EXPECT_NE(error.find("larger than 1999 bytes"), std::string::npos) << error;
    limits.maxFileBytes = 2000;
    auto bytes = engine::codec::ReadImageFile(path, error, limits);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 2000u);
    std::filesystem::remove_all(folder);
}

}  // namespace
