/*
 * Start caches the rect, and Update turns it about its local z axis.
 */
#include "base/ui/effects/ui_rotator.h"

#include "engine/core/game_object.h"

void UIRotator::Start() {
    rectTransform = &engine::ui::RectTransform::Of(gameObject());
}

void UIRotator::Update() {
    engine::ui::RectTransform* rt = rectTransform.get();
    if (!rt) return;
    engine::Transform& t = rt->transform();
    // The default speed gives −270 × 0.016667, about −4.5 per frame.
    t.setLocalRotation(t.localRotation() *
                       engine::QuaternionAngleAxis(rotationSpeed * speedMul, engine::Vector3(0, 0, 1)));
}
