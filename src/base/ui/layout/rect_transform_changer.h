#pragma once
// Turns the engine's notice that a UI element's size changed into an event that listeners set on
// the template hear.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"

class RectTransformChanger : public engine::Component {
public:
    using RectTransformChanged = engine::ui::Event<engine::ui::RectTransform&>;

    RectTransformChanged onRectTransformChanged;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void Awake() override;
    void OnRectTransformDimensionsChange() override;
};
