/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and registers the camera with RenderModule while it is enabled. Screen conversions are
 * the viewport ones combined with pixelRect(), which reads the target's size on each call, so
 * results follow a resize. The point conversions work from the transform's axes and not from the
 * matrices, so a change to the projection has to be made in both places.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"

namespace engine {

Camera* Camera::main() {
    auto all = allCameras();
    for (Camera* c : all)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::HasInstance()) return {};
    auto* module = Engine::Instance().GetModule<RenderModule>();
    return module ? module->cameras() : std::vector<Camera*>{};
}

int Camera::targetWidth() const {
    // A destroyed texture counts as none, so the size falls back to the screen's.
    if (targetTexture && !targetTexture->isDestroyed()) return targetTexture->width();
    return RenderDevice::width();
}

int Camera::targetHeight() const {
    if (targetTexture && !targetTexture->isDestroyed()) return targetTexture->height();
    return RenderDevice::height();
}

Rect Camera::pixelRect() const {
    // Clamping the edges cuts the rectangle instead of shifting it: edges -0.5 and 0.5 on an
    // 800-pixel-wide target give pixels 0 to 400.
    float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), y0 = std::clamp(rect.yMin(), 0.0f, 1.0f);
    float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    float w = float(targetWidth()), h = float(targetHeight());
    return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return int(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return int(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Only position and rotation enter, so the transform's scale never stretches the view.
    Matrix4x4 placement =
        glm::translate(Matrix4x4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // GL looks down -z; the world looks along +z.
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(placement);
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 d = world - transform().position();
    Quaternion q = transform().rotation();
    float x = glm::dot(d, q * Vector3(1, 0, 0)), y = glm::dot(d, q * Vector3(0, 1, 0));
    float z = glm::dot(d, q * Vector3(0, 0, 1));
    // Perspective half-height grows with distance: at 60 degrees and z = 10 it is about 5.77, so a
    // point that far above the axis gets y = 1. Behind the camera it turns negative and mirrors x
    // and y, so callers should check z.
    float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * z;
    float halfW = halfH * aspect();
    if (std::abs(halfH) < 1e-12f) return {0.5f, 0.5f, z};
    return {x / halfW * 0.5f + 0.5f, y / halfH * 0.5f + 0.5f, z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float z = viewport.z;
    // Undoes WorldToViewportPoint only when z is the same distance; in perspective, z = 0 gives
    // the camera's position for any x and y.
    float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * z;
    float halfW = halfH * aspect();
    Quaternion q = transform().rotation();
    return transform().position() +
           q * Vector3((viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().rotation() * Vector3(0, 0, 1)};
    // The direction runs from the eye through the near-plane point, so nearClipPlane must be above
    // zero for the two to differ.
    return {nearPoint, glm::normalize(nearPoint - transform().position())};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    RenderModule::Get().RenderCamera(*this);
}

void Camera::OnEnable() {
    RenderModule::Get().Register(*this);
}

void Camera::OnDisable() {
    // Unlike OnEnable, this does nothing once the engine or its render module is gone.
    if (Engine::HasInstance())
        if (auto* m = Engine::Instance().GetModule<RenderModule>()) m->Unregister(*this);
}

}  // namespace engine
