/*
 * Copies video frames into a texture with the rows turned over, keeping the texture while the size
 * stays the same.
 */
#include "engine/video/video_texture.h"

#include <cstring>

#include "engine/render/texture_2d.h"

namespace engine {

void VideoTexture::Upload(const VideoFrame& frame) {
    // Keeps the row copies inside the pixel buffer; a refused frame leaves the old texture as it
    // was.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != size_t(frame.width) * size_t(frame.height) * 4)
        return;
    if (!texture_ || texture_->isDestroyed() || texture_->width() != frame.width ||
        texture_->height() != frame.height)
        texture_ = Texture2D::Create(frame.width, frame.height, TextureFormat::RGBA32);
    size_t row = size_t(frame.width) * 4;
    rows_.resize(frame.rgba.size());
    // At height 4, row 0 lands in row 3.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(rows_.data() + size_t(frame.height - 1 - y) * row, frame.rgba.data() + size_t(y) * row,
                    row);
    texture_->LoadRawTextureData(rows_);
    texture_->Apply(false);
}

}  // namespace engine
