#pragma once
// Spins a UI element by a fixed angle every frame (the step does not follow the frame time).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class UIRotator : public engine::Component {
public:
    static constexpr float speedMul = 0.016667f;

    float rotationSpeed = -270.0f;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void Start() override;
    void Update() override;
};
