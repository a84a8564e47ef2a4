/*
 * Builds the mesh for a sprite or plain colour and reports the size the sprite would like.
 * PopulateMesh first finds the rectangle to draw in and the sprite's part of its texture, then
 * hands both to the simple, sliced or filled path. Filled images crop a quad for straight fills
 * and build a triangle fan for radial ones. Sizes taken from sprite pixels are divided by
 * pixelsPerUnit() to become UI units.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

// The lower limit keeps the result above zero, because callers divide by it. A sprite at 200
// pixels per unit gives 2, so 64 of its pixels cover 32 UI units.
float Image::pixelsPerUnit() const {
    // A sprite made at 100 pixels per unit shows one sprite pixel per UI unit.
    return sprite ? std::max(sprite->pixelsPerUnit(), 0.0001f) / 100.0f : 1.0f;
}

std::shared_ptr<Texture> Image::mainTexture() const {
    return sprite ? sprite->texture() : nullptr;
}

Rect Image::SpriteUv() const {
    if (!sprite || !sprite->texture()) return {0, 0, 1, 1};
    float tw = float(std::max(sprite->texture()->width(), 1));
    float th = float(std::max(sprite->texture()->height(), 1));
    const Rect& r = sprite->rect();
    return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}

float Image::preferredWidth() const {
    if (!sprite) return 0.0f;
    // A sliced image can stretch its middle from nothing, so it only asks for room for its left
    // and right borders.
    if (type == Type::Sliced) return (border.x + border.z) / pixelsPerUnit();
    return sprite->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite) return 0.0f;
    if (type == Type::Sliced) return (border.y + border.w) / pixelsPerUnit();
    return sprite->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    if (!sprite) return;
    auto& rt = rectTransform();
    // Bringing the anchors together makes sizeDelta the size itself and not a difference from the
    // parent's size.
    rt.setAnchorMax(rt.anchorMin());
    rt.setSizeDelta(Vector2(sprite->rect().width, sprite->rect().height) / pixelsPerUnit());
}

// Shrinks the rectangle to the sprite's proportions and splits the spare room by the pivot. A
// 200x100 sprite in a 100x100 rectangle is drawn 50 high, and a pivot y of 0.5 leaves 25 below it.
Rect Image::DrawRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !sprite || sprite->rect().height <= 0 || r.height <= 0) return r;
    float spriteRatio = sprite->rect().width / sprite->rect().height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rectTransform().pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
    }
    float w = r.height * spriteRatio;
    return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

void Image::PopulateMesh(UiMesh& mesh) const {
    Rect r = DrawRect();
    Rect uv = SpriteUv();
    // A filled image without a sprite still fills part way: bars are often plain colour.
    if (type == Type::Filled) {
        AddFilled(mesh, r, uv);
    } else if (!sprite || type == Type::Simple) {
        mesh.AddQuad(r, uv, color());
    } else if (type == Type::Sliced) {
        // Reached only with a sprite set, which AddSliced relies on without checking.
        AddSliced(mesh, r, uv);
    }
}

void Image::AddSliced(UiMesh& mesh, const Rect& r, const Rect& uv) const {
    float ppu = pixelsPerUnit();
    Vector4 b = border / ppu;  // in UI units
    // Borders wider than the rectangle shrink together, so the corners never overlap.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    // Bottom and top borders of 30 each in a height of 40 are scaled by 2/3 to 20 each; the middle
    // row is then empty and dropped below.
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    float xs[4] = {r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    Rect sr = sprite->rect();
    // The uv cuts use the unscaled pixel border, so a shrunken corner still shows its whole part
    // of the sprite. A border of 16 in a sprite 64 wide takes a quarter of the uv width.
    float bu[4] = {uv.xMin(), uv.xMin() + uv.width * (border.x / std::max(sr.width, 1.0f)),
                   uv.xMax() - uv.width * (border.z / std::max(sr.width, 1.0f)), uv.xMax()};
    float bv[4] = {uv.yMin(), uv.yMin() + uv.height * (border.y / std::max(sr.height, 1.0f)),
                   uv.yMax() - uv.height * (border.w / std::max(sr.height, 1.0f)), uv.yMax()};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            Rect q = Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]);
            if (q.width <= 0 || q.height <= 0) continue;
            mesh.AddQuad(q, Rect::MinMax(bu[x], bv[y], bu[x + 1], bv[y + 1]), color());
        }
}

void Image::AddFilled(UiMesh& mesh, const Rect& r, const Rect& uv) const {
    if (fillAmount_ <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect q = r, u = uv;
        if (fillMethod == FillMethod::Horizontal) {
            q.width *= fillAmount_;
            u.width *= fillAmount_;
            // Origin 1 keeps the far end fixed. The uvs move along with the quad, so the sprite is
            // cropped and not squeezed: 0.25 of a width of 100 shows its last 25.
            if (fillOrigin == 1) {
                q.x = r.xMax() - q.width;
                u.x = uv.xMax() - u.width;
            }
        } else {
            q.height *= fillAmount_;
            u.height *= fillAmount_;
            if (fillOrigin == 1) {
                q.y = r.yMax() - q.height;
                u.y = uv.yMax() - u.height;
            }
        }
        mesh.AddQuad(q, u, color());
        return;
    }
    AddRadial(mesh, r, uv);
}

// Draws a fan from the centre to points on the square's outline: where the sweep starts, each
// corner it passes, and where it ends.
void Image::AddRadial(UiMesh& mesh, const Rect& r, const Rect& uv) const {
    // Worked out in the square -1..1 (so 45 degrees reach a corner, as the fill amount reads),
    // then mapped onto the rectangle and the sprite.
    constexpr float pi = std::numbers::pi_v<float>;
    auto rad = [](float deg) { return deg * pi / 180.0f; };
    Vector2 center(0.0f);
    float start = 0.0f, sweep = 360.0f;
    int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial360) {
        // Angles are in degrees, counter-clockwise from the right, so -90 is the bottom edge.
        static constexpr float origins[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        start = origins[o];
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr Vector2 centers[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
        static constexpr float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        center = centers[o];
        sweep = 180.0f;
        // The inward direction is the middle of the sweep, so the start lies half a sweep to one
        // side. From the bottom, clockwise, it starts at 90 + 90 = 180 (left) and runs to 0
        // (right).
        start = fillClockwise ? inward[o] + 90.0f : inward[o] - 90.0f;
    } else {
        static constexpr Vector2 centers[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        static constexpr float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        center = centers[o];
        sweep = 90.0f;
        start = fillClockwise ? inward[o] + 45.0f : inward[o] - 45.0f;
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    float total = sweep * fillAmount_;

    // Follows a ray from the centre to the nearest side of the square. From {0, -1} at 90 degrees
    // the top is 2 away, giving {0, 1}.
    auto boundary = [&](float deg) {
        Vector2 d(std::cos(rad(deg)), std::sin(rad(deg)));
        float t = 1e9f;
        for (int i = 0; i < 2; ++i) {
            // Rounding can leave a component slightly off zero for a ray running along a side;
            // without this skip it could hit that side at distance 0 and collapse the point onto
            // the centre.
            if (std::abs(d[i]) < 1e-6f) continue;
            float edge = d[i] > 0 ? 1.0f : -1.0f;
            float ti = (edge - center[i]) / d[i];
            if (ti >= 0) t = std::min(t, ti);
        }
        return center + d * (t > 1e8f ? 0.0f : t);
    };
    // Progress along the sweep at which a corner's direction lies.
    std::vector<std::pair<float, Vector2>> points;
    points.push_back({0.0f, boundary(start)});
    static constexpr Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (Vector2 c : corners) {
        Vector2 d = c - center;
        // For Radial90 the centre is itself a corner and has no direction.
        if (glm::length(d) < 1e-4f) continue;
        float a = std::atan2(d.y, d.x) * 180.0f / pi;
        // Adding 720 makes the value positive before fmod. For a clockwise Radial360 from the
        // bottom (start -90), the bottom-left corner at -135 has progress 45 and the bottom-right
        // at -45 has 315, so a fill of 0.25 (total 90) passes only the former.
        float progress = std::fmod((a - start) * dir + 720.0f, 360.0f);
        if (progress > 0.0f && progress < total) points.push_back({progress, c});
    }
    points.push_back({total, boundary(start + dir * total)});
    // Corners were collected in a fixed order; the fan needs its points in sweep order or its
    // triangles would overlap.
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });

    auto toRect = [&](Vector2 p) {
        Vector2 f = (p + Vector2(1.0f)) * 0.5f;
        return std::pair{Vector2(r.x + f.x * r.width, r.y + f.y * r.height),
                         Vector2(uv.x + f.x * uv.width, uv.y + f.y * uv.height)};
    };
    // The mesh may already hold vertices, so indices count from its present size.
    auto base = uint32_t(mesh.vertices.size());
    auto [cp, cuv] = toRect(center);
    mesh.AddVertex(cp, cuv, color());
    for (auto& [progress, p] : points) {
        auto [vp, vuv] = toRect(p);
        mesh.AddVertex(vp, vuv, color());
    }
    // The centre is at base and point i at base + i, so n points make n - 1 triangles.
    for (uint32_t i = 1; i + 1 < uint32_t(points.size()) + 1; ++i)
        mesh.AddTriangle(base, base + i, base + i + 1);
}

// Asking also stores the current settings, so a change is reported once, and the first call
// returns true. Colour and fill are left out because the preferred size does not depend on them.
bool Image::LayoutSettingsChanged() {
    Settings now{sprite.get(), type, preserveAspect, border};
    if (laidOut_ && *laidOut_ == now) return false;
    laidOut_ = now;
    return true;
}

}  // namespace engine::ui
