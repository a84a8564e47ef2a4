#pragma once
// Makes an element's layout width the width of its text at its best-fit size.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"

class TextFitWidthLayoutElement : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::LayoutElement> layoutElement;
    float calculatedForHeight = 0.0f;
    std::string calculatedForString;

    void DoLayout();

    void Awake() override;
    void Start() override { DoLayout(); }
    void OnEnable() override { DoLayout(); }
    void Update() override { DoLayout(); }
    void OnRectTransformDimensionsChange() override { DoLayout(); }
};
