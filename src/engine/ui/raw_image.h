#pragma once
// A texture drawn over the rectangle with a chosen part of it (uvRect), for render textures,
// photos and generated pictures that are not sprites.

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage final : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
};

}  // namespace engine::ui
