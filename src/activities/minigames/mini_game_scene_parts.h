#pragma once
// The pieces the games' scenes build their screens from: a UI image drawn by the game's own art, a
// button drawn by a sprite, and the dimmed frame with its shadowed box that each dialog stands in.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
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

// How a home screen's level row is laid out across its box: the level button between the widths
// `left` and `right`, its leaderboard button between `boardLeft` and `boardRight`, and the sizes of
// the level's title and record texts.
struct LevelRowLook {
    float left = 0.08f, right = 0.7f, boardLeft = 0.74f, boardRight = 0.92f;
    int titleSize = 28, recordSize = 24;
};
// The row of `level` on a game's home screen between the heights `bottom` and `top` of `box`: the
// button that starts the level, showing its title and the player's record, and the button of its
// leaderboard.
void AddLevelRow(engine::GameObject& box, MiniGameHomeScreen& home, int level, float bottom, float top,
                 const LevelRowLook& look = {});
// The button under the rows that opens the leaderboards of every level.
void AddLeaderboardsButton(engine::GameObject& box, MiniGameHomeScreen& home, engine::Vector2 min,
                           engine::Vector2 max);

// The end screen's Home and Retry buttons side by side across `box`, between the heights `bottom`
// and `top` of its anchors.
void AddEndButtons(engine::GameObject& box, MiniGameEndScreen& screen, float bottom, float top);
// The "Please wait" panel on `root`, its box between `boxMin` and `boxMax`.
void BuildWaitPanel(engine::GameObject& root, engine::Vector2 boxMin, engine::Vector2 boxMax);
// The end screen on `root`: its title in `titleColor`, the message, the level's picture (the art
// `levelSprite` tinted by `levelTint`), the score, the coins and the Home and Retry buttons.
void BuildEndScreen(engine::GameObject& root, engine::Color titleColor, const char* levelSprite,
                    engine::Color levelTint = engine::Color::white());
// A round's coin on `root`: a trigger circle of `radius` and the coin's art at `modelScale`, drawn
// in `sortingOrder`.
void BuildCoin(engine::GameObject& root, float radius, float modelScale, int sortingOrder);

// One button of a game's menu row: its caption, which is also the name its presses report, and what
// a press does (given the button's caption, for a press that changes it).
struct MenuButton {
    std::string caption;
    std::function<void(engine::ui::Text& caption)> press;
};
// A game's button menu on `parent` (the game's display): the expand button between the anchors
// `expandMin` and `expandMax` at the left edge, drawn with its arrow and bound to open and close
// the row for good, and the row of `buttons`, each `buttonWidth` wide in anchor units, hidden beyond
// the left edge until it slides out beside the button. The elements of `moveWith` are pushed right
// of the row while it is out.
MiniGameMenu& BuildMenu(engine::GameObject& parent, engine::Vector2 expandMin, engine::Vector2 expandMax,
                        float buttonWidth, const std::vector<MenuButton>& buttons,
                        const std::vector<engine::ui::RectTransform*>& moveWith = {});
// The menu of a round, its buttons `buttonWidth` wide: "Pause" stops the game's clock through `togglePause`
// and reads "Resume" while the clock stands; "Home" starts the clock again when it stands and leaves the game
// for the place it was launched from.
MiniGameMenu& BuildRoundMenu(engine::GameObject& parent, engine::Vector2 expandMin, engine::Vector2 expandMax,
                             float buttonWidth, std::function<void()> togglePause, MiniGameManager& manager,
                             const std::vector<engine::ui::RectTransform*>& moveWith = {});

}  // namespace MiniGame::SceneParts
