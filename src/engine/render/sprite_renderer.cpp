/*
 * Turns a sprite into a world-space quad and hands it to the draw list. Collect rebuilds the
 * cached quad only when QuadCurrent finds that one of its inputs has changed; MakeQuad stores
 * those inputs beside the result and gives it a new stamp. The bounds do not use the cache and are
 * worked out from the sprite on each call.
 */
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
    // Negating reverses the order of the ends, so they are exchanged first to keep lo below hi:
    // -1..3 becomes -3..1.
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
    // All four corners are needed once the object is rotated: for a square turned by 45 degrees,
    // two opposite corners alone can lie on one line and give a box without width.
    Bounds world{transform().TransformPoint(lo), Vector3(0.0f)};
    world.Encapsulate(transform().TransformPoint(hi));
    world.Encapsulate(transform().TransformPoint({lo.x, hi.y, 0}));
    world.Encapsulate(transform().TransformPoint({hi.x, lo.y, 0}));
    return world;
}

// Reads through the sprite and its texture, so Collect must have checked both for null first.
bool SpriteRenderer::QuadCurrent(uint64_t worldStamp) const {
    const Quad& q = quad_;
    const Texture& texture = *sprite->texture();
    return q.stamp != 0 && q.worldStamp == worldStamp && q.sprite == sprite.get() &&
           !q.spriteAlive.expired() && q.textureWidth == texture.width() &&
           q.textureHeight == texture.height() && q.color == color && q.flipX == flipX && q.flipY == flipY;
}

void SpriteRenderer::MakeQuad(uint64_t worldStamp) {
    Quad& q = quad_;
    q.worldStamp = worldStamp;
    q.sprite = sprite.get();
    q.spriteAlive = sprite;
    q.textureWidth = sprite->texture()->width();
    q.textureHeight = sprite->texture()->height();
    q.color = color;
    q.flipX = flipX;
    q.flipY = flipY;
    Rect r = sprite->localQuad();
    Rect uv = sprite->uvRect();
    float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    // Only the corners are mirrored. The uvs stay with their corner index, which is what turns the
    // picture round.
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    const Matrix4x4& m = transform().localToWorldMatrix();
    auto world = [&m](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    q.corners[0] = world(x0, y0);
    q.corners[1] = world(x1, y0);
    q.corners[2] = world(x1, y1);
    q.corners[3] = world(x0, y1);
    q.uvs[0] = {uv.xMin(), uv.yMin()};
    q.uvs[1] = {uv.xMax(), uv.yMin()};
    q.uvs[2] = {uv.xMax(), uv.yMax()};
    q.uvs[3] = {uv.xMin(), uv.yMax()};
    q.color32 = color.ToColor32();
    q.origin = Vector3(m[3]);
    q.stamp = DrawList::NewStamp();
}

void SpriteRenderer::Collect(DrawList& list, const RenderView& view) {
    // A sprite whose texture was destroyed (by whoever owned it) draws nothing.
    if (!sprite || !sprite->texture() || sprite->texture()->isDestroyed() || sharedMaterials.empty() ||
        !sharedMaterials[0])
        return;
    uint64_t worldStamp = (drawTransform_ ? *drawTransform_ : transform()).worldStamp();
    if (!QuadCurrent(worldStamp)) MakeQuad(worldStamp);
    list.AddQuad(*this, view.Depth(quad_.origin),
                 {quad_.corners, quad_.uvs, quad_.color32, quad_.stamp, sharedMaterials[0].get(),
                  sprite->texture().get(), drawBlock()});
}

}  // namespace engine
