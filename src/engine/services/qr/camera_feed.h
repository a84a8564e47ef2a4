#pragma once
// The device camera as the QR decoder films with it: play, stop, whether it plays and has a
// device, and the newest picture.

#include <optional>

#include "engine/services/rgba_image.h"

namespace engine {

class CameraFeed {
public:
    virtual ~CameraFeed() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool hasDevice() const = 0;
    // A picture not handed out before, if one has come since the last call.
    virtual std::optional<RgbaImage> TakeNewFrame() = 0;
};

}  // namespace engine
