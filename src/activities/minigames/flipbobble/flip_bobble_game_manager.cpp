/*
 * Appends the scene's levels to the framework's list once the base Awake has run, and looks one up
 * again as this game's own type.
 */
#include "activities/minigames/flipbobble/flip_bobble_game_manager.h"

namespace FlipBobbleGame {

void FlipBobbleGameManager::Awake() {
    MiniGameManager::Awake();
    for (const auto& level : _initGameLevels) gameLevels.push_back(level);
}

FlipBobbleLevelInfo* FlipBobbleGameManager::GetFlipBobbleLevelInfo(int levelNumber) const {
    return dynamic_cast<FlipBobbleLevelInfo*>(GetLevelInfo(levelNumber));
}

}  // namespace FlipBobbleGame
