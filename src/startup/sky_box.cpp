/*
 * Hangs a picture on a child of the camera, so it follows the camera's moves by itself. AddTo
 * builds the component and the hidden child, SetShown switches the child alone, and LateUpdate
 * refits the picture while it is shown.
 */
#include "startup/sky_box.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

SkyBox& SkyBox::AddTo(engine::Camera& camera, std::shared_ptr<engine::Sprite> sprite) {
    auto& sky = camera.gameObject().AddComponent<SkyBox>();
    auto& child = engine::GameObject::Create("Sky", &camera.transform());
    auto& renderer = child.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = skySortingOrder;
    sky.picture = engine::Ref<engine::SpriteRenderer>(renderer);
    child.SetActive(false);
    return sky;
}

bool SkyBox::shown() const {
    engine::SpriteRenderer* renderer = picture.get();
    return renderer && renderer->gameObject().activeSelf();
}

void SkyBox::SetShown(bool show) {
    engine::SpriteRenderer* renderer = picture.get();
    if (!renderer) return;
    renderer->gameObject().SetActive(show);
    // Fitted at once, so the picture does not appear with an outdated size before the next
    // LateUpdate.
    if (show) FitToView();
}

void SkyBox::LateUpdate() {
    if (shown()) FitToView();
}

void SkyBox::FitToView() {
    engine::SpriteRenderer* renderer = picture.get();
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!renderer || !camera || !renderer->sprite) return;
    // A fraction below 1 keeps the picture inside the far plane; beyond it the picture would be
    // clipped away.
    const float distance = camera->farClipPlane * farPlaneFraction;
    // A perspective view grows with distance: 60 degrees at distance 100 is 2 * 100 * tan(30) =
    // about 115.5 high.
    const float height = camera->orthographic
                             ? 2.0f * camera->orthographicSize
                             : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float width = height * camera->aspect();
    const engine::Rect& rect = renderer->sprite->rect();
    const float unitsWide = rect.width / renderer->sprite->pixelsPerUnit();
    const float unitsHigh = rect.height / renderer->sprite->pixelsPerUnit();
    // Guards the divisions below.
    if (unitsWide <= 0 || unitsHigh <= 0) return;
    // Covers the whole view, the picture keeping its own proportions.
    const float scale = std::max(width / unitsWide, height / unitsHigh);
    engine::Transform& t = renderer->transform();
    t.setLocalPosition({0.0f, 0.0f, distance});
    t.setLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t.setLocalScale({scale, scale, 1.0f});
}
