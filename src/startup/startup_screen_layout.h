#pragma once
// The look of the start-up manager's own screens in their plain form: the titled placeholder
// panel with a row of buttons and optional lines of text.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

struct StartupScreenLayout {
    // A button across `slot` of `count` places along the bottom, with its label.
    static engine::ui::Button& AddButton(engine::GameObject& root, std::string_view label, int slot,
                                         int count);
    // A line of text at `row` (0 is just below the title).
    static engine::ui::Text& AddLine(engine::GameObject& root, std::string_view text, int row);
};
