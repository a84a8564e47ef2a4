// The manager's leaderboard panels. Minimal form: the panels are not built yet, so opening one
// only says so in the log.

#include "activities/minigames/mini_game_manager.h"
#include "engine/core/log.h"

namespace MiniGame {

void MiniGameManager::LaunchLeaderboard(int levelNumber, LeaderboardCallback) {
    engine::Log::Warning("No leaderboard panel to show level " + std::to_string(levelNumber));
}

void MiniGameManager::LaunchLeaderboards(SelectLeaderboardCallback) {
    engine::Log::Warning("No leaderboard panels to show for " + gameName);
}

}  // namespace MiniGame
