#pragma once
// Start-up of the activity toys: the piano's and the whack-a-mole board's item templates (under
// their store identifiers) and their behaviours in the catalogue rows "Piano" and "Whack-A-Mole".

#include <string_view>

namespace ActivityToyTemplates {

inline constexpr std::string_view PianoTemplate = "item_piano";
// The piano's keys: 15 white keys from C, two octaves and a top C.
inline constexpr int pianoWhiteKeys = 15;
inline constexpr int pianoKeyCount = 25;
inline constexpr std::string_view WhackAMoleTemplate = "item_whackamole";
inline constexpr std::string_view WhackAMoleMoleTemplate = "item_whackamole_mole";

void Register();

}  // namespace ActivityToyTemplates
