#pragma once
// Makes an image cover its element entirely, centred, with the sprite's proportions; what
// overflows is hidden by a mask the template may set.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

class ImageFillAspect : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;

    void DoLayout();

    void OnEnable() override { DoLayout(); }
    void OnRectTransformDimensionsChange() override { DoLayout(); }

private:
    bool loggedBadSprite_ = false;
};
