#pragma once
// A playground button that keeps the width its background image's sprite asks for at the height
// it is given, standing at its parent's left edge.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class PlaygroundButton : public engine::Component {
public:
    engine::Ref<engine::ui::Image> backgroundImage;

    void Awake() override;
    void Start() override { Layout(); }
    void OnRectTransformDimensionsChange() override { Layout(); }
    void Layout();

private:
    engine::Ref<engine::ui::RectTransform> rt;
};
