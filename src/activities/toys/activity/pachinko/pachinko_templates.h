#pragma once
// Start-up of the pachinko board: its item template under the store identifier and its behaviour
// in the catalogue row "Pachinko".

#include <string_view>

namespace PachinkoTemplates {

inline constexpr std::string_view ItemTemplate = "item_pachinko";

void Register();

}  // namespace PachinkoTemplates
