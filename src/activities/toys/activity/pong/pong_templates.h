#pragma once
// Start-up of the pong table: its item template under the store identifier "item_pong" and its
// behaviour in the catalogue row "Pong".

#include <string_view>

namespace PongTemplates {

inline constexpr std::string_view ItemTemplate = "item_pong";

// The template and the behaviour row; safe to call more than once.
void Register();

}  // namespace PongTemplates
