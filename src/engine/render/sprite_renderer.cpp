#include "engine/render/sprite_renderer.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
    sharedMaterials.push_back(Material::Default());
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return {transform().position(), Vector3(0.0f)};
    Bounds local = sprite->bounds();
    // Flipping mirrors the quad about the object's origin, and the box with it.
    Vector3 lo = local.min(), hi = local.max();
    if (flipX) {
        std::swap(lo.x, hi.x);
        lo.x = -lo.x;
        hi.x = -hi.x;
    }
    if (flipY) {
        std::swap(lo.y, hi.y);
        lo.y = -lo.y;
        hi.y = -hi.y;
    }
    Bounds world{transform().TransformPoint(lo), Vector3(0.0f)};
    world.Encapsulate(transform().TransformPoint(hi));
    world.Encapsulate(transform().TransformPoint({lo.x, hi.y, 0}));
    world.Encapsulate(transform().TransformPoint({hi.x, lo.y, 0}));
    return world;
}

void SpriteRenderer::Collect(DrawList& list, const RenderView& view) {
    // A sprite whose texture was destroyed (by whoever owned it) draws nothing.
    if (!sprite || !sprite->texture() || sprite->texture()->isDestroyed() || sharedMaterials.empty() ||
        !sharedMaterials[0])
        return;
    Rect q = sprite->localQuad();
    Rect uv = sprite->uvRect();
    float x0 = q.xMin(), x1 = q.xMax(), y0 = q.yMin(), y1 = q.yMax();
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    const Matrix4x4& m = transform().localToWorldMatrix();
    auto world = [&m](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    const Vector3 corners[4] = {world(x0, y0), world(x1, y0), world(x1, y1), world(x0, y1)};
    const Vector2 uvs[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    DrawCall call = list.AddQuad(corners, uvs, color.ToColor32());
    call.material = sharedMaterials[0].get();
    call.properties = drawBlock();
    call.mainTexture = sprite->texture().get();
    list.Add(*this, view.Depth(transform().position()), call);
}

}  // namespace engine
