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

namespace MiniGame {
class MiniGameTutorialScreen;
}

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

// Where a game's home screen puts its pieces: its box, its title in `titleColor`, `levels` rows
// from the height `firstTop` down, `rowStep` apart and `rowHeight` high, and the leaderboards
// button under them. By default the three levels' screen.
struct HomeScreenLook {
    engine::Vector2 boxMin{0.2f, 0.1f}, boxMax{0.8f, 0.9f}, titleMin{0.05f, 0.83f}, titleMax{0.95f, 0.97f};
    engine::Color titleColor;
    int levels = 3;
    float firstTop = 0.8f, rowStep = 0.2f, rowHeight = 0.17f;
    engine::Vector2 leaderboardsMin{0.3f, 0.04f}, leaderboardsMax{0.7f, 0.17f};
};
// A game's home screen on `contents`: the dialog with the game's name `title` over one row per
// level and the leaderboards button.
void BuildHomeScreen(engine::GameObject& contents, const std::string& title, const HomeScreenLook& look);

// One step of a game's tutorial: the area it points at, its message and its button's caption.
struct TutorialStep {
    std::string message;
    std::string button = "Play";
    engine::Vector2 min{0.25f, 0.62f}, max{0.75f, 0.9f};
};
// How the tutorial's box looks, and the shade behind it (none by default: the game is played
// beside the box).
struct TutorialLook {
    engine::Vector2 boxSize{520, 220};
    // The border of the box's sliced art; below 0, the art's own.
    float boxBorder = -1;
    engine::Vector2 messageMin{0.05f, 0.38f}, messageMax{0.95f, 0.92f};
    int messageSize = 24;
    engine::Color messageColor{0.16f, 0.18f, 0.24f, 1};
    engine::Vector2 buttonMin{0.3f, 0.06f}, buttonMax{0.7f, 0.34f};
    float shade = 0;
};
// A game's tutorial on `contents`, hidden until it is shown: its steps in order (a single step is
// named "TutorialStep", several "TutorialStep1", "TutorialStep2" and on) and the box that shows
// each step's message with its button.
MiniGameTutorialScreen& BuildTutorial(engine::GameObject& contents, const std::vector<TutorialStep>& steps,
                                      const TutorialLook& look = {});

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
