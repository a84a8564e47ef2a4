#pragma once
// The frame the gallery's full screens share: a canvas over the whole view on the gallery's pale
// green, its content kept clear of the banner, the title along the top and Back at the top left;
// and the coloured buttons they lay on that content.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace media_screen {

inline const engine::Color kInk(0.16f, 0.2f, 0.22f, 1.0f);

// A button filled with `color` and a white caption, in the [min, max] anchors of `parent`.
inline engine::ui::Button& Button(engine::GameObject& parent, std::string_view name, engine::Vector2 min,
                                  engine::Vector2 max, std::string_view caption, const engine::Color& color) {
    auto& object = engine::ui::Child(parent, name, min, max);
    object.AddComponent<engine::ui::Image>().setColor(color);
    return engine::ui::AddButton(object, caption, {.size = 28, .color = engine::Color::white()});
}

struct Frame {
    engine::GameObject& content;
    engine::ui::Text& title;
};

// Builds the frame on a screen template's root and adds the screen `S` to it, with its Back
// button; the content to lay the rest of the screen on.
template <class S>
Frame Build(engine::GameObject& root, std::string_view title, S*& screen) {
    engine::ui::Fill(root);
    root.AddComponent<engine::ui::Canvas>();
    root.AddComponent<engine::ui::Image>().setColor(engine::Color(0.86f, 0.93f, 0.9f, 1.0f));
    engine::GameObject& content = engine::ui::FillChild(root, "Content");
    screen = &root.AddComponent<S>();
    screen->bannerAdAdjustRectTransforms.emplace_back(engine::ui::RectTransform::Of(content));
    engine::ui::Text& titleText =
        engine::ui::AddLabel(engine::ui::Child(content, "Title", {0.15f, 0.88f}, {0.85f, 0.97f}), title,
                             {.size = 44, .color = kInk});
    screen->backButton = &Button(content, "Back", {0.02f, 0.88f}, {0.14f, 0.96f}, "Back",
                                 engine::Color(0.6f, 0.6f, 0.6f, 1.0f));
    return {content, titleText};
}

}  // namespace media_screen
