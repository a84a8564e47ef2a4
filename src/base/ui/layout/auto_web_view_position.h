#pragma once
// Kept for the templates that carry it: the in-app web view follows no rectangle, so every step
// is empty.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class AutoWebViewPosition : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> targetPosition;

    void Start() override {}
    void Update() override {}
    void OnEnable() override {}
    void OnApplicationFocus(bool) override {}
    void UpdateWebViewPosition() {}
};
