#pragma once
// Immediate drawing over everything, for frame-rate read-outs and debug text: what is asked for
// during a frame is drawn at its end, above the UI, and then forgotten.

#include <string_view>

#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine::ui {

class UiOverlay {
public:
    // Text with its top-left corner at `position` (screen pixels, y up).
    static void Text(Vector2 position, std::string_view text, const Color& color = Color::white(),
                     int size = 16);
    static void Box(const Rect& rect, const Color& color);
    // Submits what was asked for this frame and forgets it (the UI module calls it).
    static void Flush();
    static void Clear();
};

}  // namespace engine::ui
