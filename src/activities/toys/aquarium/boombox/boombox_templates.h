#pragma once
// Start-up of the boombox: its item template (under its store identifier) with its three tracks
// and two columns of lights, and the dance in the catalogue row "Dance".

#include <string_view>

namespace BoomboxTemplates {

inline constexpr std::string_view BoomboxTemplate = "item_boombox";
inline constexpr int trackCount = 3;
inline constexpr int lightsPerColumn = 5;
// Seconds into each made track at which its loud closing flourish begins.
inline constexpr float trackFinalEmphasisTimes[trackCount] = {6.0f, 7.0f, 6.0f};

void Register();

}  // namespace BoomboxTemplates
