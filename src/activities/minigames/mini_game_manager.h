#pragma once
// The root component of a mini game's scene: it names the game, registers the running game with
// the catalogue and leaves the game through ExitGame, whose exit chain (for a launched game the
// catalogue's MiniGameEnded) unloads the scene. This is the minimal form the catalogue needs; the
// levels, records, end screen, camera and sky, and the services of a round come with the games.

#include <functional>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_info_manager.h"
#include "engine/core/component.h"

namespace MiniGame {

class MiniGameManager : public engine::Component {
public:
    using MiniGameExited = MiniGameInfoManager::MiniGameExited;

    std::string gameName = "<Mini Game>";
    MiniGameInfoManager::MiniGameId miniGameId = MiniGameInfoManager::MiniGameId::None;
    // Called in order when the game exits; starts with one callback that does nothing.
    std::vector<MiniGameExited> onExit{[](MiniGameManager*, MiniGameInfoManager::MiniGameId) {}};

    // Leaves the game: the time scale back to 1, then ImmediateExitGame.
    virtual void ExitGame();
    // Calls the exit chain once and destroys the manager's object.
    void ImmediateExitGame();
    bool hasExited() const { return hasExited_; }

    void Awake() override;
    // A game destroyed without leaving (its scene unloaded under it) still gives the time scale back.
    void OnDestroy() override;

private:
    bool hasExited_ = false;
};

}  // namespace MiniGame
