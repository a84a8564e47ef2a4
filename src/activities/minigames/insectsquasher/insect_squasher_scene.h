#pragma once
// Dovora Rarezava's scene and templates: the three level fields furnished with snails and
// pebbles, the meadow under the view, the walls around the marked rectangle, the coin, the camera,
// the labels and life markers, the countdown, the menu, the tutorial and the home and end screens.
// The insects are the playground's own insect templates.

#include <string>

#include "activities/minigames/mini_game_list.h"
#include "engine/core/scene.h"

namespace InsectSquasherGame {

// The game's number in the mini games' list.
inline constexpr MiniGame::MiniGameId gameId{3};
// The game's line of the mini games' list.
MiniGame::MiniGameEntry ListEntry();
// The game's one entry: its templates and scene, and its line of the list.
void Register();

inline constexpr const char* coinTemplate = "InsectSquasher.Coin";
inline constexpr const char* endScreenTemplate = "InsectSquasher.EndScreen";
inline constexpr const char* waitPanelTemplate = "InsectSquasher.WaitPanel";
inline constexpr const char* lifeMarkerTemplate = "InsectSquasher.LifeMarker";

// The game's templates and its scene under the catalogue's scene name.
void RegisterScene(const std::string& sceneName = "InsectSquasher");
void BuildScene(engine::Scene& scene);

}  // namespace InsectSquasherGame
