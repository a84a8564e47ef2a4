#pragma once
// The templates of a mini game's leaderboard panels, for the games' scenes to name in their
// managers (leaderboardPrefab, selectLeaderboardPrefab): the select panel with its picture
// buttons, the leaderboard panel with the friends and players lists, their rows and the period
// dialog.

namespace MiniGame {

struct LeaderboardTemplates {
    static constexpr const char* selectLeaderboard = "MiniGame.SelectLeaderboard";
    static constexpr const char* selectLeaderboardEntry = "MiniGame.SelectLeaderboardEntry";
    static constexpr const char* leaderboard = "MiniGame.Leaderboard";
    static constexpr const char* leaderboardEntry = "MiniGame.LeaderboardEntry";
    static void Register();
};

}  // namespace MiniGame
