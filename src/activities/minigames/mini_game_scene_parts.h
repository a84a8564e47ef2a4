#pragma once
// The pieces the games' scenes build their screens from: a UI image drawn by the game's own art, a
// button drawn by a sprite, and the dimmed frame with its shadowed box that each dialog stands in.

#include <string_view>

#include "activities/minigames/mini_game_dialogs.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace MiniGame::SceneParts {

// An image on `object` showing the art `sprite` (none for a plain tinted rectangle).
engine::ui::Image& AddImage(engine::GameObject& object, const char* sprite,
                            engine::Color color = engine::Color::white());
// A child between the anchors `min` and `max`, drawn by `sprite`, with a white caption.
engine::ui::Button& AddSpriteButton(engine::GameObject& parent, std::string_view name, engine::Vector2 min,
                                    engine::Vector2 max, std::string_view caption, const char* sprite,
                                    int captionSize = 26);
// A dimming background over the whole dialog and a box between `boxMin` and `boxMax` in its sliding
// contents, with the box's shadow; the box, for the dialog's texts and buttons.
engine::GameObject& DialogFrame(engine::GameObject& root, MiniGameDialogBox& dialog, engine::Vector2 boxMin,
                                engine::Vector2 boxMax);

// The end screen's Home and Retry buttons side by side across `box`, between the heights `bottom`
// and `top` of its anchors.
void AddEndButtons(engine::GameObject& box, MiniGameEndScreen& screen, float bottom, float top);
// The "Please wait" panel on `root`, its box between `boxMin` and `boxMax`.
void BuildWaitPanel(engine::GameObject& root, engine::Vector2 boxMin, engine::Vector2 boxMax);

}  // namespace MiniGame::SceneParts
