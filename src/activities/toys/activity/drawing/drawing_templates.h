#pragma once
// Start-up of the drawing toys: the drawing book's and the crayon's item templates (under their
// store identifiers) and the amoebas' drawing in the catalogue row "Draw".

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace DrawingTemplates {

inline constexpr std::string_view DrawingBookTemplate = "item_drawingbook";
inline constexpr std::string_view CrayonTemplate = "item_crayon";

// The brushes with which strokes are stamped: the three brush pictures, or one soft round brush
// made here when the pictures are missing.
std::vector<std::shared_ptr<engine::Sprite>> PenAtlas();

void Register();

}  // namespace DrawingTemplates
