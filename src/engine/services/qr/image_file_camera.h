#pragma once
// The desktop's camera: the player chooses picture files (a photo or screenshot of a code, PNG
// or JPEG), and each chosen picture is the camera's next frame.

#include <optional>
#include <string>

#include "engine/services/qr/camera_feed.h"

namespace engine {

class ImageFileCamera : public CameraFeed {
public:
    void Play() override;
    void Stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    bool hasDevice() const override { return playing_; }
    std::optional<RgbaImage> TakeNewFrame() override;

    // False (and a logged error) when the file is not a picture that can be read.
    bool ChooseImageFile(const std::string& path);
    void ChooseImage(RgbaImage image) { pending_ = std::move(image); }

private:
    bool playing_ = false;
    std::optional<RgbaImage> pending_;
};

}  // namespace engine
