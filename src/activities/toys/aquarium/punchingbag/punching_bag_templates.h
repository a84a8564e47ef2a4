#pragma once
// Start-up of the punching bag: its item template under the store identifier and its behaviour in
// the catalogue row "Punching Bag".

#include <string_view>

namespace PunchingBagTemplates {

inline constexpr std::string_view ItemTemplate = "item_pokerbag";

void Register();

}  // namespace PunchingBagTemplates
