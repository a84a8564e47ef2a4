#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/image_file.h"
#include "engine_test/temp_folder.h"

namespace {

using engine::ImageFile;
using engine::RgbaImage;

// A picture of noise, every pixel its own.
RgbaImage Noise(int width, int height, uint32_t seed) {
    RgbaImage image(width, height);
    for (uint8_t& byte : image.bytes()) {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    return image;
}

std::vector<std::string> Messages(const engine::LogCapture& log) {
    std::vector<std::string> messages;
    for (const auto& entry : log.entries()) messages.push_back(entry.message);
    return messages;
}

TEST(ImageFilePrefetch, APictureDecodedAheadIsThePictureItsFileGivesLoadedAlone) {
    engine_test::TempFolder folder;
    std::vector<std::string> paths;
    for (const auto& [width, height] : {std::pair{320, 180}, std::pair{1, 1}, std::pair{17, 300}}) {
        paths.push_back(folder / ("picture_" + std::to_string(width) + ".png"));
        ASSERT_TRUE(ImageFile::SavePng(paths.back(), Noise(width, height, uint32_t(width + height))));
    }
    for (bool waited : {true, false}) {
        SCOPED_TRACE(waited);
        auto prefetch = ImageFile::Prefetch(paths);
        ASSERT_TRUE(prefetch);
        EXPECT_FALSE(ImageFile::Prefetch({paths[0]})) << "held by the first already";
        if (waited) prefetch.Wait();
        std::vector<RgbaImage> ahead;
        for (const std::string& path : paths) {
            auto image = ImageFile::Load(path);
            ASSERT_TRUE(image);
            ahead.push_back(std::move(*image));
        }
        prefetch.Reset();
        for (size_t i = 0; i < paths.size(); ++i) {
            const auto alone = ImageFile::Load(paths[i]);
            ASSERT_TRUE(alone);
            EXPECT_EQ(ahead[i], *alone) << paths[i];
        }
    }
}

TEST(ImageFilePrefetch, AMissingOrDamagedFileIsLoggedAsWithoutAPrefetch) {
    engine_test::TempFolder folder;
    const std::string whole = folder / "whole.png", cut = folder / "cut.png", text = folder / "text.png";
    ASSERT_TRUE(ImageFile::SavePng(whole, Noise(64, 64, 5)));
    const auto bytes = engine::Files::ReadAllBytes(whole);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(
        engine::Files::WriteAllBytes(cut, std::vector<uint8_t>(bytes->begin(), bytes->begin() + 100)));
    engine::Files::WriteAllText(text, "not a picture");
    for (const std::string& path : {folder / "missing.png", cut, text}) {
        SCOPED_TRACE(path);
        engine::LogCapture alone;
        EXPECT_FALSE(ImageFile::Load(path));
        const std::vector<std::string> logged = Messages(alone);
        ASSERT_FALSE(logged.empty());

        auto prefetch = ImageFile::Prefetch({path});
        prefetch.Wait();
        engine::LogCapture ahead;
        EXPECT_FALSE(ImageFile::Load(path));
        EXPECT_EQ(Messages(ahead), logged);
    }
}

}  // namespace
