#pragma once
// A vertical progress bar whose inner picture is kept square (its height follows its width).

#include "base/ui/popup/info_vertical_progress.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class InfoVerticalImageProgress : public InfoVerticalProgress {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void OnRectTransformDimensionsChange() override;
};
