#pragma once
// The plain look the game's screens share: a full-screen panel with its title across the top,
// so a player (or a screenshot) sees which screen is in front. What the screen shows sits on a
// content area that keeps clear of the banner ad.

#include <string_view>

namespace engine {
class GameObject;
}
class ScreenBase;

struct PlaceholderScreenLayout {
    // Gives `root` a canvas that keeps its last picture while nothing on it changes, a plain
    // background and a content area with the title; returns the
    // content area, where the screen's own lines and buttons go. The screen component is the
    // caller's.
    static engine::GameObject& Build(engine::GameObject& root, std::string_view title);
    // Lists the content area as the screen's area to shrink below the banner ad.
    static void ListBannerArea(ScreenBase& screen, engine::GameObject& content);
};
