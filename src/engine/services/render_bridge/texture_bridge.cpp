/*
 * Copies pixels between CPU pictures and textures, turning the rows over on the way because the
 * two count them from opposite ends. New textures, a QR code's included, are filled by CopyInto,
 * and a captured frame is read by FromTexture, so the row flip lives in those two methods and must
 * stay the same in both.
 */
#include "engine/services/render_bridge/texture_bridge.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "engine/services/qr/qr_code.h"

namespace engine {

std::shared_ptr<Texture2D> TextureBridge::ToTexture(const RgbaImage& image) {
    auto texture = Texture2D::Create(image.width(), image.height(), TextureFormat::RGBA32);
    CopyInto(image, *texture);
    return texture;
}

void TextureBridge::CopyInto(const RgbaImage& image, Texture2D& texture) {
    // An empty picture leaves the texture with its old size and pixels.
    if (image.empty()) return;
    if (texture.width() != image.width() || texture.height() != image.height() ||
        texture.format() != TextureFormat::RGBA32)
        texture.Reinitialize(image.width(), image.height(), TextureFormat::RGBA32);
    const int w = image.width(), h = image.height();
    std::vector<Color32> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &image.bytes()[size_t(y) * size_t(w) * 4];
        // The top picture row goes to the last texture row: with h = 3, y = 0 fills row 2 and y =
        // 2 fills row 0.
        Color32* out = &pixels[size_t(h - 1 - y) * size_t(w)];
        for (int x = 0; x < w; ++x) out[x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    texture.SetPixels32(pixels);
    texture.Apply(false);
}

RgbaImage TextureBridge::FromTexture(const Texture2D& texture) {
    if (texture.isDestroyed()) return {};
    const int w = texture.width(), h = texture.height();
    std::vector<Color32> pixels = texture.GetPixels32();
    RgbaImage image(w, h);
    // The loop below indexes by width and height, so a pixel list of another length would be read
    // out of range; the answer is an empty picture instead.
    if (pixels.size() != size_t(w) * size_t(h)) return {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32& c = pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)];
            image.Set(x, y, {c.r, c.g, c.b, c.a});
        }
    return image;
}

std::shared_ptr<Texture2D> TextureBridge::QrCodeTexture(std::string_view text, int moduleSize, int margin) {
    auto image = QrCode::Encode(text, moduleSize, margin);
    if (!image) return nullptr;
    auto texture = ToTexture(*image);
    texture->setFilterMode(FilterMode::Point);  // crisp modules at any size
    return texture;
}

std::optional<RgbaImage> TextureBridge::CaptureRenderedFrame() {
    if (!Engine::HasInstance()) return std::nullopt;
    auto* render = Engine::Instance().GetModule<RenderModule>();
    if (!render) return std::nullopt;
    auto frame = render->CaptureFrame(TextureFormat::RGBA32);
    if (!frame) return std::nullopt;
    RgbaImage image = FromTexture(*frame);
    // FromTexture reports failure as an empty picture; here that becomes nothing, so a caller has
    // one case to check.
    if (image.empty()) return std::nullopt;
    return image;
}

}  // namespace engine
