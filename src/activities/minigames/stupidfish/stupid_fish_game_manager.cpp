/*
 * Copies the scene's levels into the base list on waking, so _initGameLevels must be filled before
 * then, and looks levels up by index.
 */
#include "activities/minigames/stupidfish/stupid_fish_game_manager.h"

namespace StupidFishGame {

void StupidFishGameManager::Awake() {
    MiniGameManager::Awake();
    for (const auto& level : _initGameLevels) gameLevels.push_back(level);
}

StupidFishLevelInfo* StupidFishGameManager::GetStupidFishLevelInfo(int levelNumber) const {
    if (levelNumber < 0 || levelNumber >= NumberOfLevels()) return nullptr;
    return dynamic_cast<StupidFishLevelInfo*>(gameLevels[size_t(levelNumber)].get());
}

}  // namespace StupidFishGame
