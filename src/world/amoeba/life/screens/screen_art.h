#pragma once
// The pictures of the amoeba screens: the vial's glass and rim, its loader, the gender marks, the
// stars around an egg and the ready mark. They come from the made asset folder
// ("screens/vial_glass", ...); without it (tests) they are drawn here. Every picture is 2 units
// across before scaling.

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/raw_image.h"

namespace engine {
class GameObject;
}

struct ScreenArt {
    // A disc of the colour, soft at the edge, 2 units across.
    static std::shared_ptr<engine::Sprite> Disc(const engine::Color& color, int pixels = 128);
    // A ring 2 units across whose band is `band` of the radius.
    static std::shared_ptr<engine::Sprite> Ring(const engine::Color& color, float band, int pixels = 128);
    static std::shared_ptr<engine::Sprite> VialGlass();
    static std::shared_ptr<engine::Sprite> VialRim();
    static std::shared_ptr<engine::Sprite> Loader();
    static std::shared_ptr<engine::Sprite> GenderMark(bool female);
    static std::shared_ptr<engine::Sprite> Star();
    static std::shared_ptr<engine::Sprite> ReadyMark();

    // A screen's own world view: a camera whose picture, of the screen's size, is shown over the
    // whole of `content` at the back of the interface (its first child), so what the camera sees
    // shows through the screen's background and below its texts. Where `content` covers the
    // whole screen (the canvas, not an area a banner shrinks), the picture lies on the screen
    // pixel for pixel, as the camera's own screen points say. ConnectCameraView gives the camera
    // its picture when the screen wakes.
    static engine::ui::RawImage& AddCameraView(engine::GameObject& content, engine::Camera& camera);
    static void ConnectCameraView(engine::Camera* camera, engine::ui::RawImage* view);
};
