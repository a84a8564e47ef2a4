#pragma once
// The GIF capture's preview as a texture the UI can show: the newest frame while recording, the
// playing frame of the last recording afterwards. Refresh() copies a changed picture only.

#include <memory>

#include "engine/render/texture_2d.h"
#include "engine/services/gif/gif_capture.h"

namespace engine {

class GifPreviewTexture {
public:
    explicit GifPreviewTexture(GifCapture& capture);

    void Refresh();
    // Always the same texture object; 1 x 1 transparent until there is a picture.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    GifCapture& capture_;
    std::shared_ptr<Texture2D> texture_;
    uint64_t shownVersion_ = ~0ull;
};

}  // namespace engine
