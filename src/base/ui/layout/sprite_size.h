#pragma once
// The pixel size of an image's sprite for the image sizing components. A missing image or sprite,
// or one without size, would put a NaN or an infinity into the layout: it is logged once per
// component (through `logged`) and the caller changes nothing.

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/image.h"

inline std::optional<engine::Vector2> UsableSpriteSize(const engine::ui::Image* image, bool& logged,
                                                       const std::string& who) {
    if (image && image->sprite) {
        const engine::Rect& r = image->sprite->rect();
        if (r.width > 0.0f && r.height > 0.0f) return engine::Vector2(r.width, r.height);
    }
    if (!logged) {
        logged = true;
        engine::Log::Error(who + ": the image has no sprite with a size, so its size is left as it is");
    }
    return std::nullopt;
}
