#pragma once
// Gives its element the width that an image needs at its height, keeping the sprite's
// proportions (with anchors that stretch vertically and meet horizontally).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class FitToAspectImage : public engine::Component {
public:
    engine::Ref<engine::ui::Image> fitToImage;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void Layout();

    void Awake() override;
    void Start() override;
    // Switched on again after its start. At its first switch-on, while code that adds it has not
    // yet named its image, it waits for its start.
    void OnEnable() override {
        if (started()) Layout();
    }
    void OnRectTransformDimensionsChange() override;

private:
    bool loggedBadSprite_ = false;
};
