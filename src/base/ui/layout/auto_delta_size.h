#pragma once
// Sets its rectangle's size delta from fractions of the screen height.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class AutoDeltaSize : public engine::Component {
public:
    engine::Vector2 sizeDeltaFrac{0.0f};
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void UpdateSize();

    void Awake() override { UpdateSize(); }
    void Start() override { UpdateSize(); }
};
