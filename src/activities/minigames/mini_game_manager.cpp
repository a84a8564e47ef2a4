#include "activities/minigames/mini_game_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace MiniGame {

void MiniGameManager::Awake() {
    if (MiniGameInfoManager* catalogue = MiniGameInfoManager::Manager())
        catalogue->RegisterMiniGameManager(this, miniGameId);
}

void MiniGameManager::OnDestroy() {
    engine::Time::setTimeScale(1.0f);
}

void MiniGameManager::ExitGame() {
    engine::Time::setTimeScale(1.0f);
    ImmediateExitGame();
}

void MiniGameManager::ImmediateExitGame() {
    if (hasExited_) return;
    hasExited_ = true;
    // The chain may grow while it runs (it never should); it is copied first.
    const std::vector<MiniGameExited> chain = onExit;
    for (const MiniGameExited& callback : chain)
        if (callback) callback(this, miniGameId);
    engine::Destroy(gameObject());
}

}  // namespace MiniGame
