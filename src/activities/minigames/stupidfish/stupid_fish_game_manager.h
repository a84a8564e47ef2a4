#pragma once
// Vevidi Zaru's levels and its manager: each level sets how fast the fish swim and turn, how many
// lives and starting fish it has and how often a new fish joins; the manager adds the scene's
// levels to the framework's list.

#include <memory>
#include <vector>

#include "activities/minigames/mini_game_level_info.h"
#include "activities/minigames/mini_game_manager.h"

namespace StupidFishGame {

class StupidFishLevelInfo : public MiniGame::MiniGameLevelInfo {
public:
    float fishSpeed = 1;
    float fishRotateSpeed = 1;
    int numStartingLives = 3;
    int numStartingFish = 3;
    // Seconds of round time between two new fish; 0 or less adds none.
    float secondsBetweenNewFish = 10;
};

class StupidFishGameManager : public MiniGame::MiniGameManager {
public:
    std::vector<std::shared_ptr<StupidFishLevelInfo>> _initGameLevels;

    StupidFishLevelInfo* GetStupidFishLevelInfo(int levelNumber) const;

    void Awake() override;
};

}  // namespace StupidFishGame
