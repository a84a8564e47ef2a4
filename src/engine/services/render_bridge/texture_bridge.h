#pragma once
// Thin adapters between the services' CPU pictures and the renderer: pictures to textures and
// back (textures keep their rows bottom to top, pictures top to bottom), a QR code as a texture,
// and the last drawn frame as a picture for the GIF capture.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/texture_2d.h"
#include "engine/services/rgba_image.h"

namespace engine {

class TextureBridge {
public:
    static std::shared_ptr<Texture2D> ToTexture(const RgbaImage& image);
    // Resizes the texture when needed, copies the pixels and applies them.
    static void CopyInto(const RgbaImage& image, Texture2D& texture);
    static RgbaImage FromTexture(const Texture2D& texture);

    // Null (and a logged error) when the text cannot be encoded.
    static std::shared_ptr<Texture2D> QrCodeTexture(std::string_view text, int moduleSize = 8,
                                                    int margin = 4);

    // The frame the renderer finished last; nothing without a render module or a device.
    static std::optional<RgbaImage> CaptureRenderedFrame();
};

}  // namespace engine
