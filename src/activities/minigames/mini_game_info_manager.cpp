#include "activities/minigames/mini_game_info_manager.h"

void MiniGameInfoManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 0.0f;
}
