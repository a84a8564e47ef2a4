#pragma once
// Base of everything the UI draws: a colour, whether it catches pointer events, and the mesh it
// makes over its rectangle. Controls tint a graphic with CrossFadeColor; the tint multiplies the
// colour and fades over time without touching `color`.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // null: the UI default

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // The tint (starting white); fades from its current value to the target.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const;

    // The mesh in local space; the base draws a quad of the colour over the rectangle.
    virtual void PopulateMesh(UiMesh& mesh) const;
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    // Whether a point (local space) hits this graphic, beyond lying in its rectangle.
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }

    // Draw order inside its canvas for the current frame (-1 when not drawn).
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }

    void Awake() override;

private:
    Color color_ = Color::white();
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double tintStart_ = 0;
    float tintDuration_ = 0;
    bool tintUnscaled_ = true;
    int depth_ = -1;
};

}  // namespace engine::ui
