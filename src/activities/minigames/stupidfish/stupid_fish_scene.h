#pragma once
// Vevidi Zaru's scene and templates: the platform with its camera, the fish, their eyes, the
// barriers, the coins, the labels, the countdown, the tutorial and the home and end screens.

#include <string>

#include "activities/minigames/mini_game_list.h"
#include "engine/core/scene.h"

namespace StupidFishGame {

// The game's number in the mini games' list.
inline constexpr MiniGame::MiniGameId gameId{1};
// The game's line of the mini games' list.
MiniGame::MiniGameEntry ListEntry();
// The game's one entry: its templates and scene, and its line of the list.
void Register();

inline constexpr const char* fishTemplate = "StupidFish.Fish";
inline constexpr const char* eyeTemplate = "StupidFish.Eye";
inline constexpr const char* barrierTemplate = "StupidFish.Barrier";
inline constexpr const char* coinTemplate = "StupidFish.Coin";
inline constexpr const char* endScreenTemplate = "StupidFish.EndScreen";
inline constexpr const char* waitPanelTemplate = "StupidFish.WaitPanel";
inline constexpr const char* lifeMarkerTemplate = "StupidFish.LifeMarker";

// The game's templates and its scene under the catalogue's scene name.
void RegisterScene(const std::string& sceneName = "StupidFish");
void BuildScene(engine::Scene& scene);

}  // namespace StupidFishGame
