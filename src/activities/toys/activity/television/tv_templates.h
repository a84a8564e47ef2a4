#pragma once
// Start-up of the television: its item template under its store identifier and its behaviour in
// the catalogue row "Watch TV".

#include <string_view>

namespace TVTemplates {

inline constexpr std::string_view TVTemplate = "item_tv";

void Register();

}  // namespace TVTemplates
