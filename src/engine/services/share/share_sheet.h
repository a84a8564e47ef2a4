#pragma once
// The native share sheet: a text with a picture or a file, handed to the system, and a notice
// when the share has finished.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/rgba_image.h"

namespace engine {

struct ShareRequest {
    std::string text;
    std::string imagePath;           // a picture file to attach, or
    std::optional<RgbaImage> image;  // pixels to attach (taken at once, as a PNG)
    std::string filePath;            // any other file to attach, or
    std::vector<uint8_t> fileBytes;  // file contents to attach under fileName
    std::string fileName;
    std::string contentDescription;  // what is shared ("Badge", "AnimatedGIF", ...)
};

enum class ShareResult { Completed = 0, Failed = 1 };

struct ShareOutcome {
    ShareResult result = ShareResult::Failed;
    std::string location;  // where the share went (the outbox folder on the desktop)
    std::string error;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // The callback comes on the main thread in a later frame, exactly once.
    virtual void Share(ShareRequest request, std::function<void(const ShareOutcome&)> callback) = 0;
};

}  // namespace engine
