// Video pictures (rows top first) land on textures (rows bottom first) the right way up.

#include <gtest/gtest.h>

#include "engine/render/texture_2d.h"
#include "engine/video/video_texture.h"

namespace {

TEST(VideoTextureTest, TopRowOfThePictureIsTheTopOfTheTexture) {
    engine::VideoFrame frame;
    frame.width = 2;
    frame.height = 2;
    frame.index = 0;
    // Two pixels to a row, four bytes each.
    frame.rgba = {255, 0, 0,   255, 255, 0, 0,   255,   // top: red
                  0,   0, 255, 255, 0,   0, 255, 255};  // bottom: blue
    engine::VideoTexture target;
    target.Upload(frame);

    ASSERT_TRUE(target.texture());
    // Texture row 0 is the bottom one, so it must hold the picture's last row, blue; without the
    // flip both checks would see the colours swapped.
    EXPECT_EQ(target.texture()->GetPixel(0, 0).ToColor32(), engine::Color32(0, 0, 255));
    EXPECT_EQ(target.texture()->GetPixel(1, 1).ToColor32(), engine::Color32(255, 0, 0));
}

TEST(VideoTextureTest, NewPictureSizeRemakesTheTexture) {
    engine::VideoTexture target;
    engine::VideoFrame frame;
    frame.width = 4;
    frame.height = 2;
    frame.rgba.assign(4 * 2 * 4, 128);
    target.Upload(frame);
    auto first = target.texture();
    frame.width = 2;
    // The buffer shrinks with the width, from 32 to 16 bytes, to stay at width * height * 4.
    frame.rgba.resize(2 * 2 * 4);
    target.Upload(frame);

    // A texture keeps its size, so a picture of other dimensions has to arrive in a new one.
    EXPECT_NE(target.texture(), first);
    EXPECT_EQ(target.texture()->width(), 2);
}

}  // namespace
