#pragma once
// Puts a video player's pictures on a texture that sprites, meshes and UI raw images can show.
// The player owns one and fills it whenever it shows a new picture.

#include <memory>
#include <vector>

#include "engine/video/video_frame.h"

namespace engine {

class Texture2D;

class VideoTexture {
public:
    // Copies the picture into the texture, made (or remade) at the picture's size. Video rows
    // run top first, texture rows bottom first, so the rows are turned over on the way.
    void Upload(const VideoFrame& frame);
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<uint8_t> rows_;
};

}  // namespace engine
