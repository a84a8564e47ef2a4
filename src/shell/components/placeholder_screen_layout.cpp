/*
 * Dresses a root object as a simple titled screen with a canvas, a pale background image and a
 * label in a child object.
 */
#include "shell/components/placeholder_screen_layout.h"

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void PlaceholderScreenLayout::Build(engine::GameObject& root, std::string_view title) {
    ui::Fill(root);
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::Image>().setColor(engine::Color(0.86f, 0.93f, 0.9f, 1.0f));
    // The title spans 5% to 95% of the width and 82% to 95% of the height.
    ui::AddLabel(ui::Child(root, "Title", {0.05f, 0.82f}, {0.95f, 0.95f}), title,
                 {.size = 48, .color = engine::Color(0.16f, 0.2f, 0.22f, 1.0f)});
}
