#pragma once
// The Doduvavere scene: its templates (items, balls, explosions, the end screen and the life
// marker) and the scene itself, registered under the catalogue's scene name.

namespace DoduvavereGame {

void RegisterScene();

}  // namespace DoduvavereGame
