#pragma once
// Start-up of the fish aquarium: its item template (under its store identifier), with its tank,
// water, border, feeder and fish, and its behaviour in the catalogue row "Aquarium".

#include <string_view>

namespace AquariumTemplates {

inline constexpr std::string_view FishAquariumTemplate = "item_fishaquarium";
// The tank's fish, the last `babyFishCount` of them born one a day after purchase.
inline constexpr int fishCount = 6;
inline constexpr int babyFishCount = 2;
inline constexpr int fishSkinCount = 6;

void Register();

}  // namespace AquariumTemplates
