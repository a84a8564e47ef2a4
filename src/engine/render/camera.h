#pragma once
// A camera component: orthographic (size = half the view height in world units) or perspective
// (vertical field of view), placed by its transform and looking along its forward (+z), so a
// more negative z is nearer. It draws into a normalised viewport rectangle of the screen or of
// its target render texture, after cameras of lower depth.
//
// Screen points are pixels from the lower-left corner of the screen (or target) with y up;
// viewport points are 0..1 across the camera's rectangle; z of both is the distance along the
// camera's forward.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/render/render_texture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};  // normalised viewport
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    unsigned cullingMask = 0xffffffffu;
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;
    // With a target texture: the picture is left as it is in a frame where nothing the camera
    // draws has changed (the same draws at the same places, their meshes, textures, materials
    // and the shaders' shared values as they were, the camera where it was, and nothing else
    // drawn into the target since), rather than cleared and drawn again.
    bool keepUnchangedPicture = false;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled ones, in depth order

    // The viewport in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Target size in pixels (the render texture or the screen).
    int targetWidth() const;
    int targetHeight() const;

    Matrix4x4 worldToCameraMatrix() const;  // GL view (looking down -z)
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws this camera now, into its target (also when the component is switched off).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
