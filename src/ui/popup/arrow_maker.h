#pragma once
// The curved arrow of a popup: a cubic curve from a start to an end point drawn as a line, with a
// head at the end turned along the curve's last segment. Points are view pixels from the view's
// lower-left corner; the arrow's object lies under the same parent as its popup, which covers
// the view at one unit per pixel.

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

class ArrowMaker : public engine::ui::Graphic {
public:
    static constexpr int segments = 24;

    float lineWidth = 6.0f;  // pixels
    float headSize = 28.0f;  // pixels
    engine::Ref<engine::ui::Image> head;

    void CreateArrow(engine::Vector2 start, engine::Vector2 control1, engine::Vector2 control2,
                     engine::Vector2 end);

    const std::vector<engine::Vector2>& points() const { return points_; }
    // The head's direction along the last segment (unit length; (1, 0) before the first arrow).
    engine::Vector2 headDirection() const { return headDirection_; }

    void PopulateMesh(engine::ui::UiMesh& mesh) const override;

private:
    std::vector<engine::Vector2> points_;
    engine::Vector2 headDirection_{1.0f, 0.0f};
};
