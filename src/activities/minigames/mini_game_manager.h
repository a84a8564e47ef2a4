#pragma once
// The root component of a mini game's scene: it names the game, registers the running game with
// the catalogue, holds the game's levels with the player's records (read from the device at the
// start) and leaves the game through ExitGame, whose exit chain (for a launched game the
// catalogue's MiniGameEnded) unloads the scene. The end screen, camera and sky, score submission,
// leaderboards and the services of a round come with the games; this is their minimal form.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_level_info.h"
#include "base/records/mini_game_local_leaderboard_data.h"
#include "engine/core/component.h"

namespace MiniGame {

class MiniGameLeaderboard;
class MiniGameSelectLeaderboard;

class MiniGameManager : public engine::Component {
public:
    using MiniGameExited = MiniGameInfoManager::MiniGameExited;
    using LeaderboardCallback = std::function<void(MiniGameLeaderboard*)>;
    using SelectLeaderboardCallback = std::function<void(MiniGameSelectLeaderboard*)>;

    std::string gameName = "<Mini Game>";
    MiniGameInfoManager::MiniGameId miniGameId = MiniGameInfoManager::MiniGameId::None;
    // Called in order when the game exits; starts with one callback that does nothing.
    std::vector<MiniGameExited> onExit{[](MiniGameManager*, MiniGameInfoManager::MiniGameId) {}};
    // Prefix of the leaderboard ids and name of the local record file.
    std::string leaderboardGameID = "<LeaderboardGameID>";
    // The levels; the index is the level number.
    std::vector<std::shared_ptr<MiniGameLevelInfo>> gameLevels;
    MiniGameLocalLeaderboardData localLeaderboardData;

    // leaderboardGameID + ".levelID." + the level's key.
    std::string LeaderboardIDForLevel(const MiniGameLevelInfo& level) const;
    // The level at that index; logs and gives null outside the levels.
    MiniGameLevelInfo* GetLevelInfo(int levelNumber) const;
    int NumberOfLevels() const { return int(gameLevels.size()); }
    MiniGameLevelInfo* GetLevelInfoFromLeaderboardID(const std::string& leaderboardID) const;
    // The titles of all levels in order, joined with nothing between them.
    std::string ConcatGameLevelsTitleStrings() const;
    void SaveLocalLeaderboardData();

    // Templates of the two leaderboard panels, made as the manager's children on first use and
    // then reused (see mini_game_manager_leaderboards.cpp).
    std::string leaderboardPrefab;
    std::string selectLeaderboardPrefab;
    MiniGameLeaderboard* leaderboard = nullptr;
    MiniGameSelectLeaderboard* selectLeaderboard = nullptr;
    // Opens one level's leaderboard; the callback hears the panel close (given on first use only).
    void LaunchLeaderboard(int levelNumber, LeaderboardCallback callback = {});
    // Opens the list of the game's level leaderboards.
    void LaunchLeaderboards(SelectLeaderboardCallback callback = {});

    // Leaves the game: the time scale back to 1, then ImmediateExitGame.
    virtual void ExitGame();
    // Calls the exit chain once and destroys the manager's object.
    void ImmediateExitGame();
    bool hasExited() const { return hasExited_; }

    void Awake() override;
    // Reads the player's records from the device into the levels.
    void Start() override;
    // A game destroyed without leaving (its scene unloaded under it) still gives the time scale back.
    void OnDestroy() override;

private:
    bool hasExited_ = false;
};

}  // namespace MiniGame
