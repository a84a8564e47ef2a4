#pragma once
// The sky a camera shows behind everything in place of its plain background colour: a picture on
// an object of its own that sits far along the camera's view and is sized every frame to fill it,
// so it stays put on the screen however the camera flies. Shown, it hides the camera's colour.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

class SkyBox : public engine::Component {
public:
    static constexpr int skySortingOrder = -30000;  // drawn before everything the camera sees

    // The picture's distance as a fraction of the camera's far clip plane.
    float farPlaneFraction = 0.95f;
    engine::Ref<engine::SpriteRenderer> picture;

    // Makes the picture child on this object (a camera), hidden, showing `sprite`.
    static SkyBox& AddTo(engine::Camera& camera, std::shared_ptr<engine::Sprite> sprite);

    bool shown() const;
    void SetShown(bool shown);

    void LateUpdate() override;

private:
    void FitToView();
};
