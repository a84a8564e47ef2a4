/*
 * Joins a playground item to a drawable canvas: each touch goes both to the item's own handling
 * and, converted to a page point, to the canvas as a stroke. MeasureCanvas fixes the page's size
 * in the renderer's local units, and WorldToDrawPoint divides by it, so measuring has to come
 * before a point can land on the page. The layer saved in Awake is shared with EndDrawing, which
 * swaps it for the length of one call.
 */
#include "activities/toys/activity/drawing/drawing_book_item.h"

#include <cmath>

#include "base/shell/input/touch_camera.h"
#include "engine/core/game_object.h"

using engine::Vector2;
using engine::Vector3;

void DrawingBookItem::Awake() {
    PlaygroundItem::Awake();
    originalLayer = gameObject().layer();
    // A collider assigned beforehand, such as the page trigger given by the book's template, is
    // kept; the lookup is only a fallback.
    if (!boxCollider.get()) boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
}

void DrawingBookItem::Update() {
    PlaygroundItem::Update();
    CanvasUpdate();
}

void DrawingBookItem::OnEnable() {
    PlaygroundItem::OnEnable();
    ApplyPropertyBlock();
}

void DrawingBookItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    ReleaseCanvasTexture();
}

engine::GameObject* DrawingBookItem::CanvasObject() const {
    return const_cast<engine::GameObject*>(&gameObject());
}

TouchCamera* DrawingBookItem::CanvasTouchCamera() const {
    return const_cast<DrawingBookItem*>(this)->touchCamera();
}

Vector2 DrawingBookItem::MeasureCanvas() {
    engine::SpriteRenderer* renderer = drawingRenderer.get();
    if (!renderer) {
        // Without a renderer the canvas is square and the page size a harmless non-zero 1 by 1.
        textureHeight = textureWidth;
        pageRendererSize = Vector2(1.0f);
        return pageRendererSize;
    }
    const engine::Bounds bounds = renderer->bounds();
    const Vector3 size = bounds.size();
    // The height follows the page's shape: a page of 38 by 28.5 units at width 1024 gives
    // floor(1024 * 28.5 / 38) = 768. A width of zero falls back to a square instead of dividing by
    // it.
    textureHeight = size.x > 0 ? int(std::floor(float(textureWidth) * size.y / size.x)) : textureWidth;
    const Vector3 scale = renderer->transform().lossyScale();
    // Dividing by the world scale matches the space of InverseTransformPoint: a unit square
    // stretched to 38 measures 38 / 38 = 1.
    pageRendererSize =
        Vector2(scale.x != 0 ? size.x / scale.x : size.x, scale.y != 0 ? size.y / scale.y : size.y);
    return pageRendererSize;
}

Vector3 DrawingBookItem::WorldToDrawPoint(Vector3 worldPos) const {
    engine::SpriteRenderer* renderer = drawingRenderer.get();
    // The point (-1, -1) lies outside the page's 0 to 1 range, so an unmeasured page yields no
    // position on it.
    if (!renderer || !(pageRendererSize.x > 0) || !(pageRendererSize.y > 0)) return Vector3(-1, -1, 0);
    const Vector3 local = renderer->transform().InverseTransformPoint(worldPos);
    // Local zero is the page's centre, hence the half: with a size of 1, local x -0.5 gives 0 and
    // 0.5 gives 1.
    return Vector3(local.x / pageRendererSize.x + 0.5f, local.y / pageRendererSize.y + 0.5f, 0);
}

void DrawingBookItem::EndDrawing(AmoebaMaker* amoeba, bool saveIfMarked) {
    // With other amoebas still drawing the book stays out of the path finder's way.
    const int layer = originalLayer;
    if (NumberInUse() > 1) originalLayer = gameObject().layer();
    DrawableCanvas::EndDrawing(amoeba, saveIfMarked);
    // Putting the value back keeps the layer from Awake for the call in which the last amoeba
    // finishes.
    originalLayer = layer;
}

bool DrawingBookItem::HandleTouchDown(TouchInfo& info) {
    // Marks off the page simply fall outside the texture.
    StartTouch(info.pointerID, ScreenToDrawPoint(info.touchPosition), true, false, nullptr);
    return PlaygroundItem::HandleTouchDown(info);
}

void DrawingBookItem::HandleTouchMove(TouchInfo& info) {
    PlaygroundItem::HandleTouchMove(info);
    ContinueTouch(info.pointerID, ScreenToDrawPoint(info.touchPosition));
}

void DrawingBookItem::HandleTouchUp(TouchInfo& info) {
    EndTouch(info.pointerID, Vector3(0.0f));
    PlaygroundItem::HandleTouchUp(info);
}

void DrawingBookItem::HandleTouchCancel(TouchInfo& info) {
    EndTouch(info.pointerID, Vector3(0.0f));
    PlaygroundItem::HandleTouchCancel(info);
}

void DrawingBookItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    // A stroke still under a finger must not carry on across the change of mode.
    EndAllTouches();
}

void DrawingBookItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    EndAllTouches();
}

void DrawingBookItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    Vector3 at = position;
    // Only play forces the depth; during placement the caller's z stands.
    if (inPlaygroundMode) at.z = zPosition;
    PlaygroundItem::SetPlaygroundPosition(at, inPlaygroundMode);
}
