#pragma once
// Start-up of the bubble blower: its item template (under its store identifier), the fish with
// its shadow and its bubble emitter, its pops and switch sounds, and its behaviour in the catalogue
// row "Bubble Blower".

#include <string_view>

namespace BubbleBlowerTemplates {

inline constexpr std::string_view BubbleBlowerTemplate = "item_bubbleblower";
inline constexpr int popCount = 3;

void Register();

}  // namespace BubbleBlowerTemplates
