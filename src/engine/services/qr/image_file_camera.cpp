/*
 * Hands out a chosen picture once, as a camera frame, and only while the camera plays; one chosen
 * earlier waits for Play.
 */
#include "engine/services/qr/image_file_camera.h"

#include "engine/core/log.h"
#include "engine/services/image_file.h"

namespace engine {

void ImageFileCamera::Play() {
    if (!playing_) Log::Info("Camera: choose a picture of a code to scan");
    playing_ = true;
}

std::optional<RgbaImage> ImageFileCamera::TakeNewFrame() {
    if (!playing_ || !pending_) return std::nullopt;
    std::optional<RgbaImage> frame = std::move(pending_);
    // Moving from an optional leaves it engaged, so without the reset the next call would hand out
    // a moved-from picture.
    pending_.reset();
    return frame;
}

bool ImageFileCamera::ChooseImageFile(const std::string& path) {
    auto image = ImageFile::Load(path);
    if (!image) return false;
    pending_ = std::move(image);
    return true;
}

}  // namespace engine
