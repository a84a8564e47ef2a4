/*
 * Adds the scene's own levels to the framework's list on Awake, and looks one up by number as the
 * record with lives, null for another type.
 */
#include "activities/minigames/doduvavere/doduvavere_game_manager.h"

namespace DoduvavereGame {

void DoduvavereGameManager::Awake() {
    MiniGameManager::Awake();
    for (const auto& level : _initGameLevels) gameLevels.push_back(level);
}

void DoduvavereGameManager::Start() {
    MiniGameManager::Start();
}

DoduvavereLevelInfo* DoduvavereGameManager::GetDoduvavereLevelInfo(int levelNumber) const {
    return dynamic_cast<DoduvavereLevelInfo*>(GetLevelInfo(levelNumber));
}

}  // namespace DoduvavereGame
