/*
 * Lets the player's fingers draw on a paper in the playground. The touch handler's calls become
 * strokes of the canvas under the pointer's number, after ScreenToDrawPoint and WorldToDrawPoint
 * have turned the screen position into fractions of the box. Awake must settle the box and the
 * original layer before the first Update measures the paper and makes its texture.
 */
#include "activities/toys/activity/drawing/drawable_item.h"

#include <cmath>

#include "base/shell/input/touch_camera.h"
#include "engine/core/game_object.h"

using engine::Vector2;
using engine::Vector3;

void DrawableItem::Awake() {
    AmoebaObject::Awake();
    if (!boxCollider.get()) boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
    originalLayer = gameObject().layer();
}

void DrawableItem::Start() {
    AmoebaObject::Start();
    if (TouchHandler* handler = touchHandler()) {
        handler->AddListener(*this);
        // Remembered so that OnDestroy leaves the very handler that was joined, if it still
        // exists.
        registeredHandler_ = handler;
    }
}

void DrawableItem::Update() {
    AmoebaObject::Update();
    CanvasUpdate();
}

void DrawableItem::OnEnable() {
    AmoebaObject::OnEnable();
    // Does nothing before the first Update, as there is no texture yet.
    ApplyPropertyBlock();
}

void DrawableItem::OnDestroy() {
    if (TouchHandler* handler = registeredHandler_.get()) handler->RemoveListener(*this);
    registeredHandler_ = {};
    ReleaseCanvasTexture();
    AmoebaObject::OnDestroy();
}

engine::GameObject* DrawableItem::CanvasObject() const {
    engine::BoxCollider2D* box = boxCollider.get();
    return box ? &box->gameObject() : const_cast<engine::GameObject*>(&gameObject());
}

TouchCamera* DrawableItem::CanvasTouchCamera() const {
    return const_cast<DrawableItem*>(this)->touchCamera();
}

Vector2 DrawableItem::MeasureCanvas() {
    engine::BoxCollider2D* box = boxCollider.get();
    if (!box) {
        textureHeight = textureWidth;
        return Vector2(1.0f);
    }
    const Vector2 size = box->size();
    const Vector3 scale = box->transform().lossyScale();
    const float wide = size.x * scale.x, high = size.y * scale.y;
    // The height follows the scaled proportions: a box of 2 by 1 at scale 1 gives 128 * 1 / 2 = 64
    // pixels. The size returned below is unscaled, in local units.
    textureHeight = wide > 0 ? int(std::floor(float(textureWidth) * high / wide)) : textureWidth;
    return size;
}

Vector3 DrawableItem::WorldToDrawPoint(Vector3 worldPos) const {
    engine::SpriteRenderer* renderer = drawingRenderer.get();
    engine::BoxCollider2D* box = boxCollider.get();
    if (!renderer || !box) return Vector3(-1, -1, 0);
    const Vector3 local = renderer->transform().InverseTransformPoint(worldPos);
    const Vector2 size = box->size();
    if (!(size.x > 0) || !(size.y > 0)) return Vector3(-1, -1, 0);
    // The local origin is the paper's centre, hence the shift by half: on a box of 2 by 1, local
    // (0.5, -0.25) becomes (0.75, 0.25).
    return Vector3((local.x + size.x / 2) / size.x, (local.y + size.y / 2) / size.y, 0);
}

bool DrawableItem::HandleTouchDown(TouchInfo& info) {
    const Vector3 at = ScreenToDrawPoint(info.touchPosition);
    // Only the start must lie on the paper; a stroke under way may run past the edge. This also
    // refuses the (-1, -1) given when a camera, renderer or box is missing.
    if (at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) return false;
    // Without an amoeba the pen takes userPenSize. During a sweep no stroke starts, though the
    // touch is still accepted, and its later moves find no entry.
    StartTouch(info.pointerID, at, true, false, nullptr);
    return true;
}

void DrawableItem::HandleTouchMove(TouchInfo& info) {
    ContinueTouch(info.pointerID, ScreenToDrawPoint(info.touchPosition));
}

void DrawableItem::HandleTouchUp(TouchInfo& info) {
    EndTouch(info.pointerID, Vector3(0.0f));
}

void DrawableItem::HandleTouchCancel(TouchInfo& info) {
    EndTouch(info.pointerID, Vector3(0.0f));
}
