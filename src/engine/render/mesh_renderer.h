#pragma once
// Draws the MeshFilter's mesh with one material per submesh (the last material repeats when
// there are fewer materials than submeshes).

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderView& view) override;
};

}  // namespace engine
