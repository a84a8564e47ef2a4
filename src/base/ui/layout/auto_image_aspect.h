#pragma once
// Sizes an image so that it keeps its sprite's proportions: its height follows its width, or its
// width follows its height.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class AutoImageAspect : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    bool adjustHeight = false;
    engine::Ref<engine::ui::RectTransform> imageRT;
    bool layingOut = false;

    void Layout();

    void Awake() override { Layout(); }
    void Start() override { Layout(); }
    void OnRectTransformDimensionsChange() override;

private:
    bool loggedBadSprite_ = false;
};
