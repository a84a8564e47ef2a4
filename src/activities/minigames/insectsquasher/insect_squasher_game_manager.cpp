/*
 * Appends the scene's levels to the framework's list on waking and looks them up there by index.
 */
#include "activities/minigames/insectsquasher/insect_squasher_game_manager.h"

#include <string>

#include "engine/core/log.h"

namespace InsectSquasherGame {

void InsectSquasherGameManager::Awake() {
    MiniGameManager::Awake();
    for (const auto& level : _initGameLevels) gameLevels.push_back(level);
    engine::Log::Info("Num levels: " + std::to_string(NumberOfLevels()));
}

InsectSquasherLevelInfo* InsectSquasherGameManager::GetInsectSquasherLevelInfo(int levelNumber) const {
    if (levelNumber < 0 || levelNumber >= NumberOfLevels()) return nullptr;
    // Gives null for a number out of range, and also for a level of another type.
    return dynamic_cast<InsectSquasherLevelInfo*>(gameLevels[size_t(levelNumber)].get());
}

}  // namespace InsectSquasherGame
