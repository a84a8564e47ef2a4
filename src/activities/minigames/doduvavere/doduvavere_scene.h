#pragma once
// The Doduvavere scene: its templates (items, balls, explosions, the end screen and the life
// marker) and the scene itself, registered under the catalogue's scene name.

#include "activities/minigames/mini_game_list.h"

namespace DoduvavereGame {

// The game's number in the mini games' list.
inline constexpr MiniGame::MiniGameId gameId{5};
// The game's line of the mini games' list.
MiniGame::MiniGameEntry ListEntry();
// The game's one entry: its templates and scene, and its line of the list.
void Register();

void RegisterScene();

}  // namespace DoduvavereGame
