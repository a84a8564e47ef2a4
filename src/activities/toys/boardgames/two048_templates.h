#pragma once
// Start-up of the 2048 board: its item template (the store identifier "item_2048"), the tile and
// empty-cell templates it makes its board from, and its behaviour in the catalogue row "2048".

#include <string_view>

namespace Two048Templates {

inline constexpr std::string_view ItemTemplate = "item_2048";
inline constexpr std::string_view TileTemplate = "item_2048_tile";
inline constexpr std::string_view CellTemplate = "item_2048_cell";

// The templates and the behaviour row; safe to call more than once.
void Register();

}  // namespace Two048Templates
