/*
 * Places buttons and text lines by anchors given as fractions of the parent, so each position
 * follows from a slot or row number alone.
 */
#include "startup/startup_screen_layout.h"

#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

engine::ui::Button& StartupScreenLayout::AddButton(engine::GameObject& root, std::string_view label, int slot,
                                                   int count) {
    // `count` must be above zero. With 3 places each is 0.3 wide, and slot 1 is drawn from 0.36 to
    // 0.64.
    float width = 0.9f / static_cast<float>(count);
    float left = 0.05f + width * static_cast<float>(slot);
    engine::GameObject& object = ui::Child(root, label, {left + 0.01f, 0.06f}, {left + width - 0.01f, 0.16f});
    object.AddComponent<ui::Image>().setColor(engine::Color(0.36f, 0.6f, 0.5f, 1.0f));
    return ui::AddButton(object, label, {.size = 28, .color = engine::Color::white()});
}

engine::ui::Text& StartupScreenLayout::AddLine(engine::GameObject& root, std::string_view content, int row) {
    // Row 1 spans 0.59 to 0.68, and rows up to 5 stay above the buttons, which end at 0.16.
    float top = 0.78f - 0.1f * static_cast<float>(row);
    engine::GameObject& object = ui::Child(root, "Line", {0.05f, top - 0.09f}, {0.95f, top});
    return ui::AddLabel(object, content, {.size = 28, .color = engine::Color(0.16f, 0.2f, 0.22f, 1.0f)});
}
