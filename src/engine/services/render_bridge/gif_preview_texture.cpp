/*
 * Copies the capture's preview into one lasting texture whenever the preview's version number
 * changes.
 */
#include "engine/services/render_bridge/gif_preview_texture.h"

#include "engine/services/render_bridge/texture_bridge.h"

namespace engine {

GifPreviewTexture::GifPreviewTexture(GifCapture& capture)
    : capture_(capture), texture_(Texture2D::Create(1, 1, TextureFormat::RGBA32)) {}

void GifPreviewTexture::Refresh() {
    if (capture_.previewVersion() == shownVersion_) return;
    // Noted even when there is no picture, so the next try waits for another version.
    shownVersion_ = capture_.previewVersion();
    if (const RgbaImage* picture = capture_.previewImage()) TextureBridge::CopyInto(*picture, *texture_);
}

}  // namespace engine
