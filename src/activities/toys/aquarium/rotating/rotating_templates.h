#pragma once
// Start-up of the rotating cube and gate: their item templates under the store identifiers. They
// have no behaviour of their own: amoebas explore them.

#include <string_view>

namespace RotatingTemplates {

inline constexpr std::string_view CubeTemplate = "item_rotatingcube";
inline constexpr std::string_view GateTemplate = "item_rotatinggate";

void Register();

}  // namespace RotatingTemplates
