#pragma once
// The Doduvavere scene's root: the framework's manager with the game's three levels, and the
// level record with its lives.

#include <memory>
#include <vector>

#include "activities/minigames/mini_game_level_info.h"
#include "activities/minigames/mini_game_manager.h"

namespace DoduvavereGame {

class DoduvavereLevelInfo : public MiniGame::MiniGameLevelInfo {
public:
    int numStartingLives = 3;
};

class DoduvavereGameManager : public MiniGame::MiniGameManager {
public:
    std::vector<std::shared_ptr<DoduvavereLevelInfo>> _initGameLevels;

    DoduvavereGameManager() = default;
    DoduvavereGameManager(const DoduvavereGameManager&) = default;

    DoduvavereLevelInfo* GetDoduvavereLevelInfo(int levelNumber) const;

    void Awake() override;
    void Start() override;
};

}  // namespace DoduvavereGame
