// A mini game's leaderboard panels in the running game: from the game's home screen the list of
// its level leaderboards, one level's friends and players lists filled by the backend with the
// player's own row and rank, the period selector, the way back; and a round the game cannot have
// played (more points than its time allows) that the backend refuses and does not list.

#include <gtest/gtest.h>

#include <string>

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_leaderboards.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "mini_game_harness.h"
#include "test_mini_game.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;

engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
    return minigame_run::FindShown(root, name);
}

std::string TextOf(engine::GameObject* root, const std::string& name) {
    engine::GameObject* object = root ? Find(*root, name) : nullptr;
    auto* text = object ? object->GetComponentInChildren<engine::ui::Text>(false) : nullptr;
    return text ? text->text() : "<none>";
}

// An earlier round of the first level, as the game's durable score event tells the backend.
bool EarlierRound(GameRun& run, int score, const std::string& seconds) {
    bool answered = false;
    BrickClientManager::Manager()->SendEvent({{"eventKey", "SubmitStupidFishScore"},
                                              {"levelID", "easy"},
                                              {"score", score},
                                              {"coins", 0},
                                              {"duration", seconds}},
                                             true, [&](const BackendEventResponse&) { answered = true; });
    return run.FramesUntil([&] { return answered; }, 300);
}

TEST(LeaderboardPanels, TheGamesLeaderboardsListTheBackendsRowsAndThePlayersRank) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    // After the start's own registrations, which name the real game's scene.
    test_mini_game::Register("StupidFish");
    ASSERT_TRUE(EarlierRound(run, 12, "40.5"));

    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr);
    run.Frames(10);

    // The select panel: the game's name, "Leaderboards", one picture button per level.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "LeaderboardsButton"))));
    run.Frames(5);
    MiniGame::MiniGameSelectLeaderboard* select = game->selectLeaderboard;
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->gameObject().activeInHierarchy());
    EXPECT_EQ(TextOf(&select->gameObject(), "Title"), "Coin Field");
    EXPECT_EQ(TextOf(&select->gameObject(), "SubTitle"), "Leaderboards");
    ASSERT_EQ(select->entries.size(), 2u);
    EXPECT_EQ(select->entries[0]->leaderboardShortTitle(), "Easy Field");
    EXPECT_EQ(select->entries[1]->leaderboardShortTitle(), "Hard Field");
    EXPECT_EQ(select->entries[0]->leaderboardID(), "StupidFish.levelID.easy");

    // The first level's leaderboard: both lists from the backend, the player's row highlighted.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(select->entries[0]->gameObject())));
    MiniGame::MiniGameLeaderboard* board = select->leaderboard.get();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(select->gameObject().activeInHierarchy());
    ASSERT_TRUE(run.FramesUntil(
        [&] { return board->socialPopulator->isPopulated && board->globalPopulator->isPopulated; }, 300));
    run.Frames(2);
    EXPECT_EQ(TextOf(&board->gameObject(), "Title"), "Coin Field");
    EXPECT_EQ(TextOf(&board->gameObject(), "SubTitle"), "Easy Field");
    EXPECT_TRUE(minigame_run::Shown("1 Friend"));
    EXPECT_TRUE(minigame_run::Shown("1 Player"));
    EXPECT_EQ(TextOf(Find(board->gameObject(), "Players"), "PlayersRank"), "Your Rank: 1");
    EXPECT_EQ(TextOf(Find(board->gameObject(), "Friends"), "PlayersRank"), "Your Rank: 1");
    ASSERT_EQ(board->globalPopulator->entries.size(), 1u);
    MiniGame::MiniGameLeaderboardEntry* row = board->globalPopulator->entries[0].get();
    EXPECT_EQ(row->score->text(), "12");
    EXPECT_EQ(row->rank->text(), "1");
    EXPECT_FLOAT_EQ(row->background->color().a, 0.12f) << "the player's own row";
    EXPECT_EQ(game->GetLevelInfo(0)->userRecord, 12) << "the backend's best taken into the level";

    // The period selector: its dialog, a choice, the button's label.
    EXPECT_TRUE(minigame_run::Shown("All Time"));
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(board->gameObject(), "PeriodButton"))));
    ASSERT_NE(Find(board->gameObject(), "This Week"), nullptr);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(board->gameObject(), "This Week"))));
    EXPECT_EQ(board->selectedPeriod, MiniGame::MiniGameLeaderboard::TimePeriod::ThisWeek);
    EXPECT_EQ(Find(board->gameObject(), "TimePeriod"), nullptr) << "the dialog hid";
    EXPECT_EQ(TextOf(&board->gameObject(), "PeriodButton"), "This Week");

    // Back: the select panel again; back again: the game's home screen.
    engine::Ref<MiniGame::MiniGameLeaderboard> closedBoard(*board);
    ASSERT_TRUE(run.Play("key escape\nwait 2\n"));
    EXPECT_EQ(closedBoard.get(), nullptr) << "the closed panel is gone; the next pick makes a new one";
    EXPECT_TRUE(select->gameObject().activeInHierarchy());
    ASSERT_TRUE(run.Play("key escape\nwait 2\n"));
    EXPECT_FALSE(select->gameObject().activeInHierarchy());
    EXPECT_NE(Find(game->gameObject(), "LevelButton0"), nullptr) << "the home screen is back";
    EXPECT_NE(game->GetComponentInChildren<MiniGame::MiniGameHomeScreen>(false), nullptr);

    // 30 points in a few seconds are more than Vevidi Zaru's time allows: answered as refused,
    // so delivered, and not listed. The level's leaderboard still shows the earlier 12.
    ASSERT_TRUE(EarlierRound(run, 30, "6"));
    EXPECT_EQ(BrickClientManager::Manager()->durableCount(), 0u);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "LeaderboardButton0"))));
    board = game->leaderboard;
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return board->globalPopulator->isPopulated; }, 300));
    ASSERT_EQ(board->globalPopulator->entries.size(), 1u);
    EXPECT_EQ(board->globalPopulator->entries[0]->score->text(), "12");

    // The second level has no rows: counts of none and no rank.
    ASSERT_TRUE(run.Play("key escape\nwait 2\n"));
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "LeaderboardButton1"))));
    ASSERT_TRUE(run.FramesUntil([&] { return board->globalPopulator->isPopulated; }, 300));
    run.Frames(30);
    EXPECT_TRUE(minigame_run::Shown("0 Players"));
    EXPECT_TRUE(minigame_run::Shown("0 Friends"));
    EXPECT_EQ(TextOf(Find(board->gameObject(), "Players"), "PlayersRank"), "Your Rank: N/A");
    ASSERT_TRUE(run.Play("key escape\nwait 2\nkey escape\nwait 1\n"));
    ASSERT_TRUE(minigame_run::WaitForExit(run, StupidFishGame::gameId));
}

}  // namespace
