#pragma once
// Fonts named by resource path.

#include <string_view>

struct GlobalFonts {
    static constexpr std::string_view signDrawingFont =
        "Fonts/Moon Flower Bold";  // signatures on drawing toys
};
