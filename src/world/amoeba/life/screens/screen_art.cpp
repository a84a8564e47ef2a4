/*
 * Supplies sprites and a camera-backed view for the screens. A picture function first asks Made
 * for the asset and, when that returns null, draws a substitute: Draw runs a coverage function
 * over the pixels, and Edge gives those functions their soft borders. Disc and Ring skip the asset
 * step and serve as substitutes themselves. The camera view takes two steps: AddCameraView sets up
 * the image and the camera, and ConnectCameraView then gives both a shared render texture of the
 * screen's size.
 */
#include "world/amoeba/life/screens/screen_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/ui_build.h"

namespace {

// A square picture whose pixel at (u, v), both -1..1 from the centre, has the coverage the
// function gives (0..1) in the colour.
std::shared_ptr<engine::Sprite> Draw(int pixels, const engine::Color& color,
                                     const std::function<float(float, float)>& coverage) {
    auto texture = engine::Texture2D::Create(pixels, pixels, engine::TextureFormat::RGBA32, false);
    if (!texture) return nullptr;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // Sampling at pixel centres keeps the picture symmetric: with 64 pixels, u runs from
            // -0.984 to 0.984.
            const float u = (float(x) + 0.5f) / float(pixels) * 2.0f - 1.0f;
            const float v = (float(y) + 0.5f) / float(pixels) * 2.0f - 1.0f;
            // Coverage functions rely on this clamp, as Edge returns values far above 1 inside a
            // shape and below 0 outside it.
            const float a = std::clamp(coverage(u, v), 0.0f, 1.0f);
            texture->SetPixel(x, y, engine::Color(color.r, color.g, color.b, color.a * a));
        }
    }
    texture->Apply(false);
    // Half the pixel count as pixels per unit makes the sprite 2 units wide at any resolution.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(pixels), float(pixels)), {0.5f, 0.5f},
                                  float(pixels) * 0.5f, engine::SpriteMeshType::FullRect);
}

// The made picture of that name, 2 units across like the drawn ones; none without the made
// asset folder.
std::shared_ptr<engine::Sprite> Made(std::string_view name) {
    if (AssetFolder::Path().empty()) return nullptr;
    const std::shared_ptr<engine::Sprite> loaded = AssetFolder::LoadSprite(name).sprite;
    const auto texture = loaded ? loaded->texture() : nullptr;
    if (!texture) return nullptr;
    const float width = float(texture->width()), height = float(texture->height());
    // A new sprite is made over the loaded texture to set its scale from the width: a 256 by 128
    // texture becomes 2 units wide and 1 high.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, width, height), {0.5f, 0.5f}, width * 0.5f,
                                  engine::SpriteMeshType::FullRect);
}

// Gives 0 at the radius and 1 at `softness` inside it: for radius 1 and softness 0.03, a distance
// of 0.985 gives 0.5. Swapping distance and radius gives the reverse, a shape that is filled
// outside the radius.
float Edge(float distance, float radius, float softness) {
    return (radius - distance) / softness;
}

}  // namespace

std::shared_ptr<engine::Sprite> ScreenArt::Disc(const engine::Color& color, int pixels) {
    return Draw(pixels, color, [](float u, float v) { return Edge(std::hypot(u, v), 1.0f, 0.03f); });
}

std::shared_ptr<engine::Sprite> ScreenArt::Ring(const engine::Color& color, float band, int pixels) {
    return Draw(pixels, color, [band](float u, float v) {
        const float d = std::hypot(u, v);
        // The smaller value keeps what lies inside the outer edge and outside the inner one. A
        // band of 0.08 covers 0.92 to 1 and is solid from 0.95 to 0.97; a band under 0.06 does not
        // reach full coverage, because its two soft edges overlap.
        return std::min(Edge(d, 1.0f, 0.03f), Edge(1.0f - band, d, 0.03f));
    });
}

