#pragma once
// Veri vad Uveduz's manager: the framework's manager with the game's levels set in its scene.

#include <memory>
#include <vector>

#include "activities/minigames/flipbobble/flip_bobble_level_info.h"
#include "activities/minigames/mini_game_manager.h"

namespace FlipBobbleGame {

class FlipBobbleGameManager : public MiniGame::MiniGameManager {
public:
    std::vector<std::shared_ptr<FlipBobbleLevelInfo>> _initGameLevels;

    // The level of that number when it is one of this game's, else null.
    FlipBobbleLevelInfo* GetFlipBobbleLevelInfo(int levelNumber) const;

    void Awake() override;
};

}  // namespace FlipBobbleGame
