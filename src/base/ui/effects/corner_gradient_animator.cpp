/*
 * Eases four corner colours towards random targets and hands them to the renderer through one
 * property block. Awake finds the renderer, Start fills the block and the corners, and Update
 * advances each corner before submitting the block once. With an empty palette there are no
 * corners, and Update returns early.
 */
#include "base/ui/effects/corner_gradient_animator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

void CornerGradientAnimator::Awake() {
    renderer = gameObject().GetComponent<engine::Renderer>();
}

std::string CornerGradientAnimator::PropertyName(int index) const {
    switch (index) {
        case 0:
            return ColorBottomLeft;
        case 1:
            return ColorTopLeft;
        case 2:
            return ColorTopRight;
        case 3:
            return ColorBottomRight;
        default:
            engine::Log::Error("Invalid index for property name: " + std::to_string(index));
            return "";
    }
}

engine::Color CornerGradientAnimator::RandomColor() {
    if (cornerColors.empty()) {
        if (!loggedEmptyPalette_) {
            loggedEmptyPalette_ = true;
            engine::Log::Error("CornerGradientAnimator on " + name() + " has no palette colours");
        }
        return engine::Color(0, 0, 0, 0);
    }
    int index = engine::Random::Range(0, int(cornerColors.size()) - 1);
    index = std::clamp(index, 0, int(cornerColors.size()) - 1);
    engine::Color c = cornerColors[size_t(index)];
    // The palette entry's own alpha is replaced; the default range of 1 to 1 makes each drawn
    // colour opaque.
    c.a = colorAlphaRange.RandomValueInRange();
    return c;
}

void CornerGradientAnimator::CornerColor::NewTarget() {
    targetColor = animator->RandomColor();
    colorSpeed = animator->colorSpeedRange.RandomValueInRange();
    colorRemain = animator->colorDurationRange.RandomValueInRange();
}

void CornerGradientAnimator::CornerColor::Update(float frameTime) {
    colorRemain -= frameTime;
    // A target is replaced when its time runs out, whether or not the colour has reached it.
    if (colorRemain <= 0.0f) NewTarget();
    // At speed 0.25 a 0.02 s frame closes 0.005 of the remaining gap, so the drift slows as it
    // nears the target. The cap at 1 keeps a long frame from overshooting.
    float k = std::min(1.0f, frameTime * colorSpeed);
    currentColor = engine::Color(currentColor.r + (targetColor.r - currentColor.r) * k,
                                 currentColor.g + (targetColor.g - currentColor.g) * k,
                                 currentColor.b + (targetColor.b - currentColor.b) * k,
                                 currentColor.a + (targetColor.a - currentColor.a) * k);
    animator->propertyBlock.SetColor(name, currentColor);
}

void CornerGradientAnimator::Start() {
    // The block is fetched before the corner colours are written, so the fetch cannot overwrite
    // them.
    if (engine::Renderer* r = renderer.get()) r->GetPropertyBlock(propertyBlock);
    corners.clear();
    // An empty palette leaves the corners as they are: nothing to drift between.
    if (cornerColors.empty()) {
        // Called only for its one-time error message; the colour is dropped.
        RandomColor();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        CornerColor corner;
        corner.animator = this;
        corner.name = PropertyName(i);
        corner.currentColor = RandomColor();
        corner.NewTarget();
        propertyBlock.SetColor(corner.name, corner.currentColor);
        corners.push_back(corner);
    }
    Update();
}

void CornerGradientAnimator::Update() {
    if (corners.empty()) return;
    float frameTime = engine::Time::deltaTime();
    for (CornerColor& corner : corners) {
        // The back pointer is renewed each frame, so it names this component even if the corners
        // were copied from another.
        corner.animator = this;
        corner.Update(frameTime);
    }
    if (engine::Renderer* r = renderer.get()) r->SetPropertyBlock(propertyBlock);
}
