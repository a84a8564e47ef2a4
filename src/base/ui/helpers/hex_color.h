#pragma once
// Colours to and from hexadecimal text ("#FF8000", "FF800080"), for colours that arrive in data
// from the backend or from text assets.

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/color.h"

class HexColor {
public:
    // Red, green, blue and an optional alpha pair after an optional '#'; the channels come back
    // from 0 to 1 as r, g, b, a. Text that holds no such colour gives none (and a warning).
    static std::optional<engine::Color> HexToColor(std::string_view hex);
    // Red, green and blue as upper-case digit pairs, without '#' or alpha.
    static std::string ColorToHex(const engine::Color32& color);
    // One digit pair after an optional '#', over 255; −1 when the text is not exactly one pair.
    static float SingleHexToFloat(std::string_view hex);
};
