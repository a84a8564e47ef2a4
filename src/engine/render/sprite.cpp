#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/log.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

// The smallest rectangle inside `r` holding every pixel that is not fully transparent. The alpha
// bytes are read in place, each row from both ends: a portrait's half a million pixels are read
// as bytes, not as colours one call at a time.
Rect TrimTransparent(const Texture2D& t, const Rect& r) {
    if (t.format() == TextureFormat::RGB24) return r;
    const std::span<const uint8_t> bytes = t.GetRawTextureData();
    if (bytes.empty()) return r;
    // Alpha is a pixel's last byte (its only one in Alpha8).
    const size_t step = size_t(BytesPerPixel(t.format())), alpha = step - 1;
    const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.xMax()), y1 = int(r.yMax());
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = bytes.data() + size_t(y) * size_t(t.width()) * step + alpha;
        int first = x0;
        while (first < x1 && row[size_t(first) * step] == 0) ++first;
        if (first == x1) continue;
        int last = x1 - 1;
        while (row[size_t(last) * step] == 0) --last;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (maxX < minX) return r;  // all transparent: keep the rectangle, nothing shows anyway
    return Rect::MinMax(float(minX), float(minY), float(maxX + 1), float(maxY + 1));
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit, SpriteMeshType meshType) {
    if (!texture || texture->isDestroyed()) {
        Log::Error("Sprite: a sprite needs a live texture.");
        return nullptr;
    }
    // Written so that a NaN anywhere fails too.
    if (!(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
          rect.xMax() <= float(texture->width()) && rect.yMax() <= float(texture->height()))) {
        Log::Error("Sprite: the rectangle is empty or outside the texture.");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
    s->meshType_ = meshType;
    s->drawRect_ = rect;
    if (meshType == SpriteMeshType::Tight)
        if (auto* t2d = dynamic_cast<Texture2D*>(s->texture_.get()))
            s->drawRect_ = TrimTransparent(*t2d, rect);
    return s;
}

Rect Sprite::localQuad() const {
    float ox = rect_.x + pivot_.x * rect_.width, oy = rect_.y + pivot_.y * rect_.height;
    return {(drawRect_.x - ox) / pixelsPerUnit_, (drawRect_.y - oy) / pixelsPerUnit_,
            drawRect_.width / pixelsPerUnit_, drawRect_.height / pixelsPerUnit_};
}

Rect Sprite::uvRect() const {
    float w = float(texture_->width()), h = float(texture_->height());
    return {drawRect_.x / w, drawRect_.y / h, drawRect_.width / w, drawRect_.height / h};
}

Bounds Sprite::bounds() const {
    float ox = pivot_.x * rect_.width, oy = pivot_.y * rect_.height;
    Rect full{-ox / pixelsPerUnit_, -oy / pixelsPerUnit_, rect_.width / pixelsPerUnit_,
              rect_.height / pixelsPerUnit_};
    return Bounds::MinMax({full.xMin(), full.yMin(), 0}, {full.xMax(), full.yMax(), 0});
}

}  // namespace engine
