#pragma once
// A vertical progress bar whose inner picture is kept square (its height follows its width).

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/popup/info_vertical_progress.h"

class InfoVerticalImageProgress : public InfoVerticalProgress {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void OnRectTransformDimensionsChange() override;
};
