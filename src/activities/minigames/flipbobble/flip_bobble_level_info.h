#pragma once
// A level of Veri vad Uveduz: the framework's level with the figure it plays with.

#include "activities/minigames/mini_game_level_info.h"
#include "engine/core/object.h"

namespace FlipBobbleGame {

class FlipBobbleItem;

class FlipBobbleLevelInfo : public MiniGame::MiniGameLevelInfo {
public:
    // A figure placed below the controller in the scene.
    engine::Ref<FlipBobbleItem> bobbleHeadItem;
};

}  // namespace FlipBobbleGame
