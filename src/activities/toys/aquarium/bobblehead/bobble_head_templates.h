#pragma once
// Start-up of the bobble head: its item template (under its store identifier), the figure with
// its head and limbs on hinges and its giggles, and its behaviour in the catalogue row
// "Bobble Head".

#include <string_view>

namespace BobbleHeadTemplates {

inline constexpr std::string_view BobbleHeadTemplate = "item_bobblehead";
inline constexpr int giggleCount = 3;

void Register();

}  // namespace BobbleHeadTemplates
