#pragma once
// The look of a screen that is still in its minimal form: a full-screen panel with its title
// across the top, so a player (or a screenshot) sees which screen is in front.

#include <string_view>

namespace engine {
class GameObject;
}

struct PlaceholderScreenLayout {
    // Gives `root` a canvas, a plain background and the title; the screen component is the caller's.
    static void Build(engine::GameObject& root, std::string_view title);
};
