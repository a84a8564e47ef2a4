#pragma once
// The store's look, shared by its templates: the colours and the framed images drawn by the
// asset maker (a plain colour stands in when a picture is missing).

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace store_look {

inline const engine::Color ink{0.16f, 0.2f, 0.24f, 1.0f};
inline const engine::Color frame{0.93f, 0.9f, 0.8f, 1.0f};
inline const engine::Color row{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color tab{0.35f, 0.55f, 0.7f, 1.0f};
inline const engine::Color buy{0.35f, 0.7f, 0.3f, 1.0f};
inline const engine::Color detail{1.0f, 0.98f, 0.92f, 1.0f};

// An image of the named sprite, nine-sliced by `border` pixels, or of `fallback` without it.
engine::ui::Image& AddImage(engine::GameObject& object, std::string_view sprite, engine::Color fallback,
                            float border = 0);
// A button of the named look with a white caption.
engine::ui::Button& AddButton(engine::GameObject& object, std::string_view sprite, engine::Color fallback,
                              std::string_view caption, int size);

}  // namespace store_look
