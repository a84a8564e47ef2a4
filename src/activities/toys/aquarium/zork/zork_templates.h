#pragma once
// Start-up of the zork: its item template under its store identifier, a flat body with a fin on
// each side and one eye, all moved by forces on one body.

#include <string_view>

namespace ZorkTemplates {

inline constexpr std::string_view ZorkTemplate = "item_zork";

// The template "item_zork" (only when its name is free).
void Register();

}  // namespace ZorkTemplates
