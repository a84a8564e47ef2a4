#pragma once
// Veri vad Uveduz's scene and templates: the manager with its five levels (one figure each), the
// three cameras, the HUD, the home and end screens, the figures, pickups, record line and
// scenery. Register() adds them under the catalogue's scene name.

#include <string_view>

#include "activities/minigames/mini_game_list.h"
#include "engine/core/scene.h"

namespace FlipBobbleGame {

// The game's number in the mini games' list.
inline constexpr MiniGame::MiniGameId gameId{2};
// The game's line of the mini games' list.
MiniGame::MiniGameEntry ListEntry();
// The game's one entry: its templates and scene, and its line of the list.
void Register();

}  // namespace FlipBobbleGame

namespace FlipBobbleGame::FlipBobbleScene {

inline constexpr std::string_view sceneName = "VeriVadUveduz";
inline constexpr std::string_view figureTag = "FlipBobbleHead";

void Register();
void Build(engine::Scene& scene);

}  // namespace FlipBobbleGame::FlipBobbleScene