std::shared_ptr<engine::Sprite> ScreenArt::VialGlass() {
    if (auto made = Made("screens/vial_glass")) return made;
    return Draw(128, engine::Color(0.86f, 0.95f, 1.0f, 0.9f), [](float u, float v) {
        const float d = std::hypot(u, v);
        // Lighter towards the upper left, like light on glass.
        const float shine = 0.85f + 0.15f * std::clamp((v - u) * 0.5f, -1.0f, 1.0f);
        // The edge is capped at 1 before the shine is applied; otherwise its large inner values
        // would swamp the shine and the final clamp would flatten it.
        return std::min(Edge(d, 1.0f, 0.03f), 1.0f) * shine;
    });
}

std::shared_ptr<engine::Sprite> ScreenArt::VialRim() {
    if (auto made = Made("screens/vial_rim")) return made;
    return Ring(engine::Color(0.35f, 0.55f, 0.7f, 1.0f), 0.08f);
}

std::shared_ptr<engine::Sprite> ScreenArt::Loader() {
    if (auto made = Made("screens/vial_loader")) return made;
    return Draw(64, engine::Color::white(), [](float u, float v) {
        const float d = std::hypot(u, v);
        // Three quarters of a ring: the upper-right quarter is open.
        if (u > 0.0f && v > 0.0f) return 0.0f;
        return std::min(Edge(d, 1.0f, 0.05f), Edge(0.7f, d, 0.05f));
    });
}

std::shared_ptr<engine::Sprite> ScreenArt::GenderMark(bool female) {
    if (auto made = Made(female ? "screens/gender_female" : "screens/gender_male")) return made;
    const engine::Color color =
        female ? engine::Color(0.93f, 0.4f, 0.65f, 1) : engine::Color(0.3f, 0.5f, 0.95f, 1);
    // The substitutes for the two marks differ in colour alone.
    return Disc(color, 64);
}

std::shared_ptr<engine::Sprite> ScreenArt::Star() {
    if (auto made = Made("screens/egg_star")) return made;
    return Draw(64, engine::Color(1.0f, 0.9f, 0.35f, 1.0f), [](float u, float v) {
        const float d = std::hypot(u, v);
        const float angle = std::atan2(v, u);
        // The outline swings between 0.95 at the five points and 0.15 between them, with one point
        // facing right. Five whole waves fit in a turn, so there is no seam on the left, where
        // atan2 jumps from pi to -pi.
        const float r = 0.55f + 0.4f * std::cos(angle * 5.0f);
        return Edge(d, r, 0.05f);
    });
}

std::shared_ptr<engine::Sprite> ScreenArt::ReadyMark() {
    if (auto made = Made("screens/ready_mark")) return made;
    return Disc(engine::Color(0.22f, 0.71f, 0.29f, 1.0f), 64);
}

engine::ui::RawImage& ScreenArt::AddCameraView(engine::GameObject& content, engine::Camera& camera) {
    engine::GameObject& object = engine::ui::FillChild(content, "WorldView");
    object.transform().SetAsFirstSibling();
    auto& view = object.AddComponent<engine::ui::RawImage>();
    // The view fills the content, so it must not catch presses meant for the interface.
    view.raycastTarget = false;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // With zero alpha, whatever lies behind the view stays visible where the camera draws nothing.
    camera.backgroundColor = engine::Color(0, 0, 0, 0);
    // A still view is not drawn again frame after frame.
    camera.keepUnchangedPicture = true;
    return view;
}

// May be called again: a texture of the right size is reused, and after a change of screen size a
// new one is made. The view is assigned in either case, so it does not keep showing a replaced
// texture. If the camera or the view is null, nothing happens.
void ScreenArt::ConnectCameraView(engine::Camera* camera, engine::ui::RawImage* view) {
    if (!camera || !view) return;
    // At least one pixel each way, so a screen that reports zero size does not ask for an empty
    // texture.
    const int width = std::max(engine::Screen::width(), 1), height = std::max(engine::Screen::height(), 1);
    if (!camera->targetTexture || camera->targetTexture->width() != width ||
        camera->targetTexture->height() != height)
        camera->targetTexture = engine::RenderTexture::Create(width, height, 24);
    view->texture = camera->targetTexture;
}
