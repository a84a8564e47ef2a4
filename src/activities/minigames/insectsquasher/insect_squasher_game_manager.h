#pragma once
// Dovora Rarezava's manager: it adds the scene's levels, each with its own field, to the
// framework's list.

#include <memory>
#include <vector>

#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/mini_game_manager.h"

namespace InsectSquasherGame {

class InsectSquasherGameManager : public MiniGame::MiniGameManager {
public:
    std::vector<std::shared_ptr<InsectSquasherLevelInfo>> _initGameLevels;

    InsectSquasherLevelInfo* GetInsectSquasherLevelInfo(int levelNumber) const;

    void Awake() override;
};

}  // namespace InsectSquasherGame
