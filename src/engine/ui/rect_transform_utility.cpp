/*
 * Maps screen points into a rectangle by meeting a ray with the rectangle's plane, and maps world
 * points back to pixels. Both directions depend on the root canvas: a world-space root is seen
 * through a camera, while other rectangles, those without a canvas included, use world x and y as
 * pixels. The containment test builds on the ray, the screen box on the projected corners.
 */
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

// The camera through which a world-space canvas is seen; null for screen space.
Camera* WorldCamera(const RectTransform& rect) {
    Canvas* c = Canvas::Of(rect.gameObject());
    if (!c) return nullptr;
    Canvas& root = c->rootCanvas();
    if (root.renderMode() != RenderMode::WorldSpace) return nullptr;
    if (Camera* cam = root.worldCamera.get()) return cam;
    return Camera::main();
}

bool ScreenRay(const RectTransform& rect, Vector2 screen, Vector3& origin, Vector3& dir) {
    Canvas* c = Canvas::Of(rect.gameObject());
    if (c && c->rootCanvas().renderMode() == RenderMode::WorldSpace) {
        Camera* cam = WorldCamera(rect);
        if (!cam) return false;
        Rect px = cam->pixelRect();
        if (px.width <= 0 || px.height <= 0) return false;
        // Pixels become -1..1 within the camera's area: in an 800 by 600 area at the origin, pixel
        // (400, 300) gives (0, 0).
        Vector2 ndc = (screen - px.position()) / px.size() * 2.0f - Vector2(1.0f);
        Matrix4x4 inv = glm::inverse(cam->viewProjection());
        // Taking the same pixel back at both ends of the depth range gives two world points that
        // fix the ray; dividing by w undoes the perspective.
        Vector4 n = inv * Vector4(ndc, -1.0f, 1.0f);
        Vector4 f = inv * Vector4(ndc, 1.0f, 1.0f);
        origin = Vector3(n) / n.w;
        dir = glm::normalize(Vector3(f) / f.w - origin);
        return true;
    }
    origin = Vector3(screen, -100000.0f);
    dir = Vector3(0, 0, 1);
    return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
    Vector3 o, d;
    if (!ScreenRay(rect, screenPoint, o, d)) return false;
    const Transform& t = rect.transform();
    Vector3 n = t.rotation() * Vector3(0, 0, 1);
    // For a screen-space rectangle at z 0 facing along z this is 1 and dist comes out as 100000.
    // Near 0 the ray runs along the plane and has no single hit.
    float denom = glm::dot(d, n);
    if (std::abs(denom) < 1e-6f) return false;
    float dist = glm::dot(t.position() - o, n) / denom;
    Vector3 hit = o + d * dist;
    Vector3 l = t.InverseTransformPoint(hit);
    local = Vector2(l.x, l.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const RectTransform& rect, Vector3 world) {
    if (Camera* cam = WorldCamera(rect)) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    return Vector2(world.x, world.y);
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    // All four corners count because the rectangle may be turned: a square of side 100 at 45
    // degrees gives a box about 141 wide.
    auto corners = rect.GetWorldCorners();
    Vector2 lo(1e30f), hi(-1e30f);
    for (auto& c : corners) {
        Vector2 s = WorldToScreenPoint(rect, c);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace engine::ui
