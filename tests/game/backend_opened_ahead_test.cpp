// A returning player's start opens the in-process backend's store ahead, while the first frames
// run, and the first login takes it; a new player's start opens nothing ahead.

#include <gtest/gtest.h>

#include <string>

#include "base/online_events/brick_client_manager.h"
#include "base/online_events/in_process_backend_ahead.h"
#include "engine/core/log.h"
#include "game_run/game_run.h"

namespace {

using game_run::GameRun;

bool LoggedIn() {
    const BrickClientManager* client = BrickClientManager::Manager();
    return client && client->IsAuthenticated();
}

TEST(BackendOpenedAhead, ReturningPlayersStartLogsInOnTheStoreOpenedAhead) {
    GameRun run;
    run.Start();
    EXPECT_FALSE(InProcessBackendAhead::Opening()) << "a new player has no store yet";
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(LoggedIn, 600));
    const std::string player = BrickClientManager::Manager()->userId();
    ASSERT_FALSE(player.empty());
    run.Quit();

    engine::LogCapture log;
    run.Start();
    EXPECT_TRUE(InProcessBackendAhead::Opening());
    ASSERT_TRUE(run.FramesUntil(LoggedIn, 600));
    EXPECT_FALSE(InProcessBackendAhead::Opening()) << "taken by the first request";
    EXPECT_EQ(BrickClientManager::Manager()->userId(), player);
    // The game's start switches information lines off: of the backend's opening, a warning or an
    // error would be heard, and there is none.
    for (const auto& entry : log.entries())
        EXPECT_NE(entry.message.rfind("Backend:", 0), 0u) << entry.message;
    run.Quit();
}

}  // namespace
