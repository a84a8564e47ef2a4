#pragma once
// A sprite drawn over the rectangle: stretched (simple), nine-sliced with fixed borders, or
// filled part way (horizontally, vertically or radially) for bars and timers. Without a sprite
// it draws its colour.

#include <optional>
#include <tuple>

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class Image : public Graphic, public ILayoutElement, public ILayoutSettings {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 and Radial360 edges
    // Bottom 0, Left 1 (Right for 360), Top 2, Right 3 (Left for 360).

    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    // The nine-slice border of the sprite in its pixels: left, bottom, right, top.
    Vector4 border{0.0f};

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> mainTexture() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    bool LayoutSettingsChanged() override;

private:
    float pixelsPerUnit() const;
    Rect SpriteUv() const;
    Rect DrawRect() const;
    void AddSliced(UiMesh& mesh, const Rect& r, const Rect& uv) const;
    void AddFilled(UiMesh& mesh, const Rect& r, const Rect& uv) const;
    void AddRadial(UiMesh& mesh, const Rect& r, const Rect& uv) const;

    float fillAmount_ = 1.0f;
    using Settings = std::tuple<const Sprite*, Type, bool, Vector4>;
    std::optional<Settings> laidOut_;  // the settings at the last look
};

}  // namespace engine::ui
