#pragma once
// The names of the game's two scenes.

#include <string_view>

struct Scenes {
    static constexpr std::string_view OpeningSequence = "OpeningSequence";  // the first scene
    static constexpr std::string_view MainScene = "Main";                   // the scene with the managers
};
