#pragma once
// Zorev Oderudidu's scene and templates: the three level fields and the tutorial field with their
// collectors, walls and markers, the items, the coin, the player's saucer with its joystick, the
// camera, the labels, the countdown, the tutorial and the home and end screens.

#include <string>

#include "activities/minigames/mini_game_list.h"
#include "engine/core/scene.h"

namespace AlienOrganizerGame {

// The game's number in the mini games' list.
inline constexpr MiniGame::MiniGameId gameId{4};
// The game's line of the mini games' list.
MiniGame::MiniGameEntry ListEntry();
// The game's one entry: its templates and scene, and its line of the list.
void Register();

inline constexpr const char* itemTemplate = "AlienOrganizer.Item";
inline constexpr const char* coinTemplate = "AlienOrganizer.Coin";
inline constexpr const char* endScreenTemplate = "AlienOrganizer.EndScreen";
inline constexpr const char* waitPanelTemplate = "AlienOrganizer.WaitPanel";

// The game's templates and its scene under the catalogue's scene name.
void RegisterScene(const std::string& sceneName = "AlienOrganizer");
void BuildScene(engine::Scene& scene);

}  // namespace AlienOrganizerGame
