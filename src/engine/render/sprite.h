#pragma once
// A region of a texture drawn as a quad: rectangle in texture pixels, pivot (0..1 within the
// rectangle), pixels per world unit, and a full-rectangle or tight mesh (tight trims rows and
// columns that are fully transparent).

#include <memory>

#include "engine/render/bounds.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

enum class SpriteMeshType { FullRect, Tight };

class Sprite {
public:
    // Null (and a logged error) without a texture or with an empty rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          SpriteMeshType meshType = SpriteMeshType::Tight);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }             // in texture pixels
    const Rect& textureRect() const { return drawRect_; }  // the drawn part (tight or full)
    const Vector2& pivot() const { return pivot_; }        // normalised
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    SpriteMeshType meshType() const { return meshType_; }
    // Extent in local units around the pivot.
    Bounds bounds() const;
    // The drawn quad's corners in local units and its uv rectangle (0..1).
    Rect localQuad() const;
    Rect uvRect() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Rect drawRect_;
    Vector2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
    SpriteMeshType meshType_ = SpriteMeshType::Tight;
};

}  // namespace engine
