#pragma once
// Keeps an element's layout size at a fixed aspect ratio: the width follows the height, or the
// height follows the width.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

class RectTransformAspectLayoutElement : public engine::Component {
public:
    float aspectRatio = 1.0f;  // width / height
    bool adjustWidth = true;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::LayoutElement> layoutElement;
    float calculatedForOtherDim = 0.0f;
    float calculatedForAspectRatio = 0.0f;
    bool calculatedForAdjustWidth = true;

    void DoLayout();

    void Awake() override;
    void Start() override { DoLayout(); }
    void OnEnable() override { DoLayout(); }
    void Update() override { DoLayout(); }
    void OnRectTransformDimensionsChange() override { DoLayout(); }
};
